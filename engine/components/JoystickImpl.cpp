#include "engine/components/JoystickImpl.h"

#include <cmath>

#include "engine/ui/Layout.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace pf {

namespace {
// Snapping reads eight directions: an axis reads 0 while the stick is within 22.5 degrees of
// the other axis, else -1 or 1.
const float kSnapSlope = std::tan(glm::radians(22.5f));

// For input (0.9, 0.3) x gives 1, while y gives 0 because 0.3 is below 0.9 * 0.414. For (0.7, 0.5)
// both give 1, a diagonal.
float snapped(float along, float across) {
    if (along == 0 || std::fabs(along) <= std::fabs(across) * kSnapSlope) return 0;
    return along > 0 ? 1.f : -1.f;
}
}  // namespace

float JoystickImpl::Horizontal() const { return snapX ? snapped(input_.x, input_.y) : input_.x; }

float JoystickImpl::Vertical() const { return snapY ? snapped(input_.y, input_.x) : input_.y; }

// With a 200 by 100 base the radius is 50, so 25 pixels right of centre gives (0.5, 0). A base
// without size gives no input instead of dividing by zero.
void JoystickImpl::follow(const Vec2& screen) {
    Rect base = ui::PlacementOf(gameObject()).screen;
    float radius = std::min(base.width, base.height) / 2;
    Vec2 centre(base.x + base.width / 2, base.y + base.height / 2);
    Vec2 d = radius > 0 ? (screen - centre) / radius : Vec2(0);
    float length = glm::length(d);
    // Input is not rescaled past the dead zone: with 0.2, a push of 0.19 reads 0 and one of 0.21
    // stays 0.21.
    if (length < deadZone)
        d = Vec2(0);
    else if (length > 1)
        d /= length;
    input_ = d;
    placeKnob();
}

void JoystickImpl::placeKnob() {
    if (!handle || !handle->alive()) return;
    auto* knob = handle->GetComponent<RectTransform>();
    if (!knob) return;
    if (input_ == Vec2(0)) {
        knob->anchoredPosition = Vec2(0);
        return;
    }
    // Screen pixels back to the units of the knob's parent.
    Rect base = ui::PlacementOf(gameObject()).screen;
    float radius = std::min(base.width, base.height) / 2;
    const Transform* parent = handle->transform().parent();
    Vec2 scale = parent ? ui::PlacementOf(parent->gameObject()).frame.scale : Vec2(1);
    // Input 0.5 at radius 50 and handleRange 1 is 25 pixels, or 12.5 units under a parent scaled
    // by 2.
    Vec2 offset = input_ * radius * handleRange;
    knob->anchoredPosition = {scale.x != 0 ? offset.x / scale.x : 0,
                              scale.y != 0 ? offset.y / scale.y : 0};
}

void JoystickImpl::reset() {
    input_ = Vec2(0);
    placeKnob();
}

// Without this, a stick switched off while held would keep its last input.
void JoystickImpl::onActivation(bool active) {
    if (!active) reset();
}

PF_REGISTER_AS(JoystickImpl, "Joystick", [](ClassBuilder<JoystickImpl>& c) {
    using J = JoystickImpl;
    c.implements<Joystick>();
    c.field(PF_MEMBER(Joystick::snapX));
    c.field(PF_MEMBER(Joystick::snapY));
    c.field(PF_MEMBER(Joystick::deadZone)).range(0, 1);
    c.field(PF_MEMBER(Joystick::handleRange)).range(0, 10);
    c.field(PF_MEMBER(Joystick::handle)).optional();
    c.step(PF_MEMBER(J::reset));
});

}  // namespace pf
