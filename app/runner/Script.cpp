#include "app/runner/Script.h"

#include <algorithm>
#include <cstdio>

#include "app/runner/CommandRow.h"
#include "app/runner/ScriptLine.h"
#include "engine/core/Files.h"

namespace app {

namespace {

// The n-th word of a row's name ("" past its end) and how many it has.
std::string_view wordOf(std::string_view words, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        size_t blank = words.find(' ');
        if (blank == std::string_view::npos) return {};
        words.remove_prefix(blank + 1);
    }
    return words.substr(0, words.find(' '));
}
size_t wordCount(std::string_view words) {
    size_t n = 1;
    for (char c : words) n += c == ' ';
    return n;
}

// Finds the row whose words start the line, reading them off. Where a row's words are all
// there is ("pad button"), longer rows ("pad button hold") are taken only on an unquoted word;
// elsewhere the next word must name one of them.
const CommandRow& matchRow(LineParser& p) {
    const std::string verb = p.word("command");
    std::vector<const CommandRow*> candidates;
    for (const CommandRow* row : CommandRows())
        if (wordOf(row->words, 0) == verb) candidates.push_back(row);
    if (candidates.empty()) throw LineError{"unknown command " + Quote(verb)};
    for (size_t depth = 1;; ++depth) {
        const CommandRow* whole = nullptr;
        std::vector<std::string_view> choices;
        for (const CommandRow* row : candidates) {
            if (wordCount(row->words) == depth) {
                whole = row;
                continue;
            }
            std::string_view w = wordOf(row->words, depth);
            if (std::find(choices.begin(), choices.end(), w) == choices.end()) choices.push_back(w);
        }
        if (choices.empty()) return *whole;
        std::string taken;
        if (whole) {
            auto named = [&](std::string_view w) { return p.bare(w); };
            auto it = std::find_if(choices.begin(), choices.end(), named);
            if (it == choices.end()) return *whole;
            taken = p.next("").text;
        } else {
            taken = p.atEnd() ? std::string() : p.next("").text;
            if (std::find(choices.begin(), choices.end(), taken) == choices.end()) {
                std::string list;
                for (std::string_view c : choices)
                    list += (list.empty() ? "" : ", ") + std::string(c);
                throw LineError{(taken.empty() ? "missing " : "unknown ") + verb + " action" +
                                (taken.empty() ? "" : " " + Quote(taken)) + " (want " + list + ")"};
            }
        }
        std::erase_if(candidates, [&](const CommandRow* row) {
            return wordCount(row->words) <= depth || wordOf(row->words, depth) != taken;
        });
    }
}

}  // namespace

std::string Duration::text() const {
    if (inFrames()) return std::to_string(frames) + "f";
    char buf[32];
    // The unit typed in the script is not remembered, so 200ms reads back as 0.2s.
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
    // Reached just by a value outside the enumeration; the switch has no default, which lets
    // compilers warn about a case left out.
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
        if (!Tokenize(line, tokens, source, why)) {
            source.clear();
            return fail(why);
        }
        if (tokens.empty()) continue;
        Command c;
        c.line = lineNo;
        c.source = source;
        try {
            LineParser p(std::move(tokens));
            const CommandRow& row = matchRow(p);
            c.op = row.op;
            row.parse(p, c);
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
        error.message = "cannot read script " + Quote(path) + why;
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

std::string FormatLine(const CommandRow& row, const Command& c) {
    std::string rest = row.format(c);
    return std::string(row.words) + (rest.empty() ? "" : " " + rest);
}

std::string FormatCommand(const Command& c) { return FormatLine(RowOf(c.op), c); }

}  // namespace app
