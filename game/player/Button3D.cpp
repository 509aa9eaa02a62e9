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

bool hitsUnderPointer(Camera* cam, GameObject& self) {
    if (!cam) return false;
    RaycastHit hit;
    Vec2 p = Input::mousePosition();
    return Physics::Raycast(cam->ScreenPointToRay({p.x, p.y, 0}), hit) && hit.gameObject() == &self;
}
}  // namespace

void Button3D::Start() { button = &gameObject(); }

// Finding the main camera walks the whole scene, too much for every button every frame: the
// one found is kept while it can still draw, and looked up afresh for each press and release
// so a click always goes through the camera the player sees.
Camera* Button3D::View() {
    bool edge = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    bool usable =
        view_ && view_->alive() && view_->enabled && view_->gameObject().activeInHierarchy();
    if (edge || !usable) view_ = Camera::main();
    return view_;
}

bool Button3D::PointerIsOver() { return hitsUnderPointer(View(), gameObject()); }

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
        if (hitsUnderPointer(View(), gameObject())) clickEvent.Invoke();
        shiftZ(button, -kPressDepth);
    }
}

void Button3D::OnMouseExit() {
    shiftZ(button, kHoverDepth);
    spamStoper01 = false;
}

PF_REGISTER(Button3D, [](ClassBuilder<Button3D>& c) {
    c.field(PF_MEMBER(Button3D::clickEvent));
    c.field(PF_MEMBER(Button3D::ClickSound)).optional();
    c.field(PF_MEMBER(Button3D::MouseOverSound)).optional();
    c.field(PF_MEMBER(Button3D::spamStoper01));  // run state, for scripts and tests
});
