// The controller obeys the keys and tunables its scene stores, not its defaults: every case
// runs with all of them changed, and the default keys must do nothing.
#include <functional>

#include "game/player/AppConstants.h"
#include "tests/player/World.h"

using namespace pf;

namespace {

int g_interacts = 0;

class UseTarget : public Interactable {
  public:
    void OnFocus() override {}
    void OnBlur() override {}
    void OnInteract() override { ++g_interacts; }
};
PF_REGISTER(UseTarget, [](ClassBuilder<UseTarget>& c) { Interactable::describeInteractable(c); });

// A controller with every key moved off its default and every tunable off its default.
void retune(FirstPersonController& f) {
    f.runKey = Key::RightShift;
    f.jumpKey = Key::J;
    f.crouchKey = Key::C;
    f.interactKey = Key::F;
    f.walkSpeed = 2.5f;
    f.runSpeed = 7.5f;
    f.crouchSpeed = 0.75f;
    f.jumpForce = 5;
    f.gravity = 12;
    f.timeToCrouch = 0.5f;
    f.interactionLayer = LayerMask::all();
}

enum class Measure { Forward, Vertical, CrouchUnderWay, Interacts };

struct Case {
    const char* name;
    std::vector<Key> held;  // down from the first frame on
    bool grounded;
    int frames;
    Measure measure;
    float want;
};

float measure(const Rig& rig, Measure m) {
    switch (m) {
        case Measure::Forward:
            return rig.fpc->currentInput.x;
        case Measure::Vertical:
            return rig.fpc->moveDirection.y;
        case Measure::CrouchUnderWay:
            return rig.fpc->duringCrouchAnimation ? 1.f : 0.f;
        case Measure::Interacts:
            return float(g_interacts);
    }
    return -1;
}

}  // namespace

TEST(Tunables, KeysSpeedsJumpAndGravityComeFromTheScene) {
    const Case cases[] = {
        {"walks at walkSpeed", {Key::W}, true, 40, Measure::Forward, 2.5f},
        {"runs at runSpeed on runKey", {Key::W, Key::RightShift}, true, 40, Measure::Forward, 7.5f},
        {"the default run key only walks",
         {Key::W, Key::LeftShift},
         true,
         40,
         Measure::Forward,
         2.5f},
        {"jumps with jumpForce on jumpKey", {Key::J}, true, 1, Measure::Vertical, 5},
        {"the default jump key does nothing", {Key::Space}, true, 1, Measure::Vertical, 0},
        // 30 frames of 1/60 s in the air at 12 units/s².
        {"falls by gravity", {}, false, 30, Measure::Vertical, -6},
        {"a jump then falls by gravity", {Key::J}, true, 1 + 30, Measure::Vertical, 5 - 6},
        {"crouches on crouchKey", {Key::C}, true, 2, Measure::CrouchUnderWay, 1},
        {"the default crouch key does nothing",
         {Key::LeftControl},
         true,
         2,
         Measure::CrouchUnderWay,
         0},
        // timeToCrouch 0.5 s: still under way after 0.4 s, where the default would have ended.
        {"a crouch lasts timeToCrouch", {Key::C}, true, 24, Measure::CrouchUnderWay, 1},
        {"uses on interactKey", {Key::F}, true, 2, Measure::Interacts, 1},
        {"the default use key does nothing", {Key::E}, true, 2, Measure::Interacts, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        g_interacts = 0;
        Rig rig = Rig::build(w);
        retune(*rig.fpc);
        GameObject* target = w.object("Target", {0, 0.8f, 1.2f});
        target->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        target->layer = AppConstants::InteractableLayerCode;
        w.add<Component>(target, "BoxCollider");
        w.add<UseTarget>(target, "UseTarget");
        w.frame();  // the probe focuses the target
        rig.mover->grounded = c.grounded;
        for (Key k : c.held) w.input->keyDown(k);
        w.frame();
        // A jump leaves the ground for the rest of the case.
        if (c.measure == Measure::Vertical) rig.mover->grounded = false;
        w.frame(c.frames - 1);
        EXPECT_NEAR(measure(rig, c.measure), c.want, 1e-4f);
    }
}
