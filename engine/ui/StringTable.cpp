#include "engine/ui/StringTable.h"

#include <cctype>

#include "platform/content.h"
#include "platform/text_lines.h"
#include "platform/ui.h"

namespace pf {

namespace {

// "\n" stands for a line break, "\\" for a backslash; any other backslash stays as written.
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Pairs are consumed left to right: two backslashes and an 'n' give one backslash and an
        // 'n', not a line break. A lone backslash at the end is copied.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The code becomes part of a file path, so dots, slashes, digits and capitals are refused: "pt-br"
// passes, "pt-BR" does not.
bool validCode(std::string_view code) {
    if (code.empty() || code.size() > 16) return false;
    for (char ch : code)
        if (!(std::islower(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')) return false;
    return true;
}

struct LanguageState {
    std::string code;
    StringTable table;
    std::unordered_set<std::string> warned;
    uint64_t tables = 0;  // tables taken into use so far
};

LanguageState& state() {
    static LanguageState s;
    return s;
}

}  // namespace

bool StringTable::NeedsWords(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto ch = static_cast<unsigned char>(text[i]);
        // 0xC2 leads a two-byte character, so its second byte is skipped too: "25°" needs no
        // words, while "é" (0xC3 0xA9) does.
        if (ch == 0xC2) {  // U+0080..U+00BF: signs such as the degree, not letters
            ++i;
            continue;
        }
        if (std::isalpha(ch) || ch >= 0x80) return true;
    }
    return false;
}

bool StringTable::parse(std::string_view text, std::string_view where, std::string& error) {
    words_.clear();
    std::string original;
    int originalLine = 0;
    auto fail = [&](int at, const std::string& why) {
        error = TextLines::ErrorAt(where, at, why);
        words_.clear();
        return false;
    };
    TextLines lines(text);
    for (std::string_view row; lines.next(row);) {
        if (row.front() == '=') {
            if (!originalLine)
                return fail(lines.line(), "a translation (\"= ...\") with no line above it");
            std::string translated = unescape(TextLines::Trim(row.substr(1)));
            if (translated.empty()) return fail(lines.line(), "an empty translation");
            if (words_.count(original))
                return fail(originalLine, "\"" + original + "\" is translated twice");
            words_.emplace(std::move(original), std::move(translated));
            original.clear();
            originalLine = 0;
            continue;
        }
        if (originalLine)
            return fail(originalLine,
                        "\"" + original + "\" has no translation (\"= ...\") below it");
        original = unescape(row);
        originalLine = lines.line();
    }
    if (originalLine)
        return fail(originalLine, "\"" + original + "\" has no translation (\"= ...\") below it");
    return true;
}

const std::string* StringTable::find(std::string_view original) const {
    auto it = words_.find(original);
    return it == words_.end() ? nullptr : &it->second;
}

bool Language::Use(std::string_view code, std::string& error) {
    LanguageState& s = state();
    if (code.empty() || code == "en") {
        s.code.clear();
        s.table.clear();
        s.warned.clear();
        ++s.tables;
        return true;
    }
    if (!validCode(code)) {
        error = "no language \"" + std::string(code) + "\"";
        return false;
    }
    std::string path = "strings/" + std::string(code) + ".txt";
    std::string text;
    StringTable table;
    if (!Content::ReadText(path, text, error) || !table.parse(text, "content/" + path, error))
        return false;
    s.code = code;
    s.table = std::move(table);
    s.warned.clear();
    ++s.tables;
    return true;
}

const std::string& Language::Current() { return state().code; }

uint64_t LanguageTables() { return state().tables; }

std::string_view Language::Show(std::string_view words) {
    LanguageState& s = state();
    if (s.code.empty() || !StringTable::NeedsWords(words)) return words;
    if (const std::string* found = s.table.find(words)) return *found;
    // emplace succeeds once per text, so a label drawn each frame warns a single time until the
    // language changes.
    if (s.warned.emplace(words).second)
        Debug::LogWarning("language " + s.code + ": no words for \"" + std::string(words) +
                          "\"; shown as written");
    return words;
}

std::string_view ShownWords(const Text& text) {
    return text.translated ? std::string_view(text.text) : Language::Show(text.text);
}

// Makes the same tests as Show but logs nothing and marks nothing as warned.
bool Language::Has(std::string_view words) {
    const LanguageState& s = state();
    return s.code.empty() || !StringTable::NeedsWords(words) || s.table.find(words) != nullptr;
}

}  // namespace pf
