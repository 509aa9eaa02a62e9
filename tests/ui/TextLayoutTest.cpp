// Where text breaks into lines (the layout sizes boxes by it and the painter draws by it) and
// the widths of the font estimate used when no font is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

using namespace pf;

namespace {

// Every character half the font size wide; a character of several bytes counts once.
class HalfEm : public ui::FontMetrics {
  public:
    float width(std::string_view text, float pixels) const override {
        int chars = 0;
        for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return float(chars) * pixels / 2;
    }
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> lines(std::string_view text, float wrap) {
    std::vector<std::string> out;
    int n =
        ui::BreakLines(text, 10, wrap, HalfEm(), [&](std::string_view l) { out.emplace_back(l); });
    EXPECT_EQ(n, int(out.size()));
    return out;
}

}  // namespace

// At 10 px each character is 5 px wide: a 50 px box holds ten.
TEST(TextLayout, BreaksBeforeTheWordThatWouldCrossTheWidth) {
    using L = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        float wrap;
        L want;
    };
    const std::vector<Case> cases = {
        {"empty text is one empty line", "", 50, {""}},
        {"a short line stays whole", "Skip", 50, {"Skip"}},
        {"exactly the width fits", "abcde fghi", 50, {"abcde fghi"}},
        {"the word that crosses goes down",
         "Wait sir! have a sit",
         50,
         {"Wait sir!", "have a sit"}},
        {"spaces at a break are dropped", "one   two", 20, {"one", "two"}},
        {"a word wider than the box is cut", "abcdefghijkl", 25, {"abcde", "fghij", "kl"}},
        {"newlines always break", "Blub!\nblub", 500, {"Blub!", "blub"}},
        {"an empty line between two", "a\n\nb", 500, {"a", "", "b"}},
        {"no wrapping: only newlines break",
         "a very long line indeed",
         0,
         {"a very long line indeed"}},
        {"a box under one glyph still gets a glyph a line", "abc", 1, {"a", "b", "c"}},
        {"a cut never splits a character",
         "\xC3\xA9\xC3\xA9\xC3\xA9",
         10,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"a long unbroken word fills every line but the last", std::string(1003, 'x'), 50,
         L(100, std::string(10, 'x')) + L{"xxx"}},
        {"a long word after a short one starts on its own line",
         "go " + std::string(25, 'y'),
         50,
         {"go", std::string(10, 'y'), std::string(10, 'y'), std::string(5, 'y')}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.wrap), c.want) << c.name;
}

TEST(TextLayout, MeasureGivesTheWidestLineAndTheCount) {
    ui::TextExtent e = ui::Measure("Wait sir! have a sit", 10, 50, HalfEm());
    EXPECT_EQ(e.lines, 2);
    EXPECT_FLOAT_EQ(e.width, 50);  // "have a sit"
    e = ui::Measure("Wait sir! have a sit", 10, 0, HalfEm());
    EXPECT_EQ(e.lines, 1);
    EXPECT_FLOAT_EQ(e.width, 100);
}

// The estimate follows the painter's sans font at 100 px (rounded up): narrow and wide letters
// differ, and size scales the width.
TEST(TextLayout, EstimateHasNarrowAndWideLetters) {
    const ui::FontMetrics& f = ui::EstimatedFont();
    EXPECT_FLOAT_EQ(f.width("i", 100), 24);
    EXPECT_FLOAT_EQ(f.width("m", 100), 84);
    EXPECT_FLOAT_EQ(f.width("Skip", 100), 55 + 50 + 24 + 55);
    EXPECT_FLOAT_EQ(f.width("Skip", 50), (55 + 50 + 24 + 55) / 2.f);
    EXPECT_FLOAT_EQ(f.width(" ", 100), 28);
    EXPECT_FLOAT_EQ(f.width("\xE2\x80\xA6", 100), 84);  // an ellipsis: one character
    EXPECT_FLOAT_EQ(f.width("", 100), 0);
}
