// Scripted hands for `look at` and `walk to`: turns the view by feeding pointer motion and
// walks by holding W, the way a player would, never by moving objects. While a game
// controller is the device in use the same hands are its sticks: the right one turns, the
// left one walks, so a controller-only play stays controller-only. The game's own look
// code decides how far a pixel turns the view; the steer learns that ratio as it goes, so it
// works with any look speed or an inverted look.
#pragma once

#include <vector>

#include "engine/input/InputSystem.h"
#include "platform/engine.h"

namespace app {

// Heading (yaw, degrees, 0 = +Z, positive turns right) and elevation (degrees, up positive).
struct Aim {
    float yaw = 0, elevation = 0;
};
Aim AimOf(const pf::Vec3& direction);
float WrapDegrees(float d);  // into -180..180
float HorizontalDistance(const pf::Vec3& a, const pf::Vec3& b);

class Steer {
  public:
    // `touch`: a phone's hands, a finger dragged on the right half instead of the mouse (a
    // controller in use still comes first).
    explicit Steer(pf::InputSystem& input, bool touch = false)
        : input_(input), pad_(input.device() == pf::InputDevice::Gamepad), touch_(touch && !pad_) {}

    // Holds the primary pointer (on a phone, a finger) on the right half of the screen: the
    // look turns only while it is held there.
    void grab();
    // Lets go of everything this steer holds.
    void release();

    // Before a frame: pointer motion that turns `current` toward `wanted`. Elevation is left
    // alone when `pitch` is false.
    void turn(const Aim& current, const Aim& wanted, bool pitch);
    // After the frame: how far the view actually turned, to tune the next push.
    void observe(const Aim& now);

    void holdKey(pf::Key key, bool on);

  private:
    void pushLeftStick();
    pf::Vec2 home() const;

    pf::InputSystem& input_;
    bool pad_ = false;  // the sticks instead of the pointer and the keys
    bool touch_ = false;
    int finger_ = 41;  // the look finger; a thumb at the edge lifts and comes down as 42
    pf::Vec2 at_{0};   // where it is
    bool grabbed_ = false;
    // Degrees the view turned per pixel fed, learnt; signs follow the game's look.
    float yawPerPixel_ = 0.2f, elevationPerPixel_ = 0.2f;
    bool yawLearnt_ = false, elevationLearnt_ = false;
    Aim before_;
    pf::Vec2 fed_{0};
    bool haveFeed_ = false;
    std::vector<pf::Key> held_;
};

// Points to walk through from `from` to `to`; the last is `to`. Round walls along the
// scene's nav mesh; a straight line when the scene has none or no path starts.
std::vector<pf::Vec3> PlanRoute(const pf::Vec3& from, const pf::Vec3& to);

}  // namespace app
