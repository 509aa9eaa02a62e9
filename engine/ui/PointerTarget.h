// A widget that follows one press through its drag, such as the on-screen joystick. The
// UiSystem finds it on the hit object (or a parent), sends the press, every later position of
// that pointer or finger, and the release, even when the finger leaves the widget.
#pragma once

#include "platform/types.h"

namespace pf::ui {

class PointerTarget {
  public:
    virtual ~PointerTarget() = default;
    virtual void pointerDown(const Vec2& screen) = 0;
    virtual void pointerDrag(const Vec2& screen) = 0;
    virtual void pointerUp(const Vec2& screen) = 0;  // lifted, or the widget went away
};

}  // namespace pf::ui
