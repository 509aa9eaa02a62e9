// JSON values that remember the line they start on, so a content error can point into the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf::json {

struct Node {
    enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    bool single = false;      // Float read from a float field: printed in float precision
    int line = 0;             // 1-based; 0 when built in code
    int64_t integer = 0;      // Int
    double number = 0;        // Int and Float
    std::string text;         // String; Float: the literal as written
    std::string key;          // member name when inside an Object
    std::vector<Node> items;  // Array elements or Object members, in file order

    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    const Node* find(std::string_view member) const;  // Object member or null
};

// Nesting deeper than this is refused before it can exhaust the stack.
constexpr int kMaxNesting = 1000;

struct ParseError {
    int line = 0;
    std::string what;  // "malformed JSON: ...", "truncated JSON: ...", ...
};

// Parses a whole document; // and /* */ comments are allowed. Duplicate keys are an error.
bool Parse(std::string_view text, Node& root, ParseError& error);

std::string Describe(const Node& value);  // "a string", "an array", "the number 3" ...
std::string ToText(const Node& value);    // compact JSON; floats in shortest form
std::string NumberText(double v);         // shortest text that reads back as the same float

Node MakeNull();
Node MakeBool(bool b);
Node MakeInt(int64_t v);
Node MakeFloat(float v);
Node MakeString(std::string s);
Node MakeArray();
Node MakeObject();
Node& AddMember(Node& object, std::string key, Node value);

}  // namespace pf::json
