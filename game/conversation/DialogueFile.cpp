#include "game/conversation/DialogueFile.h"

#include <cctype>

#include "platform/content.h"
#include "platform/engine.h"
#include "platform/text_lines.h"

namespace {

using pf::TextLines;

bool isKey(std::string_view key) {
    if (key.empty()) return false;
    for (char ch : key)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '-'))
            return false;
    return true;
}

}  // namespace

bool DialogueFile::load(std::string_view name, std::string& error) {
    std::string path = "dialogue/" + std::string(name) + ".txt";
    std::string text;
    if (!pf::Content::ReadText(path, text, error)) return false;
    return parse(text, "content/" + path, error);
}

bool DialogueFile::parse(std::string_view text, std::string_view where, std::string& error) {
    sections_.clear();
    Section* current = &sections_[""];
    std::string currentName;
    TextLines lines(text);
    auto fail = [&](const std::string& why) {
        error = lines.error(where, why);
        sections_.clear();
        return false;
    };
    for (std::string_view row; lines.next(row);) {
        if (row.front() == '[') {
            if (row.back() != ']') return fail("a section header ends with ']'");
            std::string_view name = TextLines::Trim(row.substr(1, row.size() - 2));
            if (!isKey(name)) return fail("bad section name \"" + std::string(name) + "\"");
            if (sections_.count(name)) return fail("section [" + std::string(name) + "] twice");
            currentName = name;
            current = &sections_[currentName];
            continue;
        }
        size_t eq = row.find('=');
        if (eq == std::string_view::npos) return fail("expected \"Key = line\"");
        std::string_view key = TextLines::Trim(row.substr(0, eq));
        if (!isKey(key)) return fail("bad key \"" + std::string(key) + "\"");
        if (current->count(key))
            return fail("key " + std::string(key) + " twice in [" + currentName + "]");
        (*current)[std::string(key)] = std::string(TextLines::Trim(row.substr(eq + 1)));
    }
    return true;
}

const DialogueFile::Section* DialogueFile::section(std::string_view name) const {
    auto it = sections_.find(name);
    return it == sections_.end() ? nullptr : &it->second;
}

const std::string* DialogueFile::line(std::string_view sectionName, std::string_view key) const {
    const Section* s = section(sectionName);
    if (!s) return nullptr;
    auto it = s->find(key);
    return it == s->end() ? nullptr : &it->second;
}

bool DialogueFile::Find(std::string_view file, std::string_view sectionName, std::string_view key,
                        std::string& text, std::string& error) {
    DialogueFile dialogue;
    if (!dialogue.load(file, error)) return false;
    if (const std::string* found = dialogue.line(sectionName, key)) {
        text = *found;
        return true;
    }
    error = "content/dialogue/" + std::string(file) + ".txt: no line " + std::string(key) +
            " in [" + std::string(sectionName) + "]";
    return false;
}

std::string DialogueFile::Line(std::string_view file, std::string_view sectionName,
                               std::string_view key) {
    std::string text, error;
    if (!Find(file, sectionName, key, text, error)) pf::Debug::LogError(error);
    return text;
}

std::string DialogueFile::Check(std::string_view file, std::string_view sectionName,
                                std::string_view key) {
    std::string text, error;
    Find(file, sectionName, key, text, error);
    return error;
}
