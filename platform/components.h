// Two ready-made components: the outline highlight and the on-screen joystick.
#pragma once

#include "platform/engine.h"

namespace pf {

// Draws an outline around the object's shapes while enabled.
class Outline : public Component {
  public:
    bool enabled = false;            // drawn only while true
    Color color{1, 0.85f, 0.3f, 1};  // a warm yellow
    float width = 4;                 // pixels
    // When set, the outline is drawn round that object and what is below it, not round this
    // one: a marker the story shows and hides that lights up the very thing it points at.
    GameObject* target = nullptr;
};

// A fixed-base joystick on a widget rectangle, fed by the pointer or a finger inside it.
class Joystick : public Component {
  public:
    bool snapX = false;            // report -1, 0 or 1 on this axis
    bool snapY = false;            // the same for the vertical axis
    float deadZone = 0.1f;         // magnitude below which it reads 0
    float handleRange = 1;         // knob travel in base radii
    GameObject* handle = nullptr;  // the knob widget (optional)

    virtual float Horizontal() const = 0;  // -1..1, right positive
    virtual float Vertical() const = 0;    // -1..1, up positive
    virtual Vec2 Direction() const = 0;    // (Horizontal, Vertical)
    virtual void reset() = 0;              // input (0, 0), knob back to the base centre
};

}  // namespace pf
