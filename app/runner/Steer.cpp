#include "app/runner/Steer.h"

#include <algorithm>
#include <cmath>

#include "engine/navigation/NavigationWorld.h"
#include "platform/input.h"

namespace app {

using namespace pf;

namespace {
// Fraction of the remaining angle pushed per frame: less than 1 so a look that eases or
// lags does not overshoot and swing.
constexpr float kGain = 0.6f;
constexpr float kMaxPixelsPerFrame = 400;
// Most the view is asked to turn in one frame (degrees, by the learnt ratio): small until the
// ratio is known, and well below half a turn after, so a turn is never mistaken for its
// opposite.
constexpr float kProbeDegrees = 5, kMaxDegrees = 30;

// Learns from one frame; true once the ratio rests on a real measurement.
bool learn(float& perPixel, float fed, float moved) {
    if (std::fabs(fed) < 0.5f || std::fabs(moved) < 1e-3f) return false;  // frozen or no push
    float m = moved / fed;
    perPixel = (m > 0) == (perPixel > 0) ? 0.3f * perPixel + 0.7f * m : m;
    float mag = std::clamp(std::fabs(perPixel), 1e-3f, 20.f);
    perPixel = perPixel < 0 ? -mag : mag;
    return true;
}

float push(float error, float perPixel, bool learnt) {
    float most =
        std::min(kMaxPixelsPerFrame, (learnt ? kMaxDegrees : kProbeDegrees) / std::fabs(perPixel));
    return std::clamp(kGain * error / perPixel, -most, most);
}
}  // namespace

Aim AimOf(const Vec3& d) {
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(d.y, flat))};
}

float WrapDegrees(float d) {
    d = std::fmod(d + 180.f, 360.f);
    if (d < 0) d += 360.f;
    return d - 180.f;
}

float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

Vec2 Steer::home() const {
    // Right half, middle height: where a thumb turns the view.
    return {float(Screen::width()) * 0.75f, float(Screen::height()) * 0.5f};
}

void Steer::grab() {
    if (grabbed_ || pad_) return;  // the right stick holds the pointer itself while pushed
    at_ = home();
    if (touch_) {
        input_.touchDown(finger_, at_);
    } else {
        input_.pointerWarp(at_);
        input_.pointerDown(0);
    }
    grabbed_ = true;
}

void Steer::release() {
    if (pad_) {
        input_.padStick(PadStick::Left, Vec2(0));
        input_.padStick(PadStick::Right, Vec2(0));
    } else {
        for (Key k : held_) input_.keyUp(k);
    }
    held_.clear();
    if (grabbed_ && touch_) input_.touchUp(finger_);
    if (grabbed_ && !touch_) input_.pointerUp(0);
    grabbed_ = false;
    haveFeed_ = false;
}

void Steer::holdKey(Key key, bool on) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (on && it == held_.end()) {
        held_.push_back(key);
        if (!pad_) input_.keyDown(key);
    } else if (!on && it != held_.end()) {
        held_.erase(it);
        if (!pad_) input_.keyUp(key);
    }
    if (pad_) pushLeftStick();
}

void Steer::pushLeftStick() {
    auto on = [this](Key k) { return std::find(held_.begin(), held_.end(), k) != held_.end(); };
    const Vec2 push(float(on(Key::D)) - float(on(Key::A)), float(on(Key::W)) - float(on(Key::S)));
    input_.padStick(PadStick::Left, push);
}

void Steer::turn(const Aim& current, const Aim& wanted, bool pitch) {
    fed_.x = push(WrapDegrees(wanted.yaw - current.yaw), yawPerPixel_, yawLearnt_);
    fed_.y = pitch
                 ? push(wanted.elevation - current.elevation, elevationPerPixel_, elevationLearnt_)
                 : 0.f;
    if (pad_) {
        // As a stick push: the look moves kPadLookPixels a second at full push. A push in the
        // dead zone would do nothing, so a small correction is pushed just past it.
        float dt = Time::unscaledDeltaTime();
        if (!(dt > 0)) dt = 1.f / 60;
        const float full = InputSystem::kPadLookPixels * dt;
        Vec2 stick = glm::clamp(fed_ / full, Vec2(-1), Vec2(1));
        for (int i = 0; i < 2; ++i)
            if (stick[i] != 0 && std::fabs(stick[i]) <= InputSystem::kStickDeadZone)
                stick[i] = std::copysign(InputSystem::kStickDeadZone + 0.01f, stick[i]);
        input_.padStick(PadStick::Right, stick);
        fed_ = stick * full;
    } else if (touch_) {
        // A finger stays on the look half of the glass: near its edge the thumb lifts and
        // comes down again at home, which turns nothing that frame.
        const float w = float(Screen::width()), h = float(Screen::height());
        Vec2 to = at_ + fed_;
        before_ = current;
        if (to.x < w * 0.55f || to.x > w * 0.97f || to.y < h * 0.1f || to.y > h * 0.9f) {
            input_.touchUp(finger_);
            finger_ = finger_ == 41 ? 42 : 41;
            at_ = home();
            input_.touchDown(finger_, at_);
            haveFeed_ = false;
            return;
        }
        input_.touchMove(finger_, to);
        at_ = to;
    } else {
        input_.pointerDelta(fed_);
    }
    before_ = current;
    haveFeed_ = true;
}

void Steer::observe(const Aim& now) {
    if (!haveFeed_) return;
    haveFeed_ = false;
    // Near straight up or down the heading is meaningless.
    if (std::fabs(now.elevation) < 80 && std::fabs(before_.elevation) < 80)
        yawLearnt_ |= learn(yawPerPixel_, fed_.x, WrapDegrees(now.yaw - before_.yaw));
    elevationLearnt_ |= learn(elevationPerPixel_, fed_.y, now.elevation - before_.elevation);
}

std::vector<Vec3> PlanRoute(const Vec3& from, const Vec3& to) {
    auto* nav = navigation::NavigationWorld::current();
    const dtNavMeshQuery* query = nav ? nav->query() : nullptr;
    if (!query) return {to};
    // Points a little off the mesh (a player's centre, a marker in the air) still count.
    const Vec3 reach(2, 3, 2);
    Vec3 start, end;
    dtPolyRef startRef = 0, endRef = 0;
    if (!nav->nearest(from, reach, start, &startRef) || !nav->nearest(to, reach, end, &endRef))
        return {to};
    constexpr int kMaxPolys = 256, kMaxCorners = 64;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    if (dtStatusFailed(query->findPath(startRef, endRef, &start.x, &end.x, &nav->filter(), polys,
                                       &polyCount, kMaxPolys)) ||
        polyCount == 0)
        return {to};
    // A partial path (a closed door the mesh was built with) ends as near as the mesh goes;
    // the last leg is then a straight line, as without a mesh.
    if (polys[polyCount - 1] != endRef)
        query->closestPointOnPoly(polys[polyCount - 1], &to.x, &end.x, nullptr);
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query->findStraightPath(&start.x, &end.x, polys, polyCount, corners, nullptr,
                                               nullptr, &cornerCount, kMaxCorners)))
        return {to};
    std::vector<Vec3> route;
    for (int i = 1; i + 1 < cornerCount; ++i)  // not where the player stands, nor the end
        route.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    if (polys[polyCount - 1] != endRef) route.push_back(end);
    route.push_back(to);
    return route;
}

}  // namespace app
