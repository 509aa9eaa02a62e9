#include "engine/scene_io/Json.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/charconv.h"

namespace pf::json {

namespace {

// Counts lines as the parser pulls characters. `lastLine` is the line of the last
// non-blank character read, which is where the token just finished (the parser reads one
// character past a number, and that may be a line break).
struct LineCount {
    int line = 1;
    int lastLine = 1;
};

// Counting happens as a side effect of advancing, because the SAX parser passes no line to its
// handler. Copies share one LineCount through the pointer, so the text may be walked over only
// once; the input iterator tag promises no more than that.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* p, LineCount* count) : p_(p), count_(count) {}
    reference operator*() const { return *p_; }
    // The character being left is the one counted. In "1\n" the parser must step over the line
    // break to know that the number has ended: line becomes 2, but lastLine stays 1, and the
    // number is stamped with 1.
    CountingIterator& operator++() {
        char c = *p_;
        if (c == '\n')
            ++count_->line;
        else if (c != ' ' && c != '\t' && c != '\r')
            count_->lastLine = count_->line;
        ++p_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const CountingIterator& o) const { return p_ != o.p_; }

  private:
    const char* p_;
    LineCount* count_;
};

using Json = nlohmann::json;

// SAX handler that grows the tree in place. A callback returning false stops the parse, with
// error_ already filled in. stack_ holds the open containers, outermost first, as pointers into
// their parents' items; they stay valid because only the innermost open container gains elements.
class Builder {
  public:
    Builder(Node& root, LineCount& count, size_t size, ParseError& error)
        : root_(root), count_(count), size_(size), error_(error) {}

    bool null() { return add(Node::Kind::Null) != nullptr; }
    bool boolean(bool b) {
        Node* n = add(Node::Kind::Bool);
        n->boolean = b;
        return true;
    }
    // An Int fills both fields, so code that wants a double can read number for either numeric
    // kind.
    bool number_integer(Json::number_integer_t v) {
        Node* n = add(Node::Kind::Int);
        n->integer = v;
        n->number = double(v);
        return true;
    }
    // The library reports integers without a minus sign here, so a plain 5 arrives as unsigned and
    // is passed on as an Int. 9223372036854775808 is one past the int64_t maximum and becomes a
    // Float that keeps its digits in text.
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v <= uint64_t(std::numeric_limits<int64_t>::max()))
            return number_integer(Json::number_integer_t(v));
        // Too large for any field; kept as a number so the field check can name it.
        Node* n = add(Node::Kind::Float);
        n->number = double(v);
        n->text = std::to_string(v);
        return true;
    }
    bool number_float(Json::number_float_t v, const std::string& literal) {
        Node* n = add(Node::Kind::Float);
        n->number = v;
        n->text = literal;
        return true;
    }
    bool string(std::string& s) {
        Node* n = add(Node::Kind::String);
        n->text = std::move(s);
        return true;
    }
    bool binary(Json::binary_t&) { return fail("binary values are not JSON"); }
    bool start_object(size_t) { return open(Node::Kind::Object); }
    // The key waits here until add() creates its value. A member's line is therefore that of the
    // value, not of the key, when the two stand on different lines.
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    // Duplicates are looked for once the object is complete and before it leaves the stack.
    bool end_object() {
        if (!uniqueKeys(*stack_.back())) return false;
        stack_.pop_back();
        return true;
    }
    bool start_array(size_t) { return open(Node::Kind::Array); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) {
        error_.line = count_.lastLine;
        // 406 is the library's id for a number too large for a double, such as 1e999.
        if (ex.id == 406) {
            error_.what = "number out of range: " + lastToken;
        } else if (position > size_ || std::string_view(ex.what()).find(
                                           "unexpected end of input") != std::string_view::npos) {
            // The parser asked for a character past the last one.
            error_.what = "truncated JSON: unexpected end of file";
        } else {
            // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error
            // while parsing ..." -> the part after the position.
            std::string what = ex.what();
            size_t column = what.find("column ");
            // Starting at the column skips the position prefix; without a column the first ": " is
            // taken.
            size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
            if (colon != std::string::npos) what = what.substr(colon + 2);
            // "last read" can quote a whole long token; the line number says where.
            size_t read = what.find("; last read: '");
            if (read != std::string::npos) {
                // Cuts from "; last read" through the token's closing quote, so "x; last read:
                // 'abc'; expected ','" becomes "x; expected ','". The search runs from the back
                // because the quoted token may itself contain the same characters.
                size_t close = what.rfind("'; expected");
                if (close != std::string::npos && close > read)
                    what.erase(read, close + 1 - read);
                else if (what.back() == '\'')
                    what.erase(read);
            }
            error_.what = "malformed JSON: " + what;
        }
        return false;
    }

  private:
    Node* add(Node::Kind kind) {
        Node* n;
        if (stack_.empty()) {
            n = &root_;
        } else {
            Node* parent = stack_.back();
            parent->items.emplace_back();
            n = &parent->items.back();
            // Array elements and the root keep an empty key.
            if (parent->kind == Node::Kind::Object) n->key = std::move(key_);
        }
        n->kind = kind;
        n->line = count_.lastLine;
        return n;
    }
    // The root container is level 1, so 1000 open containers are accepted and the next one is
    // refused. appendText and Node's destructor recurse once per level and rely on this limit.
    bool open(Node::Kind kind) {
        if (stack_.size() >= size_t(kMaxNesting))
            return fail("JSON nested deeper than " + std::to_string(kMaxNesting) + " levels");
        stack_.push_back(add(kind));
        return true;
    }
    bool fail(std::string what) {
        error_.line = count_.lastLine;
        error_.what = std::move(what);
        return false;
    }
    bool uniqueKeys(const Node& object) {
        const auto& m = object.items;
        if (m.size() < 2) return true;
        std::vector<const Node*> sorted;
        sorted.reserve(m.size());
        for (const Node& n : m) sorted.push_back(&n);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Node* a, const Node* b) { return a->key < b->key; });
        const Node* dup = nullptr;
        for (size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i]->key == sorted[i - 1]->key && (!dup || sorted[i]->line < dup->line))
                dup = sorted[i];
        if (!dup) return true;
        error_.line = dup->line;
        error_.what = "duplicate key \"" + dup->key + "\"";
        return false;
    }

    Node& root_;
    LineCount& count_;
    size_t size_;
    ParseError& error_;
    std::vector<Node*> stack_;
    std::string key_;
};

void appendEscaped(std::string& out, std::string_view s) {
    out += '"';
    // Unsigned matters: as a signed char, a UTF-8 byte from 0x80 up would be negative and would be
    // escaped as a control character. Such bytes are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

void appendText(std::string& out, const Node& n) {
    switch (n.kind) {
        case Node::Kind::Null:
            out += "null";
            break;
        case Node::Kind::Bool:
            out += n.boolean ? "true" : "false";
            break;
        case Node::Kind::Int:
            out += std::to_string(n.integer);
            break;
        case Node::Kind::Float:
            if (n.single) {
                out += NumberText(n.number);
            } else {
                char buf[32];
                auto r = pf::toChars(buf, buf + sizeof buf, n.number);
                out.append(buf, r.ptr);
            }
            break;
        case Node::Kind::String:
            appendEscaped(out, n.text);
            break;
        case Node::Kind::Array:
            out += '[';
            for (size_t i = 0; i < n.items.size(); ++i) {
                if (i) out += ", ";
                appendText(out, n.items[i]);
            }
            out += ']';
            break;
        case Node::Kind::Object:
            out += '{';
            for (size_t i = 0; i < n.items.size(); ++i) {
                if (i) out += ", ";
                appendEscaped(out, n.items[i].key);
                out += ": ";
                appendText(out, n.items[i]);
            }
            out += '}';
            break;
    }
}

}  // namespace

// Linear search returning the first match. The pointer leads into items and is lost once they are
// changed or destroyed.
const Node* Node::find(std::string_view member) const {
    if (kind != Kind::Object) return nullptr;
    for (const Node& n : items)
        if (n.key == member) return &n;
    return nullptr;
}

// On failure the root is reset to Null, so a half-built tree is not handed out. The general
// message at the end is used only if what is still empty, so pass in a fresh ParseError.
bool Parse(std::string_view text, Node& root, ParseError& error) {
    root = Node{};
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error.line = 1;
        error.what = "empty file";
        return false;
    }
    LineCount count;
    Builder builder(root, count, text.size(), error);
    CountingIterator first(text.data(), &count), last(text.data() + text.size(), &count);
    bool ok = Json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/true);
    if (!ok) {
        if (error.what.empty()) {
            error.line = count.lastLine;
            error.what = "malformed JSON";
        }
        root = Node{};
    }
    return ok;
}

std::string NumberText(double v) {
    char buf[32];
    auto r = pf::toChars(buf, buf + sizeof buf, float(v));
    return std::string(buf, r.ptr);
}

std::string ToText(const Node& value) {
    std::string out;
    appendText(out, value);
    return out;
}

std::string Describe(const Node& n) {
    switch (n.kind) {
        case Node::Kind::Null:
            return "null";
        case Node::Kind::Bool:
            return n.boolean ? "true" : "false";
        case Node::Kind::Int:
            return "the number " + std::to_string(n.integer);
        case Node::Kind::Float:
            // A parsed Float is quoted as its author wrote it; one made by MakeFloat has no text
            // and is formatted.
            return "the number " + (n.text.empty() ? NumberText(n.number) : n.text);
        case Node::Kind::String: {
            // The limit is 40 bytes, not characters. If a two-byte character fills bytes 39 and
            // 40, cut moves back to 39 and drops it whole. Escaping comes afterwards, so an escape
            // is not split, though the result can be longer than 40.
            size_t cut = std::min<size_t>(n.text.size(), 40);
            // Not inside a UTF-8 sequence.
            while (cut < n.text.size() && cut > 0 && (n.text[cut] & 0xC0) == 0x80) --cut;
            std::string shown = n.text.substr(0, cut) + (cut < n.text.size() ? "..." : "");
            std::string out = "the string ";
            appendEscaped(out, shown);
            return out;
        }
        case Node::Kind::Array:
            return n.items.size() == 1
                       ? "an array of 1 value"
                       : "an array of " + std::to_string(n.items.size()) + " values";
        case Node::Kind::Object:
            return "an object";
    }
    return "?";
}

Node MakeNull() { return Node{}; }

Node MakeBool(bool b) {
    Node n;
    n.kind = Node::Kind::Bool;
    n.boolean = b;
    return n;
}

Node MakeInt(int64_t v) {
    Node n;
    n.kind = Node::Kind::Int;
    n.integer = v;
    n.number = double(v);
    return n;
}

Node MakeFloat(float v) {
    Node n;
    n.kind = Node::Kind::Float;
    n.number = v;
    n.single = true;
    return n;
}

Node MakeString(std::string s) {
    Node n;
    n.kind = Node::Kind::String;
    n.text = std::move(s);
    return n;
}

Node MakeArray() {
    Node n;
    n.kind = Node::Kind::Array;
    return n;
}

Node MakeObject() {
    Node n;
    n.kind = Node::Kind::Object;
    return n;
}

// Neither the object's kind nor a repeated key is checked here; Parse would refuse text with the
// repeat. The returned reference lasts until the next member is added, which may move the items.
Node& AddMember(Node& object, std::string key, Node value) {
    value.key = std::move(key);
    object.items.push_back(std::move(value));
    return object.items.back();
}

}  // namespace pf::json
