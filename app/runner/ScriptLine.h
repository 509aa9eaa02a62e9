// One line of an input script, read word by word by the command rows, and the words a row
// writes back: names bare where they read back alone, quoted otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/runner/Script.h"

namespace app {

struct Token {
    std::string text;
    bool quoted = false;
};

// A bad line: what is wrong with it (the parser adds "script:<line>: <line>: ").
struct LineError {
    std::string why;
};

// Splits one line into words and "quoted strings"; a # outside quotes at the start of a word
// begins a comment. `source` gets the line without its comment.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& source,
              std::string& why);

// Reads the words of one line in turn; each reader throws LineError naming what is missing
// or wrong.
class LineParser {
  public:
    explicit LineParser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    bool atEnd() const { return pos_ >= t_.size(); }
    // The next word is this one, unquoted.
    bool bare(std::string_view word) const {
        return !atEnd() && !t_[pos_].quoted && t_[pos_].text == word;
    }
    const Token& next(std::string_view what);
    void expectEnd();

    // Splits off a trailing "within D"; call before reading a bare tail.
    bool takeWithin(Duration& within);
    // Everything left, joined by single blanks (names with spaces may go unquoted).
    std::string rest(std::string_view what);
    std::string word(std::string_view what);  // one word, not empty
    // Tokens up to (not including) a comparison operator, joined; false when there is none.
    bool splitAtCompare(std::string& selector, Compare& c);

    static Duration duration(const Token& tk);
    Duration duration() { return duration(next("duration")); }
    float viewport(std::string_view what);    // 0..1
    float stickValue(std::string_view what);  // -1..1
    long integer(std::string_view what, long lo, long hi);
    pf::Key key();

  private:
    std::vector<Token> t_;
    size_t pos_ = 0;
};

// A finite number written plainly ("0.5", "-1", "1e-3"; no "+"), as a script's numbers are.
bool ParseNumber(std::string_view s, double& out);

std::string Quote(std::string_view s);  // "\"" + s + "\"", for messages

// Words as a script writes them, each read back by the parser as exactly this value.
std::string Word(std::string_view text);    // bare when it reads back alone, else quoted
std::string Quoted(std::string_view text);  // always quoted, with \" and \\ escaped
std::string NumberText(float v);            // the shortest text of this float
std::string DurationText(const Duration& d);
// " within 5s"; "" for a condition that must hold at once (0s), unless `always` (a command
// whose own default is longer).
std::string WithinText(const Duration& within, bool always = false);

}  // namespace app
