// Pointer look with its half-screen rule and limits, the head bob, and the companion scripts
// that follow or turn views.
#include <cmath>

#include "game/player/CameraLookAround.h"
#include "game/player/TouchControll.h"
#include "game/player/flashLight.h"
#include "tests/player/World.h"

using namespace pf;

namespace {
// One unit of "Mouse X/Y" is 10 pixels of motion; at the default look speed a pixel turns the
// view a third of a degree (a 270-pixel drag, a quarter turn) at any frame rate.
constexpr float kDegPerUnit = 10.f / 3;
// A finger turns 240 degrees for a drag the screen's height (720 px in these tests).
constexpr float kFingerDegPerPixel = 240.f / 720;

// Yaw is 0 when facing +Z and grows towards +X. atan2 keeps the result between -180 and 180
// degrees, so a longer turn comes back wrapped.
float yawOf(const GameObject* o) {
    Vec3 f = o->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

// Each case gets a fresh world and the same one-unit drag. Only the hold, the pointer's x and the
// screen width differ, so they alone decide whether the view turns.
TEST(Look, TurnsOnlyWhileHeldOnTheRightHalf) {
    struct Case {
        const char* name;
        int width;
        bool held;
        float x;
        bool turns;
    };
    // The turn needs x strictly greater than half the width, with the half taken as a whole
    // number. At 1280 the column 640 stays still and 641 turns; at 1281 the half is 640, so 640.5
    // already turns.
    const Case cases[] = {
        {"not held", 1280, false, 1000, false},
        {"held on the left half", 1280, true, 300, false},
        {"held on the middle column", 1280, true, 640, false},
        {"held just right of the middle", 1280, true, 641, true},
        {"odd width rounds the middle down", 1281, true, 640.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        w.start();
        w.input->setScreenSize(c.width, 720);
        w.input->pointerMove({c.x, 300});
        if (c.held) w.input->pointerDown(0);
        // Position and press get a frame of their own, so the turn measured below comes from the
        // delta alone.
        w.frame();
        w.input->pointerDelta({10, 10});  // right and up: one unit on each axis
        w.frame();
        // Xpoint is recorded whenever the pointer is held, even on the left half where nothing
        // turns, and stays 0 without a hold. The delta adds motion without moving this position.
        EXPECT_FLOAT_EQ(rig.fpc->Xpoint, c.held ? c.x : 0);
        if (c.turns) {
            EXPECT_NEAR(rig.fpc->rotationX, -kDegPerUnit, 1e-4f);  // up
            EXPECT_NEAR(yawOf(rig.player), kDegPerUnit, 1e-3f);    // right
        } else {
            EXPECT_EQ(rig.fpc->rotationX, 0);
            EXPECT_NEAR(yawOf(rig.player), 0, 1e-5f);
        }
    }
}

// A third of a degree a pixel at the default look speed, dragged with the button held or moved
// with the mouse captured, however long the frames take: a slow frame does not make a small
// drag swing the view.
TEST(Look, APixelTurnsAsFarAtAnyFrameRateDraggedOrCaptured) {
    struct Case {
        const char* name;
        float dt;
        bool captured;
    };
    const Case cases[] = {
        {"dragged at 60 frames a second", 1.f / 60, false},
        {"dragged at 13 frames a second", 1.f / 13, false},
        {"dragged at 144 frames a second", 1.f / 144, false},
        {"captured at 60 frames a second", 1.f / 60, true},
        {"captured at 13 frames a second", 1.f / 13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(c.dt);
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        w.start();
        w.input->pointerMove({1000, 300});
        if (c.captured)
            w.input->setMouseCaptured(true);
        else
            w.input->pointerDown(0);
        w.frame();
        w.input->pointerMove({1003, 309});  // 3 px right, 9 px up
        w.frame();
        EXPECT_NEAR(yawOf(rig.player), 1, 1e-3f);
        EXPECT_NEAR(rig.fpc->rotationX, -3, 1e-3f);
        w.input->setMouseCaptured(false);
    }
}

TEST(Look, A270PixelDragAcrossFramesIsAQuarterTurn) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    w.input->setScreenSize(1280, 720);
    w.input->pointerMove({700, 300});
    w.input->pointerDown(0);
    w.frame();
    for (int x = 710; x <= 970; x += 10) {  // 10 px a frame for 27 frames
        w.input->pointerMove({float(x), 300});
        w.frame();
    }
    EXPECT_NEAR(yawOf(rig.player), 90, 0.01f);
    EXPECT_NEAR(rig.fpc->rotationX, 0, 1e-4f) << "a level drag does not tilt the view";
}

TEST(Look, TheWayThePointerCameBeforeThePressTurnsNothing) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    w.input->pointerMove({700, 300});
    w.frame();
    // Between two frames the pointer comes back into the window far off and is pressed there.
    w.input->pointerMove({1200, 650});
    w.input->pointerDown(0);
    w.frame();
    EXPECT_EQ(rig.fpc->rotationX, 0);
    EXPECT_NEAR(yawOf(rig.player), 0, 1e-5f);
    // From the press on, the drag turns.
    w.input->pointerMove({1203, 650});
    w.frame();
    EXPECT_NEAR(yawOf(rig.player), 1, 1e-3f);
}

TEST(Look, FingerDraggedOnTheRightHalfTurnsTheView) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    w.input->setScreenSize(1280, 720);
    w.input->touchDown(0, {1000, 300});
    w.frame();
    w.input->touchMove(0, {1020, 300});
    w.frame();
    EXPECT_NEAR(yawOf(rig.player), 20 * kFingerDegPerPixel, 1e-3f);
    // A second finger on the left half (the stick's side) does not stop the look.
    w.input->touchDown(1, {100, 100});
    w.input->touchMove(0, {1030, 300});
    w.frame();
    EXPECT_NEAR(yawOf(rig.player), 30 * kFingerDegPerPixel, 1e-3f);
    // A drag that starts on the left half never turns the view.
    w.input->touchUp(0);
    w.input->touchUp(1);
    w.frame(2);
    w.input->touchDown(0, {200, 300});
    w.frame();
    w.input->touchMove(0, {260, 300});
    w.frame();
    EXPECT_NEAR(yawOf(rig.player), 30 * kFingerDegPerPixel, 1e-3f);
}

TEST(Look, PitchStopsAtTheLimitsYawDoesNot) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    w.input->pointerMove({1000, 300});
    w.input->pointerDown(0);
    for (int i = 0; i < 40; ++i) {
        w.input->pointerDelta({30, 30});  // 3 units: 10 degrees per frame each way
        w.frame();
    }
    EXPECT_FLOAT_EQ(rig.fpc->rotationX, -80);
    Quat want = EulerToQuat({-80, 0, 0});
    EXPECT_NEAR(glm::dot(rig.holder->transform().localRotation(), want), 1, 1e-5f);
    // 40 frames of 10 degrees: more than a full turn.
    EXPECT_NEAR(yawOf(rig.player), 400 - 360, 1e-2f);
    for (int i = 0; i < 40; ++i) {
        w.input->pointerDelta({0, -30});
        w.frame();
    }
    EXPECT_FLOAT_EQ(rig.fpc->rotationX, 80);
    // The view holder pitches down; the player object stays level.
    EXPECT_LT(rig.holder->transform().forward().y, -0.9f);
    EXPECT_NEAR(rig.player->transform().forward().y, 0, 1e-5f);
}

// The limits are positive sizes: the upper one bounds negative pitch (up), the lower one positive
// pitch (down). Unequal values show up a swap of the two.
TEST(Look, CustomLimitsAndSensitivity) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.fpc->upperLookLimit = 30;
    rig.fpc->lowerLookLimit = 10;
    // Twice the horizontal speed behind kDegPerUnit, so one unit now gives two units' worth of
    // yaw.
    rig.fpc->lookSpeedX = 4;
    w.start();
    w.input->pointerMove({1000, 300});
    w.input->pointerDown(0);
    w.input->pointerDelta({10, 0});
    w.frame();
    EXPECT_NEAR(yawOf(rig.player), 2 * kDegPerUnit, 1e-3f);
    // Delta and frame are joined by a comma so that both belong to the loop body. Each frame turns
    // 10 degrees, so 3 frames reach -30, and 4 frames of the loop below go from there to 10.
    for (int i = 0; i < 20; ++i) w.input->pointerDelta({0, 30}), w.frame();
    EXPECT_FLOAT_EQ(rig.fpc->rotationX, -30);
    for (int i = 0; i < 20; ++i) w.input->pointerDelta({0, -30}), w.frame();
    EXPECT_FLOAT_EQ(rig.fpc->rotationX, 10);
}

// The multiplier scales pitch and yaw alike. At 0 the view keeps the direction it had and does not
// return to the centre.
TEST(Look, CamSpeedMultiplierScalesAndFreezes) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    w.input->pointerMove({1000, 300});
    w.input->pointerDown(0);
    // Starts from a pitch of 10 degrees up, so that a freeze which reset the view to level would
    // be noticed.
    w.input->pointerDelta({0, 30});
    w.frame();
    float pitch = rig.fpc->rotationX;
    FirstPersonController::CamSpeedM = 0.5f;
    w.input->pointerDelta({10, 10});
    w.frame();
    EXPECT_NEAR(rig.fpc->rotationX, pitch - kDegPerUnit / 2, 1e-4f);
    EXPECT_NEAR(yawOf(rig.player), kDegPerUnit / 2, 1e-3f);
    pitch = rig.fpc->rotationX;
    FirstPersonController::CamSpeedM = 0;
    // At full speed these ten frames of 5 units would turn the view by about 167 degrees.
    for (int i = 0; i < 10; ++i) w.input->pointerDelta({50, 50}), w.frame();
    EXPECT_FLOAT_EQ(rig.fpc->rotationX, pitch);
    EXPECT_NEAR(yawOf(rig.player), kDegPerUnit / 2, 1e-3f);
    // Walking is untouched by the look multiplier.
    w.input->keyDown(Key::W);
    w.frame(40);
    EXPECT_NEAR(rig.fpc->currentInput.x, 3, 1e-4f);
}

// The view counts as frozen when the look multiplier is 0 or the player cannot move. A small
// multiplier such as 0.25 is not a freeze.
TEST(Look, AHeldViewIsReportedForTheDesktopsCapturedMouse) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    struct Step {
        const char* name;
        float camSpeed;
        bool canMove;
        bool frozen;
    };
    // The steps share one world and run in order, so each free step after a frozen one also proves
    // that the flag is cleared again.
    const Step steps[] = {
        {"free", 1, true, false},
        {"look held by a talk", 0, true, true},
        {"look back", 1, true, false},
        {"player stopped by a cutscene", 1, false, true},
        {"slow look still turns", 0.25f, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        FirstPersonController::CamSpeedM = s.camSpeed;
        rig.fpc->CanMove = s.canMove;
        // The flag is brought up to date during a frame, so it is read only after one has run.
        w.frame();
        EXPECT_EQ(w.input->lookFrozen(), s.frozen);
    }
}

// The turn is scaled by the frame's time step, which is 0 while paused, so even a held drag of 3
// units adds nothing.
TEST(Look, PausedViewDoesNotTurn) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    Time::setTimeScale(0);
    w.input->pointerMove({1000, 300});
    w.input->pointerDown(0);
    w.input->pointerDelta({30, 30});
    w.frame(2);
    EXPECT_EQ(rig.fpc->rotationX, 0);
    // The time scale is global and outlives this world, so it is put back for the tests that
    // follow.
    Time::setTimeScale(1);
}

TEST(HeadBob, RateAndHeightByGait) {
    // Bob phase and view height after 1, 6 and 12 frames of 1/60 s; the view rests at 0.8.
    struct Sample {
        float phase, height;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool crouched;
        Sample at1, at6, at12;
    };
    // walking: 14 rad/s, 0.05 high; running: 18 rad/s, 0.1; crouched: 8 rad/s, 0.025.
    const Sample walk1{0.233333f, 0.811561f}, walk6{1.4f, 0.849272f}, walk12{2.8f, 0.816749f};
    const Sample crouch1{0.133333f, 0.803323f}, crouch6{0.8f, 0.817934f}, crouch12{1.6f, 0.824989f};
    const Case cases[] = {
        {"walking", {Key::W}, false, walk1, walk6, walk12},
        {"running",
         {Key::W, Key::LeftShift},
         false,
         {0.3f, 0.829552f},
         {1.8f, 0.897385f},
         {3.6f, 0.755748f}},
        {"crouched", {Key::W}, true, crouch1, crouch6, crouch12},
        {"run key while crouched", {Key::D, Key::LeftShift}, true, crouch1, crouch6, crouch12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        rig.holder->transform().setLocalPosition({0.1f, 0.8f, -0.2f});
        w.start();
        rig.fpc->isCrouching = c.crouched;
        for (Key k : c.keys) w.input->keyDown(k);
        w.frame(40);
        rig.fpc->bobTimer = 0;
        for (int n = 1; n <= 12; ++n) {
            w.frame();
            const Sample* want = n == 1 ? &c.at1 : n == 6 ? &c.at6 : n == 12 ? &c.at12 : nullptr;
            Vec3 p = rig.holder->transform().localPosition();
            if (want) {
                EXPECT_NEAR(rig.fpc->bobTimer, want->phase, 1e-4f) << n;
                EXPECT_NEAR(p.y, want->height, 1e-5f) << n;
            }
            EXPECT_FLOAT_EQ(p.x, 0.1f);
            EXPECT_FLOAT_EQ(p.z, -0.2f);
        }
    }
}

TEST(HeadBob, FollowsActualMotionOnly) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.input->keyDown(Key::W);
    w.frame(40);
    float before = rig.fpc->bobTimer;
    EXPECT_GT(before, 0);
    // Frozen: the keys are held but the player does not move, so the view does not bob.
    FirstPersonController::SpeedM = 0;
    float y = rig.holder->transform().localPosition().y;
    w.frame(10);
    EXPECT_EQ(rig.fpc->bobTimer, before);
    EXPECT_EQ(rig.holder->transform().localPosition().y, y);
    EXPECT_NE(y, 0.8f) << "stopping mid-stride leaves the view off its rest height";
    // In the air neither.
    FirstPersonController::SpeedM = 1;
    rig.mover->grounded = false;
    w.frame(10);
    EXPECT_EQ(rig.fpc->bobTimer, before);
    // Switched off neither.
    rig.mover->grounded = true;
    rig.fpc->canUseHeadBob = false;
    w.frame(10);
    EXPECT_EQ(rig.fpc->bobTimer, before);
}

// The stick sets the speed without the keyboard's easing, so one frame is enough to cross the
// threshold. The bob then runs at the full walking rate, however slow the walk.
TEST(HeadBob, SlowStartStillBobsAboveTheThreshold) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.fpc->mobileController = true;
    w.start();
    rig.stick->value = {0, 0.03f};  // 0.09 units per second: below the 0.1 threshold
    w.frame(5);
    EXPECT_EQ(rig.fpc->bobTimer, 0);
    rig.stick->value = {0, 0.04f};  // 0.12
    w.frame();
    EXPECT_NEAR(rig.fpc->bobTimer, 14 * kDt, 1e-5f);
}

TEST(flashLight, KeepsAWorldOffsetAndCatchesUpWithTheView) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    GameObject* torch = w.object("Torch", {0.3f, 0.6f, 0.2f});
    auto* light = w.add<flashLight>(torch, "flashLight");
    light->goFollow = rig.holder;
    light->speed = 6;  // 0.1 of the way per frame
    w.frame();
    EXPECT_NEAR(glm::length(light->vectorOffser - Vec3(0.3f, -0.2f, 0.2f)), 0, 1e-5f);
    w.input->pointerMove({1000, 300});
    w.input->pointerDown(0);
    Quat before = torch->transform().rotation();
    w.input->pointerDelta({90, 0});  // 9 units: 30 degrees of yaw this frame
    w.frame();
    Quat view = rig.holder->transform().rotation();
    Quat want = Slerp(before, view, 0.1f);
    EXPECT_NEAR(std::abs(glm::dot(torch->transform().rotation(), want)), 1, 1e-5f);
    // The offset does not turn with the view.
    Vec3 p = torch->transform().position();
    EXPECT_NEAR(glm::length(p - (rig.holder->transform().position() + Vec3(0.3f, -0.2f, 0.2f))), 0,
                1e-5f);
    // Fast enough to cover the gap in one frame: it snaps, in the same frame as the turn.
    light->speed = 60;
    w.input->pointerDelta({90, 30});
    w.frame();
    EXPECT_NEAR(
        std::abs(glm::dot(torch->transform().rotation(), rig.holder->transform().rotation())), 1,
        1e-6f);
    // Paused: the beam stops catching up.
    light->speed = 6;
    w.input->pointerUp(0);
    rig.holder->transform().setLocalRotation(EulerToQuat({0, 0, 0}));
    Time::setTimeScale(0);
    Quat held = torch->transform().rotation();
    w.frame(3);
    EXPECT_NEAR(std::abs(glm::dot(torch->transform().rotation(), held)), 1, 1e-6f);
    Time::setTimeScale(1);
}

TEST(CameraLookAround, TurnsWithoutAButtonAndIgnoresTheFreeze) {
    World w;
    GameObject* base = w.object("Base");
    GameObject* cam = w.object("Cam", {0, 1, 0}, base);
    auto* look = w.add<CameraLookAround>(base, "CameraLookAround");
    look->playerCamera = cam;
    w.start();
    FirstPersonController::CamSpeedM = 0;
    w.input->pointerMove({100, 100});
    w.frame();
    w.input->pointerDelta({10, -10});
    w.frame();
    EXPECT_NEAR(look->rotationX, kDegPerUnit, 1e-4f);
    EXPECT_NEAR(yawOf(base), kDegPerUnit, 1e-3f);
    for (int i = 0; i < 30; ++i) w.input->pointerDelta({0, -100}), w.frame();
    EXPECT_FLOAT_EQ(look->rotationX, 90);
    for (int i = 0; i < 30; ++i) w.input->pointerDelta({0, 100}), w.frame();
    EXPECT_FLOAT_EQ(look->rotationX, -90);
    // Straight up: a quarter turn about the view's own x axis.
    EXPECT_NEAR(glm::dot(cam->transform().localRotation(), Quat(0.707107f, -0.707107f, 0, 0)), 1,
                1e-5f);
}

// Each frame with the pointer held logs its position once, with a second line when x lies in the
// right half.
TEST(TouchControll, LogsThePointerAndTheLookHalf) {
    World w;
    auto* touch = w.add<TouchControll>(w.object("Diag"), "TouchControll");
    w.start();
    w.input->pointerMove({700, 100});
    w.frame();
    EXPECT_EQ(w.count("(700.0, 100.0, 0.0)"), 0);
    w.input->pointerDown(0);
    w.frame();
    EXPECT_FLOAT_EQ(touch->xpos, 700);
    EXPECT_EQ(w.count("(700.0, 100.0, 0.0)"), 1);
    EXPECT_EQ(w.count("Yeah Yeah !"), 1);
    w.input->pointerMove({640, 50});
    w.frame();
    EXPECT_EQ(w.count("(640.0, 50.0, 0.0)"), 1);
    // The count stays at 1 because 640 is the middle column and does not belong to the look half.
    EXPECT_EQ(w.count("Yeah Yeah !"), 1);
    w.input->pointerUp(0);
    w.frame(2);
    // Letting go does not clear xpos; it keeps the last held value.
    EXPECT_FLOAT_EQ(touch->xpos, 640);
}
