// How text breaks into lines and how much room it takes. The layout sizes boxes with it and the
// painter draws with it, so a subtitle sized for three lines gets exactly three lines drawn.
#pragma once

#include <string_view>

namespace pf::ui {

// Advance widths of the font that text is drawn with.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Width in pixels of one line of text (no breaks) at this font size in pixels.
    virtual float width(std::string_view text, float pixels) const = 0;
};

// Widths of the sans font the painter uses, rounded up, for runs that load no font (headless
// runs, tests): a box sized with them has room for the real glyphs.
const FontMetrics& EstimatedFont();

// Height of one line per pixel of font size; the painter spaces lines the same.
constexpr float kLineSpacing = 1.15f;

// Calls line(std::string_view) for each line of `text`: it breaks at '\n' and, when wrapWidth
// is above 0, before the word that would cross it (a word wider than the whole width is cut
// where it crosses). Spaces at a break are dropped. Returns the number of lines (1 for "").
template <class F>
int BreakLines(std::string_view text, float pixels, float wrapWidth, const FontMetrics& font,
               F&& line);

struct TextExtent {
    float width = 0;  // of the widest line, pixels
    int lines = 0;
};
TextExtent Measure(std::string_view text, float pixels, float wrapWidth, const FontMetrics& font);

// ---- implementation ----

namespace detail {
// End of the longest run of whole words from `from` that fits, or `from` if the first word alone
// does not fit.
size_t FitWords(std::string_view line, size_t from, float pixels, float wrapWidth,
                const FontMetrics& font);
// End of the longest run of whole characters from `from` that fits; at least one character.
size_t FitChars(std::string_view line, size_t from, float pixels, float wrapWidth,
                const FontMetrics& font);
size_t SkipSpaces(std::string_view line, size_t at);
}  // namespace detail

template <class F>
int BreakLines(std::string_view text, float pixels, float wrapWidth, const FontMetrics& font,
               F&& line) {
    int count = 0;
    size_t start = 0;
    for (;;) {
        size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) newline = text.size();
        std::string_view paragraph = text.substr(start, newline - start);
        if (wrapWidth <= 0 || paragraph.empty()) {
            line(paragraph);
            ++count;
        } else {
            size_t s = 0;
            do {
                size_t e = detail::FitWords(paragraph, s, pixels, wrapWidth, font);
                if (e == s) e = detail::FitChars(paragraph, s, pixels, wrapWidth, font);
                line(paragraph.substr(s, e - s));
                ++count;
                s = detail::SkipSpaces(paragraph, e);
            } while (s < paragraph.size());
        }
        if (newline == text.size()) break;
        start = newline + 1;
    }
    return count;
}

}  // namespace pf::ui
