// The on-screen joystick: a fixed base (its own RectTransform) that a press inside it takes
// hold of; the press's offset from the base centre, in base radii, is the input. The knob
// follows it, handleRange base radii at most.
#pragma once

#include "engine/core/EngineComponent.h"
#include "engine/ui/PointerTarget.h"
#include "platform/components.h"

namespace pf {

class JoystickImpl : public Joystick, public EngineComponent, public ui::PointerTarget {
  public:
    float Horizontal() const override;
    float Vertical() const override;
    Vec2 Direction() const override { return {Horizontal(), Vertical()}; }
    void reset() override;
    Vec2 input() const { return input_; }  // before snapping

    void pointerDown(const Vec2& screen) override { follow(screen); }
    void pointerDrag(const Vec2& screen) override { follow(screen); }
    void pointerUp(const Vec2&) override { reset(); }

  private:
    void onActivation(bool active) override;
    void follow(const Vec2& screen);
    void placeKnob();

    Vec2 input_{0};
};

}  // namespace pf
