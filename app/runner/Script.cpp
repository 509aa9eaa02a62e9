#include "app/runner/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/core/Files.h"
#include "platform/charconv.h"

namespace app {

namespace {

// Longest stretch a script may name; more is a typo, not a plan.
constexpr double kMaxSeconds = 86400;
constexpr long kMaxFrames = 10'000'000;
constexpr int kMaxFinger = 31;

struct Token {
    std::string text;
    bool quoted = false;
};

struct LineError {
    std::string why;
};

bool parseDouble(std::string_view s, double& out) {
    if (s.empty() || s[0] == '+') return false;
    auto [end, ec] = pf::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool parseInt(std::string_view s, long& out) {
    if (s.empty()) return false;
    auto [end, ec] = pf::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Splits one line into words and "quoted strings"; a # outside quotes at the start of a word
// begins a comment. `source` gets the line without its comment.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& source,
              std::string& why) {
    size_t i = 0, n = line.size(), end = n;
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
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
                if (static_cast<unsigned char>(q) < 0x20 || q == 0x7f) {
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
                if (static_cast<unsigned char>(line[i]) < 0x20 || line[i] == 0x7f) {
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

class LineParser {
  public:
    explicit LineParser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    bool atEnd() const { return pos_ >= t_.size(); }
    bool bare(std::string_view word) const {
        return !atEnd() && !t_[pos_].quoted && t_[pos_].text == word;
    }
    const Token& next(std::string_view what) {
        if (atEnd()) throw LineError{"missing " + std::string(what)};
        return t_[pos_++];
    }
    void expectEnd() {
        if (!atEnd()) throw LineError{"unexpected " + quote(t_[pos_].text)};
    }

    // Splits off a trailing "within D"; call before reading a bare tail.
    bool takeWithin(Duration& within) {
        for (size_t i = pos_; i < t_.size(); ++i) {
            if (t_[i].quoted || t_[i].text != "within") continue;
            if (i + 2 != t_.size()) {
                if (i + 1 == t_.size()) throw LineError{"\"within\" needs a duration"};
                throw LineError{"unexpected " + quote(t_[i + 2].text) + " after the duration"};
            }
            within = duration(t_[i + 1]);
            t_.resize(i);
            return true;
        }
        return false;
    }
    // Everything left, joined by single blanks (names with spaces may go unquoted).
    std::string rest(std::string_view what) {
        if (atEnd()) throw LineError{"missing " + std::string(what)};
        std::string s;
        for (; pos_ < t_.size(); ++pos_) s += (s.empty() ? "" : " ") + t_[pos_].text;
        if (s.empty()) throw LineError{"empty " + std::string(what)};
        return s;
    }
    std::string word(std::string_view what) {
        const Token& tk = next(what);
        if (tk.text.empty()) throw LineError{"empty " + std::string(what)};
        return tk.text;
    }

    static Duration duration(const Token& tk) {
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
        const std::string bad = "bad duration " + quote(s) + " (write 1.5s, 200ms or 30f)";
        if (frames) {
            long f = 0;
            if (!parseInt(num, f) || f < 0) throw LineError{bad};
            if (f > kMaxFrames) throw LineError{"duration " + quote(s) + " is too long"};
            d.frames = f;
            return d;
        }
        double v = 0;
        if (!parseDouble(num, v) || v < 0) throw LineError{bad};
        if (v * scale > kMaxSeconds) throw LineError{"duration " + quote(s) + " is too long"};
        d.seconds = v * scale;
        return d;
    }
    float viewport(std::string_view what) {
        const Token& tk = next(what);
        double v = 0;
        if (!parseDouble(tk.text, v) || v < 0 || v > 1)
            throw LineError{quote(tk.text) + " is not a viewport coordinate (0..1)"};
        return float(v);
    }
    float stickValue(std::string_view what) {
        const Token& tk = next(what);
        double v = 0;
        if (!parseDouble(tk.text, v) || v < -1 || v > 1)
            throw LineError{quote(tk.text) + " is not a stick push (-1..1)"};
        return float(v);
    }
    long integer(std::string_view what, long lo, long hi) {
        const Token& tk = next(what);
        long v = 0;
        if (!parseInt(tk.text, v) || v < lo || v > hi)
            throw LineError{std::string(what) + " must be a whole number " + std::to_string(lo) +
                            ".." + std::to_string(hi) + ", not " + quote(tk.text)};
        return v;
    }
    pf::Key key() {
        const Token& tk = next("key name");
        pf::Key k = pf::KeyFromName(tk.text);
        if (k == pf::Key::None) throw LineError{"unknown key " + quote(tk.text)};
        return k;
    }
    // Tokens up to (not including) a comparison operator.
    bool splitAtCompare(std::string& selector, Compare& c) {
        static const std::pair<std::string_view, Compare> kOps[] = {
            {"==", Compare::Eq}, {"!=", Compare::Ne}, {"<=", Compare::Le},
            {">=", Compare::Ge}, {"<", Compare::Lt},  {">", Compare::Gt}};
        for (size_t i = pos_; i < t_.size(); ++i) {
            if (t_[i].quoted) continue;
            for (auto& [text, op] : kOps)
                if (t_[i].text == text) {
                    if (i == pos_) throw LineError{"missing field selector"};
                    for (; pos_ < i; ++pos_)
                        selector += (selector.empty() ? "" : " ") + t_[pos_].text;
                    ++pos_;
                    c = op;
                    return true;
                }
        }
        return false;
    }

  private:
    std::vector<Token> t_;
    size_t pos_ = 0;
};

Duration seconds(double s) {
    Duration d;
    d.seconds = s;
    return d;
}

void parseLine(LineParser& p, Command& c) {
    std::string verb = p.word("command");
    auto sub = [&](std::initializer_list<std::string_view> allowed) {
        std::string w = p.atEnd() ? std::string() : p.next("").text;
        for (std::string_view a : allowed)
            if (w == a) return w;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        throw LineError{(w.empty() ? "missing" : "unknown") + std::string(" ") + verb + " action" +
                        (w.empty() ? "" : " " + quote(w)) + " (want " + list + ")"};
    };

    if (verb == "wait") {
        if (p.bare("until")) {
            p.next("until");
            std::string what = sub({"log", "scene"});
            c.op = what == "log" ? Op::ExpectLog : Op::ExpectScene;
            c.within = seconds(60);
            p.takeWithin(c.within);
            c.target = p.rest(what == "log" ? "log text" : "scene name");
            return;
        }
        c.op = Op::Wait;
        c.duration = LineParser::duration(p.next("duration"));
        p.expectEnd();
    } else if (verb == "key") {
        std::string what = sub({"down", "up", "tap", "hold"});
        c.op = what == "down"  ? Op::KeyDown
               : what == "up"  ? Op::KeyUp
               : what == "tap" ? Op::KeyTap
                               : Op::KeyHold;
        c.key = p.key();
        if (c.op == Op::KeyHold) c.duration = LineParser::duration(p.next("duration"));
        p.expectEnd();
    } else if (verb == "pointer") {
        std::string what = sub({"move", "down", "up", "tap", "capture"});
        if (what == "capture") {
            c.op = Op::PointerCapture;
            std::string state = p.next("on or off").text;
            if (state != "on" && state != "off")
                throw LineError{"pointer capture wants on or off, not " + quote(state)};
            c.number = state == "on" ? 1 : 0;
        } else if (what == "move") {
            c.op = Op::PointerMove;
            c.point.x = p.viewport("x");
            c.point.y = p.viewport("y");
        } else {
            c.op = what == "down" ? Op::PointerDown : what == "up" ? Op::PointerUp : Op::PointerTap;
            if (!p.atEnd()) c.number = int(p.integer("button", 0, 2));
        }
        p.expectEnd();
    } else if (verb == "touch") {
        std::string what = sub({"down", "move", "up"});
        c.op = what == "down" ? Op::TouchDown : what == "move" ? Op::TouchMove : Op::TouchUp;
        c.number = int(p.integer("finger", 0, kMaxFinger));
        if (c.op != Op::TouchUp) {
            c.point.x = p.viewport("x");
            c.point.y = p.viewport("y");
        }
        p.expectEnd();
    } else if (verb == "pad") {
        std::string what = sub({"button", "stick", "unplug"});
        if (what == "unplug") {
            c.op = Op::PadUnplug;
        } else if (what == "button") {
            // "pad button A" taps; down, up, tap and hold as for keys.
            c.op = Op::PadTap;
            if (p.bare("down") || p.bare("up") || p.bare("tap") || p.bare("hold")) {
                std::string form = p.next("").text;
                c.op = form == "down"  ? Op::PadDown
                       : form == "up"  ? Op::PadUp
                       : form == "tap" ? Op::PadTap
                                       : Op::PadHold;
            }
            const Token& tk = p.next("pad button");
            pf::PadButton b = pf::PadButtonFromName(tk.text);
            if (b == pf::PadButton::Count)
                throw LineError{"unknown pad button " + quote(tk.text) +
                                " (A, B, X, Y, LB, RB, LT, RT, Start, Back)"};
            c.number = int(b);
            if (c.op == Op::PadHold) c.duration = LineParser::duration(p.next("duration"));
        } else {
            c.op = Op::PadStick;
            const Token& side = p.next("left or right");
            if (side.text != "left" && side.text != "right")
                throw LineError{"pad stick wants left or right, not " + quote(side.text)};
            c.number = side.text == "left" ? 0 : 1;
            c.point.x = p.stickValue("x");
            c.point.y = p.stickValue("y");
        }
        p.expectEnd();
    } else if (verb == "stick") {
        if (p.bare("release")) {
            p.next("release");
            c.op = Op::StickRelease;
        } else {
            c.op = Op::Stick;
            c.point.x = p.stickValue("x");
            c.point.y = p.stickValue("y");
        }
        p.expectEnd();
    } else if (verb == "ui") {
        std::string what = sub({"click", "set", "hold"});
        if (what == "click") {
            c.op = Op::UiClick;
            p.takeWithin(c.within);
            c.target = p.rest("widget");
        } else if (what == "hold") {
            c.op = Op::UiHold;
            c.target = p.word("widget");
            c.duration = LineParser::duration(p.next("duration"));
            p.expectEnd();
        } else {
            c.op = Op::UiSet;
            c.target = p.word("widget");
            c.value = p.rest("value");
        }
    } else if (verb == "teleport" || verb == "walk" || verb == "look") {
        std::string_view link = verb == "look" ? "at" : "to";
        if (!p.bare(link)) throw LineError{verb + " needs \"" + std::string(link) + "\""};
        p.next(link);
        c.op = verb == "teleport" ? Op::Teleport : verb == "walk" ? Op::WalkTo : Op::LookAt;
        c.within = seconds(verb == "walk" ? 20 : 5);
        Duration within;
        if (p.takeWithin(within)) {
            if (c.op == Op::Teleport) throw LineError{"teleport takes no \"within\""};
            c.within = within;
        }
        c.target = p.rest("target");
    } else if (verb == "expect") {
        std::string what = sub({"log", "scene", "field", "shown"});
        p.takeWithin(c.within);
        if (what == "shown") {
            c.op = Op::ExpectShown;
            c.target = p.rest("words on screen");
        } else if (what == "log") {
            c.op = Op::ExpectLog;
            c.target = p.rest("log text");
        } else if (what == "scene") {
            c.op = Op::ExpectScene;
            c.target = p.rest("scene name");
        } else {
            c.op = Op::ExpectField;
            if (!p.splitAtCompare(c.target, c.compare))
                throw LineError{"needs a comparison (==, !=, <, <=, >, >=) and a value"};
            c.value = p.rest("value");
        }
    } else if (verb == "dump") {
        c.op = Op::Dump;
        c.target = p.rest("selector");
    } else if (verb == "scene") {
        sub({"load"});
        c.op = Op::SceneLoad;
        c.target = p.rest("scene name");
    } else if (verb == "timescale") {
        c.op = Op::TimeScale;
        const Token& tk = p.next("time scale");
        double v = 0;
        if (!parseDouble(tk.text, v) || v < 0 || v > 100)
            throw LineError{"time scale must be a number 0..100, not " + quote(tk.text)};
        c.amount = float(v);
        p.expectEnd();
    } else {
        throw LineError{"unknown command " + quote(verb)};
    }
}

}  // namespace

std::string Duration::text() const {
    if (inFrames()) return std::to_string(frames) + "f";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%gs", seconds);
    return buf;
}

const char* CompareText(Compare c) {
    switch (c) {
        case Compare::Eq:
            return "==";
        case Compare::Ne:
            return "!=";
        case Compare::Lt:
            return "<";
        case Compare::Le:
            return "<=";
        case Compare::Gt:
            return ">";
        case Compare::Ge:
            return ">=";
    }
    return "?";
}

bool ParseScript(std::string_view text, Script& out, ParseError& error) {
    out.commands.clear();
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::vector<Token> tokens;
        std::string source, why;
        auto fail = [&](const std::string& what) {
            error.line = lineNo;
            error.message = "script:" + std::to_string(lineNo) + ": " +
                            (source.empty() ? std::string() : source + ": ") + what;
            return false;
        };
        if (!tokenize(line, tokens, source, why)) {
            source.clear();
            return fail(why);
        }
        if (tokens.empty()) continue;
        Command c;
        c.line = lineNo;
        c.source = source;
        try {
            LineParser p(std::move(tokens));
            parseLine(p, c);
        } catch (const LineError& e) {
            return fail(e.why);
        }
        out.commands.push_back(std::move(c));
    }
    return true;
}

bool LoadScript(const std::string& path, Script& out, ParseError& error) {
    error.line = 0;
    auto fail = [&](const std::string& why) {
        error.message = "cannot read script " + quote(path) + why;
        return false;
    };
    // Only a file is a script; a pipe named by mistake cannot hang the run.
    std::string text, why;
    switch (pf::ReadRegularFile(path, text, why)) {
        case pf::FileRead::Read:
            break;
        case pf::FileRead::Missing:
            return fail("");
        case pf::FileRead::NotAFile:
            return fail(": it is " + why);
        case pf::FileRead::Failed:
            return fail(": " + why);
    }
    return ParseScript(text, out, error);
}

}  // namespace app
