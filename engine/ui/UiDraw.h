// What the renderer draws of the widgets this frame: a flat list in draw order (first drawn
// first), built by the UiSystem at the end of each frame after the GUI steps. Widget rectangles
// of every visible canvas by sorting order, then an open drop-down's option list, then the
// frame's GUI labels. Invisible things (inactive, disabled, alpha 0) are left out.
//
//   for (const pf::ui::DrawItem& d : engine.service<pf::UiSystem>()->drawList()) ...
//
// The text and texture views point into the widgets and stay valid until the next frame.
#pragma once

#include <string_view>

#include "platform/ui.h"

namespace pf::ui {

struct DrawItem {
    enum class Kind { Panel, Text };
    Kind kind = Kind::Panel;
    Rect rect;                 // screen pixels, origin bottom-left
    Color color;               // alpha is the effective alpha (colour x canvas groups)
    float alpha = 1;           // the effective alpha alone
    std::string_view texture;  // Panel: content texture name; empty = flat colour
    float fillAmount = 1;      // Panel: 0..1 of the width from the left; a ring's arc
    Image::Shape shape = Image::Shape::Rectangle;  // Panel: what fills the rectangle
    float thickness = 1;                           // Panel: a ring's line, screen pixels
    std::string_view text;                         // Text
    float fontSize = 0;                            // Text: screen pixels
    Text::Align alignment = Text::Align::UpperLeft;
    bool wrap = false;                   // Text: wrap at the rectangle's width
    const GameObject* object = nullptr;  // the widget; null for drop-down options and labels
    int sortingOrder = 0;                // of its canvas
};

}  // namespace pf::ui
