// Jump, gravity and the timed crouch with its guards.
#include <algorithm>

#include "tests/player/World.h"

using namespace pf;

namespace {
// Points at a World on the running test's stack, so a test has to set it before its first press.
World* g_world = nullptr;
// Exactly one frame runs with the key down. The release is only seen by the next frame, so checks
// right after a press look at the frame of the press itself.
void press(Key k) {
    g_world->input->keyDown(k);
    g_world->frame();
    g_world->input->keyUp(k);
}
}  // namespace

TEST(Jump, OnlyFromTheGroundAndEvenWhenFrozen) {
    struct Case {
        const char* name;
        bool grounded;
        float speedM;
        bool jumps;
    };
    const Case cases[] = {
        {"on the ground", true, 1, true},
        {"in the air", false, 1, false},
        {"frozen in a conversation", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        g_world = &w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        w.start();
        rig.mover->grounded = c.grounded;
        FirstPersonController::SpeedM = c.speedM;
        rig.fpc->moveDirection.y = -2;
        press(Key::Space);
        // Gravity acts only off the ground, after the jump step: a frame in the air adds half
        // a metre a second downwards.
        float want = c.jumps ? 8.f : -2.5f;
        EXPECT_NEAR(rig.fpc->moveDirection.y, want, 1e-4f);
        EXPECT_NEAR(rig.mover->moves.back().y, want * kDt, 1e-5f);
        EXPECT_EQ(rig.jump->plays, c.jumps ? 1 : 0);
    }
}

TEST(Jump, SwitchedOffIgnoresTheKey) {
    World w;
    g_world = &w;
    Rig rig = Rig::build(w);
    rig.fpc->canJump = false;
    rig.fpc->canInteract = false;
    press(Key::Space);
    // The fake mover is grounded by default, so gravity adds nothing either and the speed stays
    // exactly 0.
    EXPECT_EQ(rig.fpc->moveDirection.y, 0);
}

TEST(Gravity, FallsWhileAirborneAndKeepsTheSpeedOnLanding) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    rig.mover->grounded = false;
    w.frame(30);
    EXPECT_NEAR(rig.fpc->moveDirection.y, -15, 1e-3f);  // half a second in the air: 15 m/s down
    // Landing does not clear the downward speed: the mover keeps pressing into the ground.
    rig.mover->grounded = true;
    w.frame(10);
    EXPECT_NEAR(rig.fpc->moveDirection.y, -15, 1e-3f);
    EXPECT_NEAR(rig.mover->moves.back().y, -15 * kDt, 1e-4f);
    // Off the next ledge the fall starts from what is left over.
    rig.mover->grounded = false;
    w.frame();
    EXPECT_NEAR(rig.fpc->moveDirection.y, -15.5f, 1e-3f);
}

// The real capsule over a floor whose top is at y = 0; it stands a skin's width above it.
struct Floored {
    World w;
    Rig rig;
    explicit Floored(float feet) {
        GameObject* floor = w.object("Floor", {0, -0.5f, 0});
        floor->transform().setLocalScale({40, 1, 40});
        w.add<Collider>(floor, "BoxCollider");
        rig = Rig::build(w, {0, feet + 1, 0}, true);  // the capsule is 2 high about its centre
        rig.fpc->canInteract = false;
        w.start();
    }
    float feet() const { return rig.player->transform().position().y - 1; }
    // Frames until the capsule stands on something again, and the highest its feet rose above
    // `from` meanwhile.
    int framesToLand(float from, float& peak) {
        int frames = 0;
        peak = 0;
        do {
            w.frame();
            ++frames;
            peak = std::max(peak, feet() - from);
        } while (!rig.capsule->isGrounded() && frames < 120);
        return frames;
    }
};

TEST(Gravity, AStandingJumpClearsAMetreAndIsDownInJustOverHalfASecond) {
    Floored f(0.05f);
    f.w.frame(30);
    ASSERT_TRUE(f.rig.capsule->isGrounded());
    const float ground = f.feet();
    f.w.input->keyDown(Key::Space);
    f.w.frame();
    f.w.input->keyUp(Key::Space);
    float peak = 0;
    int frames = 1 + f.framesToLand(ground, peak);
    EXPECT_GT(peak, 1.0f) << "clears a one-metre crate";
    EXPECT_LT(peak, 1.2f);
    EXPECT_GE(frames, 31) << "frames off the ground";
    EXPECT_LE(frames, 35) << "frames off the ground";
    EXPECT_NEAR(f.feet(), ground, 0.05f) << "back on the floor";
}

TEST(Gravity, AThreeMetreDropLandsInUnderHalfASecond) {
    Floored f(3);
    float peak = 0;
    int frames = f.framesToLand(f.feet(), peak);
    EXPECT_NEAR(f.feet(), 0, 0.1f);
    EXPECT_EQ(peak, 0) << "straight down";
    EXPECT_GE(frames, 24) << "a fall, not a teleport";
    EXPECT_LE(frames, 28) << "under half a second";
}

TEST(Gravity, StillFallsWhenFrozen) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    FirstPersonController::SpeedM = 0;
    rig.mover->grounded = false;
    w.frame(6);
    EXPECT_NEAR(rig.fpc->moveDirection.y, -3, 1e-4f);  // a tenth of a second: 3 m/s down
}

TEST(Crouch, ChangesHeightAndCentreOverTheCrouchTime) {
    World w;
    g_world = &w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    press(Key::LeftControl);
    // The first step runs in the key's frame at t = 0.
    EXPECT_TRUE(rig.fpc->duringCrouchAnimation);
    EXPECT_FALSE(rig.fpc->isCrouching);
    EXPECT_FLOAT_EQ(rig.mover->h, 2);
    // Frame k resumes at t = k dt / 0.25.
    w.frame(6);
    float t = 6 * kDt / 0.25f;
    // At 6 frames t is 0.1 / 0.25 = 0.4, so the height is 2 - 1.5 * 0.4 = 1.4 and the centre 0.2.
    EXPECT_NEAR(rig.mover->h, 2 + (0.5f - 2) * t, 1e-4f);
    EXPECT_NEAR(rig.mover->c.y, 0.5f * t, 1e-4f);
    EXPECT_FALSE(rig.fpc->isCrouching) << "crouched only at the end";
    // A second press during the transition is ignored.
    press(Key::LeftControl);
    // The whole change takes 15 frames, so 20 more are enough to finish it whatever the rounding.
    w.frame(20);
    EXPECT_FALSE(rig.fpc->duringCrouchAnimation);
    EXPECT_TRUE(rig.fpc->isCrouching);
    EXPECT_FLOAT_EQ(rig.mover->h, 0.5f);
    // Compared exactly: the transition has to end on the target itself, not just close to it.
    EXPECT_EQ(rig.mover->c, Vec3(0, 0.5f, 0));
    // And back up to the standing shape.
    press(Key::LeftControl);
    w.frame(20);
    EXPECT_FALSE(rig.fpc->isCrouching);
    EXPECT_FLOAT_EQ(rig.mover->h, 2);
    EXPECT_EQ(rig.mover->c, Vec3(0));
}

TEST(Crouch, SpeedChangesOnlyWhenTheTransitionEnds) {
    World w;
    g_world = &w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.input->keyDown(Key::W);
    // Gives the held key time to bring the input up to full walking speed before the crouch.
    w.frame(40);
    press(Key::LeftControl);
    // With the frame inside press this makes 6 of the 15 transition frames; the next 20 carry it
    // past the end, where 3 drops to 1.5.
    w.frame(5);
    EXPECT_NEAR(rig.fpc->currentInput.x, 3, 1e-4f);  // still standing speed
    w.frame(20);
    EXPECT_NEAR(rig.fpc->currentInput.x, 1.5f, 1e-4f);
}

TEST(Crouch, InTheAirOrSwitchedOffDoesNothing) {
    struct Case {
        const char* name;
        bool grounded, canCrouch;
    };
    const Case cases[] = {{"in the air", false, true}, {"switched off", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        g_world = &w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        rig.fpc->canCrouch = c.canCrouch;
        w.start();
        rig.mover->grounded = c.grounded;
        press(Key::LeftControl);
        // Twice the length of a crouch, so one started by mistake would have finished and shown in
        // the checks.
        w.frame(30);
        EXPECT_FALSE(rig.fpc->duringCrouchAnimation);
        EXPECT_FALSE(rig.fpc->isCrouching);
        EXPECT_FLOAT_EQ(rig.mover->h, 2);
    }
}

TEST(Crouch, WorksWhenFrozenAndStandsStillWhilePaused) {
    World w;
    g_world = &w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    FirstPersonController::SpeedM = 0;
    press(Key::LeftControl);
    w.frame(3);
    EXPECT_LT(rig.mover->h, 2);
    Time::setTimeScale(0);
    w.frame();  // applies the time already counted before the pause
    // Sampled after the first paused frame, since that one may still move the height; from here on
    // it must not change.
    float h = rig.mover->h;
    w.frame(60);
    EXPECT_FLOAT_EQ(rig.mover->h, h);
    // The pause holds the transition midway rather than cancelling it, so it can finish once time
    // runs again.
    EXPECT_TRUE(rig.fpc->duringCrouchAnimation);
    Time::setTimeScale(1);
    w.frame(30);
    EXPECT_TRUE(rig.fpc->isCrouching);
}

TEST(Crouch, StandingUpIsRefusedUnderACeiling) {
    // The camera sits 0.8 above the player; crouched (0.5 high), the ray reaches 0.25 higher.
    struct Case {
        const char* name;
        float slabY;  // centre of a 0.1 thick slab; 0 for none
        bool trigger;
        bool standsUp;
    };
    const Case cases[] = {
        {"slab within reach", 1.0f, false, false},
        {"slab just beyond reach", 1.2f, false, true},
        {"a trigger volume is no ceiling", 1.0f, true, true},
        {"open sky", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        g_world = &w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        GameObject* slab = nullptr;
        if (c.slabY > 0) {
            slab = w.object("Ceiling", {0, c.slabY, 0});
            slab->transform().setLocalScale({4, 0.1f, 4});
            w.add<Collider>(slab, "BoxCollider")->setTrigger(c.trigger);
        }
        w.start();
        rig.fpc->isCrouching = true;
        rig.mover->h = 0.5f;
        press(Key::LeftControl);
        w.frame(30);
        EXPECT_EQ(rig.fpc->isCrouching, !c.standsUp);
        EXPECT_FALSE(rig.fpc->duringCrouchAnimation);
        EXPECT_FLOAT_EQ(rig.mover->h, c.standsUp ? 2 : 0.5f);
        if (c.standsUp) continue;
        // Out from under it the player stands.
        slab->SetActive(false);
        press(Key::LeftControl);
        w.frame(30);
        EXPECT_FALSE(rig.fpc->isCrouching);
        EXPECT_FLOAT_EQ(rig.mover->h, 2);
    }
}
