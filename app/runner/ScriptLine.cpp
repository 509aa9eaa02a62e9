#include "app/runner/ScriptLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/input/ViewportText.h"
#include "platform/charconv.h"

namespace app {

namespace {

// Longest stretch a script may name; more is a typo, not a plan.
constexpr double kMaxSeconds = 86400;
constexpr long kMaxFrames = 10'000'000;

bool parseInt(std::string_view s, long& out) {
    if (s.empty()) return false;
    auto [end, ec] = pf::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}  // namespace

bool ParseNumber(std::string_view s, double& out) {
    if (s.empty() || s[0] == '+') return false;
    auto [end, ec] = pf::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& source,
              std::string& why) {
    size_t i = 0, n = line.size(), end = n;
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (control(c)) {
            why = "control character in line";
            return false;
        }
        if (c == '#') {
            end = i;
            break;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) q = line[i++];
                if (control(q)) {
                    why = "control character in line";
                    return false;
                }
                t.text += q;
            }
            if (!closed) {
                why = "unterminated quote";
                return false;
            }
            if (i < n && line[i] != ' ' && line[i] != '\t') {
                why = "text right after a closing quote";
                return false;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t') {
                if (control(line[i])) {
                    why = "control character in line";
                    return false;
                }
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    std::string_view src = line.substr(0, end);
    while (!src.empty() && (src.back() == ' ' || src.back() == '\t')) src.remove_suffix(1);
    while (!src.empty() && (src.front() == ' ' || src.front() == '\t')) src.remove_prefix(1);
    source = src;
    return true;
}

const Token& LineParser::next(std::string_view what) {
    if (atEnd()) throw LineError{"missing " + std::string(what)};
    return t_[pos_++];
}

void LineParser::expectEnd() {
    if (!atEnd()) throw LineError{"unexpected " + Quote(t_[pos_].text)};
}

bool LineParser::takeWithin(Duration& within) {
    for (size_t i = pos_; i < t_.size(); ++i) {
        if (t_[i].quoted || t_[i].text != "within") continue;
        if (i + 2 != t_.size()) {
            if (i + 1 == t_.size()) throw LineError{"\"within\" needs a duration"};
            throw LineError{"unexpected " + Quote(t_[i + 2].text) + " after the duration"};
        }
        within = duration(t_[i + 1]);
        t_.resize(i);
        return true;
    }
    return false;
}

std::string LineParser::rest(std::string_view what) {
    if (atEnd()) throw LineError{"missing " + std::string(what)};
    std::string s;
    for (; pos_ < t_.size(); ++pos_) s += (s.empty() ? "" : " ") + t_[pos_].text;
    if (s.empty()) throw LineError{"empty " + std::string(what)};
    return s;
}

std::string LineParser::word(std::string_view what) {
    const Token& tk = next(what);
    if (tk.text.empty()) throw LineError{"empty " + std::string(what)};
    return tk.text;
}

Duration LineParser::duration(const Token& tk) {
    const std::string& s = tk.text;
    std::string_view num = s;
    Duration d;
    double scale = 1;
    bool frames = false;
    if (num.ends_with("ms"))
        num.remove_suffix(2), scale = 0.001;
    else if (num.ends_with("s"))
        num.remove_suffix(1);
    else if (num.ends_with("f"))
        num.remove_suffix(1), frames = true;
    else
        num = {};
    const std::string bad = "bad duration " + Quote(s) + " (write 1.5s, 200ms or 30f)";
    if (frames) {
        long f = 0;
        if (!parseInt(num, f) || f < 0) throw LineError{bad};
        if (f > kMaxFrames) throw LineError{"duration " + Quote(s) + " is too long"};
        d.frames = f;
        return d;
    }
    double v = 0;
    if (!ParseNumber(num, v) || v < 0) throw LineError{bad};
    if (v * scale > kMaxSeconds) throw LineError{"duration " + Quote(s) + " is too long"};
    d.seconds = v * scale;
    return d;
}

float LineParser::viewport(std::string_view what) {
    const Token& tk = next(what);
    double v = 0;
    if (!ParseNumber(tk.text, v) || v < 0 || v > 1)
        throw LineError{Quote(tk.text) + " is not a viewport coordinate (0..1)"};
    return float(v);
}

float LineParser::stickValue(std::string_view what) {
    const Token& tk = next(what);
    double v = 0;
    if (!ParseNumber(tk.text, v) || v < -1 || v > 1)
        throw LineError{Quote(tk.text) + " is not a stick push (-1..1)"};
    return float(v);
}

long LineParser::integer(std::string_view what, long lo, long hi) {
    const Token& tk = next(what);
    long v = 0;
    if (!parseInt(tk.text, v) || v < lo || v > hi)
        throw LineError{std::string(what) + " must be a whole number " + std::to_string(lo) + ".." +
                        std::to_string(hi) + ", not " + Quote(tk.text)};
    return v;
}

pf::Key LineParser::key() {
    const Token& tk = next("key name");
    pf::Key k = pf::KeyFromName(tk.text);
    if (k == pf::Key::None) throw LineError{"unknown key " + Quote(tk.text)};
    return k;
}

bool LineParser::splitAtCompare(std::string& selector, Compare& c) {
    static const std::pair<std::string_view, Compare> kOps[] = {
        {"==", Compare::Eq}, {"!=", Compare::Ne}, {"<=", Compare::Le},
        {">=", Compare::Ge}, {"<", Compare::Lt},  {">", Compare::Gt}};
    for (size_t i = pos_; i < t_.size(); ++i) {
        if (t_[i].quoted) continue;
        for (auto& [text, op] : kOps)
            if (t_[i].text == text) {
                if (i == pos_) throw LineError{"missing field selector"};
                for (; pos_ < i; ++pos_) selector += (selector.empty() ? "" : " ") + t_[pos_].text;
                ++pos_;
                c = op;
                return true;
            }
    }
    return false;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Word(std::string_view text) {
    // Words the parser gives a meaning of their own, and anything that would not come back as
    // one word of the same letters.
    static constexpr std::string_view kMeaningful[] = {"within", "==", "!=", "<", "<=", ">", ">="};
    bool plain = !text.empty() && text.front() != '#';
    for (char c : text) plain = plain && c != ' ' && c != '\t' && c != '"' && !control(c);
    for (std::string_view m : kMeaningful) plain = plain && text != m;
    return plain ? std::string(text) : Quoted(text);
}

std::string NumberText(float v) { return pf::FloatText(v); }

std::string DurationText(const Duration& d) {
    if (d.inFrames()) return std::to_string(d.frames) + "f";
    char buf[64];
    auto r = pf::toChars(buf, buf + sizeof buf, d.seconds);
    return std::string(buf, r.ptr) + "s";
}

std::string WithinText(const Duration& within, bool always) {
    if (!always && !within.inFrames() && within.seconds == 0) return "";
    return " within " + DurationText(within);
}

}  // namespace app
