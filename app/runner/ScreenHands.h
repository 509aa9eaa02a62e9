// The runner's own fingers on the screen: the one on a phone's on-screen stick (the `stick`
// command, or a walk on a phone) and the one a `ui hold` keeps on a widget. They are numbered
// apart from any a script names (0..31).
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace app {

class ScreenHands {
  public:
    static constexpr int kStickFinger = 40, kHoldFinger = 43;

    // `input` may be null in an engine without one; then no command uses these hands.
    ScreenHands(pf::Engine& engine, pf::InputSystem* input) : engine_(engine), input_(input) {}

    // The on-screen stick, by its own place on the screen: false while none is shown.
    bool stickPlace(pf::Vec2& centre, float& radius) const;
    // Holds it pushed `push` (its reach, -1..1 per axis); a new press goes down at the centre
    // and pushes from the next frame, as a thumb does. (0, 0) lets go.
    void pushStick(const pf::Vec2& push);
    bool stickHeld() const { return stickHeld_; }

    // The middle of a shown widget where a finger would land on it, or false with why not.
    bool widgetCentre(const std::string& selector, pf::Vec2& at, std::string& why) const;

    bool widgetHeld = false;  // `ui hold`: its finger or button is down

  private:
    pf::InputSystem& input() const { return *input_; }

    pf::Engine& engine_;
    pf::InputSystem* input_;
    bool stickHeld_ = false;
};

}  // namespace app
