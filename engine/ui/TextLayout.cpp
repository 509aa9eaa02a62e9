#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace pf::ui {

namespace {

// Advances of printable ASCII (space to '~') in hundredths of the font size, as the painter's
// sans font lays them out, rounded up. Other characters take the widest lower-case advance.
constexpr uint8_t kAdvance[95] = {
    28, 35, 40, 72, 55, 82, 67, 24, 34, 34, 43, 72, 28, 31, 28, 29,  // ' ' to '/'
    55, 55, 55, 55, 55, 55, 55, 55, 55, 55, 29, 29, 72, 72, 72, 46,  // '0' to '?'
    86, 59, 59, 60, 67, 55, 50, 67, 65, 26, 26, 57, 48, 75, 65, 68,  // '@' to 'O'
    52, 68, 60, 55, 53, 63, 59, 85, 59, 53, 59, 34, 29, 34, 72, 43,  // 'P' to '_'
    43, 53, 55, 48, 55, 53, 31, 55, 55, 24, 24, 50, 24, 84, 55, 53,  // '`' to 'o'
    55, 55, 36, 45, 34, 55, 51, 71, 51, 51, 46, 55, 29, 55, 72,      // 'p' to '~'
};
constexpr float kOtherAdvance = 0.84f;

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

class Estimate : public FontMetrics {
  public:
    float width(std::string_view text, float pixels) const override {
        float em = 0;
        for (char c : text) {
            auto u = static_cast<unsigned char>(c);
            if (u >= 32 && u < 127)
                em += float(kAdvance[u - 32]) / 100.f;
            else if (u >= 0x80 && !continuationByte(c))
                em += kOtherAdvance;  // one character of several bytes
        }
        return em * pixels;
    }
};

}  // namespace

const FontMetrics& EstimatedFont() {
    static const Estimate estimate;
    return estimate;
}

namespace detail {

size_t SkipSpaces(std::string_view line, size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at;
}

namespace {

// The first character boundary at or after `i`.
size_t charStart(std::string_view line, size_t i) {
    while (i < line.size() && continuationByte(line[i])) ++i;
    return i;
}

}  // namespace

size_t FitWords(std::string_view line, size_t from, float pixels, float wrapWidth,
                const FontMetrics& font) {
    size_t fits = from;
    size_t at = from;
    while (at < line.size()) {
        // The word's end is looked for only as far as the text still fits: a text only grows
        // wider as characters are added, so a prefix already too wide settles it, and a word
        // of a million letters costs no more than one that just overflows.
        size_t wordEnd = at;
        for (size_t reach = 64;; reach *= 2) {
            const size_t stop = std::min(line.size(), at + reach);
            while (wordEnd < stop && line[wordEnd] != ' ' && line[wordEnd] != '\t') ++wordEnd;
            if (wordEnd < stop || wordEnd == line.size()) break;  // the word ends here
            wordEnd = charStart(line, wordEnd);
            if (font.width(line.substr(from, wordEnd - from), pixels) > wrapWidth) return fits;
        }
        if (font.width(line.substr(from, wordEnd - from), pixels) > wrapWidth) break;
        fits = wordEnd;
        at = SkipSpaces(line, wordEnd);
    }
    return fits;
}

size_t FitChars(std::string_view line, size_t from, float pixels, float wrapWidth,
                const FontMetrics& font) {
    auto fitsTo = [&](size_t end) {
        return font.width(line.substr(from, end - from), pixels) <= wrapWidth;
    };
    // A box narrower than one glyph still gets one per line.
    size_t fits = charStart(line, from + 1);
    // Widths only grow with the text: gallop to a cut that does not fit, then halve the gap,
    // so a line costs its length times a logarithm, not its length squared.
    size_t over = line.size() + 1;  // a cut known not to fit; past the end while none is
    for (size_t step = 16; over > line.size();) {
        const size_t probe = charStart(line, std::min(line.size(), fits + step));
        if (probe <= fits) break;  // the line's end fits
        if (fitsTo(probe)) {
            fits = probe;
            step *= 2;
        } else {
            over = probe;
        }
    }
    if (over > line.size()) return fits;
    for (;;) {
        size_t mid = fits + (over - fits) / 2;
        while (mid > fits && continuationByte(line[mid])) --mid;
        if (mid == fits) mid = charStart(line, fits + 1);
        if (mid >= over) return fits;
        if (fitsTo(mid))
            fits = mid;
        else
            over = mid;
    }
}

}  // namespace detail

TextExtent Measure(std::string_view text, float pixels, float wrapWidth, const FontMetrics& font) {
    TextExtent extent;
    extent.lines = BreakLines(text, pixels, wrapWidth, font, [&](std::string_view line) {
        extent.width = std::max(extent.width, font.width(line, pixels));
    });
    return extent;
}

}  // namespace pf::ui
