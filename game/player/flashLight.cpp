#include "game/player/flashLight.h"

#include "platform/registry.h"

using namespace pf;

void flashLight::Start() {
    vectorOffser = transform().position() - goFollow->transform().position();
}

// After every per-frame step, so it follows the view as turned this frame.
void flashLight::LateUpdate() {
    Transform& followed = goFollow->transform();
    transform().setPosition(followed.position() + vectorOffser);
    // With speed 5 and a 0.02 s frame the factor is 0.1, so a tenth of the remaining turn closes.
    transform().setRotation(
        Slerp(transform().rotation(), followed.rotation(), speed * Time::deltaTime()));
}

PF_REGISTER(flashLight, [](ClassBuilder<flashLight>& c) {
    c.field(PF_MEMBER(flashLight::goFollow));
    c.field(PF_MEMBER(flashLight::speed));
    c.field(PF_MEMBER(flashLight::vectorOffser));
});
