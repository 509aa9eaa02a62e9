// Widgets: scene objects under a canvas with anchored rectangles. Pointer, touch and
// input-script clicks all hit-test the same rectangles, so headless and desktop agree.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace pf {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
    bool Contains(const Vec2& p) const {        // edges included
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

// Root of a widget tree; scales its reference resolution to the screen.
class Canvas : public Component {
  public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // 0 = scale by width, 1 = by height
    int sortingOrder = 0;             // higher draws on top and is hit first
    bool enabled = true;              // off: nothing under it is drawn or hit
    float minFontPixels = 0;          // its text is never drawn smaller than this, screen pixels
    float scaleFactor() const;        // reference pixels to screen pixels
};

// Placement relative to the parent rectangle (the canvas is the screen).
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0};  // reference pixels from the anchors
    Vec2 sizeDelta{100, 100};  // reference pixels added to the anchor span
    Vec2 pivot{0.5f, 0.5f};    // 0..1 of its own rectangle: what its position places
    // Scaled down about its pivot (never up), text and children with it, until it lies inside
    // its parent with `fitMargin` reference pixels to spare on each side: a panel laid out for
    // a wide screen still fits a narrow phone held upright.
    bool shrinkToFit = false;
    float fitMargin = 0;
    Rect screenRect() const;  // where it is on the screen now
};

// Something a widget draws in its rectangle.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;     // takes pointer hits
    bool enabled = true;           // off: not drawn, not hit
    float effectiveAlpha() const;  // color alpha times every canvas group above
};

// A panel or picture: flat colour, or a named texture of the content; or a flat ellipse or ring
// filling its rectangle.
class Image : public Graphic {
  public:
    enum class Shape : int { Rectangle, Ellipse, Ring };
    std::string texture;   // content/textures/<name>.png; "" (or unreadable): flat colour
    float fillAmount = 1;  // 0..1: horizontal fill; a ring, the arc clockwise from the top
    Shape shape = Shape::Rectangle;
    float thickness = 2;  // a ring's line, reference pixels (at least one screen pixel)
};

// Words drawn in its rectangle, in the player's language (see Language::Show).
class Text : public Graphic {
  public:
    enum class Align : int {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;   // as written; "\n" breaks the line
    int fontSize = 32;  // reference pixels
    Align alignment = Align::MiddleCenter;
    bool wrap = true;  // break lines at the rectangle's width
    // The words are already the player's language (a script put them together from
    // translated parts): drawn as they are, not looked up.
    bool translated = false;
    Text() { raycastTarget = false; }  // words let taps through to what is behind them
};

// A widget the player works: button, slider, toggle, drop-down.
class Selectable : public Component {
  public:
    bool interactable = true;   // false: drawn, but deaf to taps and clicks
    bool enabled = true;        // false: the same
    bool canBeClicked() const;  // active, enabled, interactable, visible groups
};

class Button : public Selectable {
  public:
    Event onClick;  // on each click that reaches it
    void Click();   // as a tap would, if it can be clicked
};

class Slider : public Selectable {
  public:
    float minValue = 0, maxValue = 1;  // either way round
    bool wholeNumbers = false;         // values rounded to whole numbers inside the range
    Event onValueChanged;              // after the value changed, by the player or setValue
    GameObject* fillRect = nullptr;    // optional: stretched from the left to the value
    GameObject* handleRect = nullptr;  // optional: placed at the value
    float normalizedValue() const;     // 0..1 between min and max; 0 when they are equal
    float value() const { return value_; }
    void setValue(float v);  // clamped; fires the event only on a change; NaN is ignored
    void setValueWithoutNotify(float v);  // the same, without the event

  private:
    friend struct UiFields;  // the class table stores the value
    float value_ = 0;
};

class Toggle : public Selectable {
  public:
    Event onValueChanged;           // after isOn changed, by the player or setIsOn
    GameObject* graphic = nullptr;  // optional check mark, drawn while on
    std::string offLabel;           // optional words drawn on it while off ("Off")
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);               // fires the event only on a change
    void setIsOnWithoutNotify(bool on);  // the same, without the event
    void Click() {                       // flips it, as a tap would, if it can be clicked
        if (canBeClicked()) setIsOn(!isOn_);
    }

  private:
    friend struct UiFields;
    bool isOn_ = false;
};

class Dropdown : public Selectable {
  public:
    std::vector<std::string> options;  // as written; shown through Language::Show
    Event onValueChanged;              // after the chosen option changed
    Text* captionText = nullptr;       // optional: shows the chosen option
    void Click();                      // opens or closes the option list, if it can be clicked
    bool expanded() const { return expanded_; }  // the option list is open (drawn, hit first)
    void setExpanded(bool open);                 // with no options it stays closed
    int value() const { return value_; }         // index into options
    void setValue(int v);                        // clamped to the options; fires only on a change
    void setValueWithoutNotify(int v);           // the same, without the event

  private:
    friend struct UiFields;
    int value_ = 0;
    bool expanded_ = false;
};

// Stacks its children with a RectTransform top to bottom, each across the whole width inside
// the padding and as tall as its text needs (its own height when that is more); their anchors
// and positions are not used. Inactive children take no room.
class VerticalLayoutGroup : public Component {
  public:
    Vec4 padding{0};      // left, right, top, bottom; reference pixels
    float spacing = 0;    // reference pixels between children
    bool enabled = true;  // off: the children keep their own placement
};

// Grows its rectangle to what the content needs: its own text, the children that stretch with
// it (their margins kept) and those without a RectTransform, a stack of a layout group. The
// rectangle's own size is the least it takes; it grows away from its pivot.
class ContentSizeFitter : public Component {
  public:
    bool horizontalFit = false;  // grows in width
    bool verticalFit = true;     // grows in height
    bool enabled = true;         // off: the rectangle keeps its own size
};

// Fades and gates a whole widget subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1;             // times every colour below; 0 also makes them deaf to taps
    bool interactable = true;    // false: the widgets below are deaf to taps and clicks
    bool blocksRaycasts = true;  // false: taps pass through the widgets below
    // A menu: while it is shown, the arrow keys (or the controller's stick) move a focus
    // through the controls under it, and Enter (the controller's A) works the one in focus.
    bool navigable = false;
};

namespace UI {
// The topmost clickable widget under a screen point, or null.
GameObject* HitTest(const Vec2& screenPoint);
// The pointer is over a widget that takes hits, or its press began on one (drag-look skips it).
bool IsPointerOverWidget();
// Clicks the button, toggle or drop-down on `widget` (or its nearest widget parent) as a tap
// on its centre would; false when that tap would not reach it.
bool Click(GameObject* widget);
}  // namespace UI

// The language the player reads. Every widget text and drop-down option goes through Show as
// it is drawn, so scripts keep working with the words as written while the screen shows the
// table's. A table is content/strings/<code>.txt:
//
//   # a comment
//   Look sensitivity
//   = Blickempfindlichkeit
//
// An original line, then "= " and its translation; "\n" in either stands for a line break.
namespace Language {
// Shows the words of content/strings/<code>.txt from now on ("" or "en": the words as written).
// False, keeping the words as they were, when the table cannot be read; `error` says why.
bool Use(std::string_view code, std::string& error);
const std::string& Current();  // "" while the words are shown as written
// What the player reads for `words`: the table's entry, else `words` itself, with one warning
// the first time each missing entry is asked for. Words without a letter are never looked up.
std::string_view Show(std::string_view words);
// The current table has an entry for `words` (or they need none); true with no table.
bool Has(std::string_view words);
}  // namespace Language

// Immediate-mode drawing for OnGUI steps; what is drawn lasts one frame.
namespace GUI {
// Pixels, origin bottom-left like Rect; text aligned to the rectangle's upper left.
void Label(const Rect& rect, std::string_view text, int fontSize = 24, Color color = {1, 1, 1, 1});
void Label(const Rect& rect, std::string_view text, int fontSize, Color color, Text::Align align,
           bool wrap = false);  // aligned as told; wrapped at its width
// Height wrapped text takes at `width`, broken where a wrapped label draws its lines.
float LabelHeight(std::string_view text, int fontSize, float width);
}  // namespace GUI

}  // namespace pf
