// A dialogue file of the content (content/dialogue/<name>.txt): the words of the story, kept
// out of the code so writers can change them without a build.
//
//   # a comment
//   [Counter]                      a section: the lines of one script
//   Text01 = Evening! What can I get you?
//   Text02 = The Hollamby, please.
//
// Keys before the first section belong to the section "". A key appears once per section; the
// text runs from after the first "=" to the end of the line, trimmed.
#pragma once

#include <map>
#include <string>
#include <string_view>

class DialogueFile {
  public:
    using Section = std::map<std::string, std::string, std::less<>>;

    // Reads content/dialogue/<name>.txt; false with `error` naming the file (and line) if it
    // cannot be read or parsed.
    bool load(std::string_view name, std::string& error);
    // Parses text; `where` names it in errors.
    bool parse(std::string_view text, std::string_view where, std::string& error);

    const Section* section(std::string_view name) const;  // null if absent
    const std::string* line(std::string_view section, std::string_view key) const;

    // One line of a file, for scripts whose words are fixed: false with `error` when missing.
    static bool Find(std::string_view file, std::string_view section, std::string_view key,
                     std::string& text, std::string& error);
    // The same, logging the error and giving "" (scripts also check it at scene load).
    static std::string Line(std::string_view file, std::string_view section, std::string_view key);
    // "" when the line exists, else what is wrong (for a class's scene-load check).
    static std::string Check(std::string_view file, std::string_view section, std::string_view key);

  private:
    std::map<std::string, Section, std::less<>> sections_;
};
