// The rows of a content text file (a dialogue file, a language's words), one at a time: each
// trimmed, blank lines and "#" comments passed over, and the line number kept so an error can
// say where ("content/dialogue/yard.txt:12: ...").
//
//   pf::TextLines lines(text);
//   for (std::string_view row; lines.next(row);)
//       if (bad(row)) return lines.error(where, "what is wrong");
#pragma once

#include <string>
#include <string_view>

namespace pf {

// Reads `text` in place: the text must outlive it, and the rows it gives point into it.
class TextLines {
  public:
    // A leading UTF-8 byte-order mark (as some editors save) is not part of the first row.
    explicit TextLines(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    }

    // The next row that holds something, without blanks or a carriage return at either end;
    // false when the text is used up.
    bool next(std::string_view& row) {
        while (pos_ <= text_.size()) {
            size_t end = text_.find('\n', pos_);
            if (end == std::string_view::npos) end = text_.size();
            row = Trim(text_.substr(pos_, end - pos_));
            pos_ = end + 1;
            ++line_;
            if (!row.empty() && row.front() != '#') return true;
        }
        row = {};
        return false;
    }
    int line() const { return line_; }  // 1-based line of the last row given

    // "where:line: why", for the row last given or for an earlier one.
    std::string error(std::string_view where, std::string_view why) const {
        return ErrorAt(where, line_, why);
    }
    static std::string ErrorAt(std::string_view where, int line,
                               std::string_view why) {  // any line
        return std::string(where) + ":" + std::to_string(line) + ": " + std::string(why);
    }

    // Without spaces, tabs and carriage returns at either end; "" when that is all there is.
    static std::string_view Trim(std::string_view s) {
        size_t b = s.find_first_not_of(" \t\r");
        if (b == std::string_view::npos) return {};
        size_t e = s.find_last_not_of(" \t\r");
        return s.substr(b, e - b + 1);
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 0;
};

}  // namespace pf
