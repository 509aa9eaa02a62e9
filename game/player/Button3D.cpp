#include "game/player/Button3D.h"

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/registry.h"

using namespace pf;

namespace {
// The button faces along world z: hover sinks it 0.03 toward -z, a press pushes it 0.04 back.
constexpr float kHoverDepth = 0.03f;
constexpr float kPressDepth = 0.04f;

void shiftZ(GameObject* o, float dz) {
    Transform& t = o->transform();
    t.setPosition(t.position() + Vec3(0, 0, dz));
}

bool hitsUnderPointer(GameObject& self) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    RaycastHit hit;
    Vec2 p = Input::mousePosition();
    return Physics::Raycast(cam->ScreenPointToRay({p.x, p.y, 0}), hit) && hit.gameObject() == &self;
}
}  // namespace

void Button3D::Start() { button = &gameObject(); }

bool Button3D::PointerIsOver() const { return hitsUnderPointer(gameObject()); }

void Button3D::Update() {
    bool over = PointerIsOver();
    if (over)
        OnMouseOver();
    else if (pointerWasOver_)
        OnMouseExit();
    pointerWasOver_ = over;
}

void Button3D::OnMouseOver() {
    if (!spamStoper01) {
        shiftZ(button, -kHoverDepth);
        if (MouseOverSound) MouseOverSound->Play();
        spamStoper01 = true;
    }
    if (Input::GetMouseButtonDown(0)) {
        shiftZ(button, kPressDepth);
        if (ClickSound) ClickSound->Play();
    }
    if (Input::GetMouseButtonUp(0)) {
        // Only a release over this very button counts as a click.
        if (hitsUnderPointer(gameObject())) clickEvent.Invoke();
        shiftZ(button, -kPressDepth);
    }
}

void Button3D::OnMouseExit() {
    shiftZ(button, kHoverDepth);
    spamStoper01 = false;
}

PF_REGISTER(Button3D, [](ClassBuilder<Button3D>& c) {
    c.field("clickEvent", &Button3D::clickEvent);
    c.field("ClickSound", &Button3D::ClickSound).optional();
    c.field("MouseOverSound", &Button3D::MouseOverSound).optional();
    c.field("spamStoper01", &Button3D::spamStoper01);  // run state, for scripts and tests
});
