// A language's words: each original line of the game mapped to what the player reads instead.
// The file format is described with pf::Language in platform/ui.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/ui.h"

namespace pf {

class StringTable {
  public:
    // Parses a table; `where` names it in errors ("content/strings/de.txt"). On failure the
    // table is left empty and `error` gives the file and line.
    bool parse(std::string_view text, std::string_view where, std::string& error);
    // The translation of `original`, or null.
    const std::string* find(std::string_view original) const;
    size_t size() const { return words_.size(); }
    void clear() { words_.clear(); }

    // Words with no letter (read-outs such as "50%", digits, "") are shown as they are.
    static bool NeedsWords(std::string_view text);

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> words_;
};

// The words of a text widget as the player reads them: the one place where widget text meets
// the language (drawing and the layout's measuring both ask here).
std::string_view ShownWords(const Text& text);

// Counts the times Language::Use changed the words shown: what was shown before a change of
// count may read differently now.
uint64_t LanguageTables();

}  // namespace pf
