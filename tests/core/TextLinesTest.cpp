// The one reader under the dialogue files and the language tables: what counts as a row, and
// which line number an error names, whatever editor saved the file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text_lines.h"

namespace {

using Rows = std::vector<std::pair<int, std::string>>;

Rows rowsOf(std::string_view text) {
    Rows out;
    pf::TextLines lines(text);
    for (std::string_view row; lines.next(row);) out.emplace_back(lines.line(), std::string(row));
    return out;
}

}  // namespace

TEST(TextLines, GivesTrimmedRowsWithTheirLineNumbers) {
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
    } cases[] = {
        {"empty", "", {}},
        {"blanks and comments only", "\n  \n# a note\n\t# indented note\n", {}},
        {"plain", "a\nb", {{1, "a"}, {2, "b"}}},
        {"trailing newline adds no row", "a\n", {{1, "a"}}},
        {"blanks at both ends go", "  Text01 = hi \t\n", {{1, "Text01 = hi"}}},
        {"a Windows file", "a\r\n\r\nb\r\n", {{1, "a"}, {3, "b"}}},
        {"a byte-order mark is not text", "\xEF\xBB\xBF# first\nx", {{2, "x"}}},
        {"a mark on a row of its own words", "\xEF\xBB\xBFx", {{1, "x"}}},
        {"a # later in a row is text", "a # b\n", {{1, "a # b"}}},
        {"lines counted past skipped ones", "\n\n# c\n\nz\n", {{5, "z"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(rowsOf(c.text), c.rows) << c.what;
}

TEST(TextLines, ErrorsNameTheFileAndTheLine) {
    pf::TextLines lines("# head\n\nbad row\n");
    std::string_view row;
    ASSERT_TRUE(lines.next(row));
    EXPECT_EQ(lines.error("content/dialogue/yard.txt", "expected \"Key = line\""),
              "content/dialogue/yard.txt:3: expected \"Key = line\"");
    EXPECT_FALSE(lines.next(row));
    EXPECT_EQ(pf::TextLines::ErrorAt("de.txt", 1, "no words"), "de.txt:1: no words");
}
