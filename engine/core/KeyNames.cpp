/*
 * Turns keys and pad buttons into text and back. Each table is indexed by the enum's numeric
 * value, so one array serves both directions: a name is read by index, and a value is found by
 * scanning for its name. Keys also have a display form, which replaces some table names and falls
 * back to the table for the rest. Only table names convert back; a label such as "Esc" does not.
 */
#include <array>

#include "platform/input.h"

namespace pf {

namespace {
// Entry i names the key whose value is i, so the order must follow the Key enum exactly. A name
// inserted out of step would shift all those after it.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Space",
    "Return",      "Escape",
    "Tab",         "Backspace",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12",
    "Mouse0",      "Mouse1",
    "Mouse2",
};

// Letters and F keys read as their names; the rest as a keyboard prints them.
std::string_view labelOf(Key key) {
    switch (key) {
        case Key::Alpha0:
            return "0";
        case Key::Alpha1:
            return "1";
        case Key::Alpha2:
            return "2";
        case Key::Alpha3:
            return "3";
        case Key::Alpha4:
            return "4";
        case Key::Alpha5:
            return "5";
        case Key::Alpha6:
            return "6";
        case Key::Alpha7:
            return "7";
        case Key::Alpha8:
            return "8";
        case Key::Alpha9:
            return "9";
        case Key::Return:
            return "Enter";
        case Key::Escape:
            return "Esc";
        case Key::LeftShift:
            return "Left Shift";
        case Key::RightShift:
            return "Right Shift";
        case Key::LeftControl:
            return "Left Ctrl";
        case Key::RightControl:
            return "Right Ctrl";
        case Key::LeftAlt:
            return "Left Alt";
        case Key::RightAlt:
            return "Right Alt";
        case Key::UpArrow:
            return "Up";
        case Key::DownArrow:
            return "Down";
        case Key::LeftArrow:
            return "Left";
        case Key::RightArrow:
            return "Right";
        case Key::Mouse0:
            return "Left Mouse";
        case Key::Mouse1:
            return "Right Mouse";
        case Key::Mouse2:
            return "Middle Mouse";
        // The empty result tells KeyLabel to use the table name, so Space or F5 needs no case
        // here.
        default:
            return {};
    }
}

constexpr std::array<std::string_view, size_t(PadButton::Count)> kPadNames = {
    "A", "B", "X", "Y", "LB", "RB", "LT", "RT", "Start", "Back"};
}  // namespace

// For Key::Return this gives "Enter", while KeyName gives "Return".
std::string_view KeyLabel(Key key) {
    std::string_view label = labelOf(key);
    return label.empty() ? KeyName(key) : label;
}

// A value past the table, Count included, gives empty text.
std::string_view PadButtonName(PadButton b) {
    size_t i = size_t(b);
    return i < kPadNames.size() ? kPadNames[i] : "";
}

// Count means no match, because value 0 is already a real button, "A". The comparison is exact,
// including case.
PadButton PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (kPadNames[i] == name) return PadButton(i);
    return PadButton::Count;
}

// An out-of-range value reads as "None" and does not index past the table.
std::string_view KeyName(Key key) {
    size_t i = size_t(key);
    return i < kNames.size() ? kNames[i] : "None";
}

// Unknown text and the text "None" give the same result, so a caller that must report bad names
// has to check for "None" itself.
Key KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Key(i);
    return Key::None;
}

}  // namespace pf
