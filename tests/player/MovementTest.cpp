// Walking, running and crouched speeds, input sources, the joystick rule and footsteps.
#include "game/player/TouchRun.h"
#include "platform/ui.h"
#include "tests/player/World.h"

using namespace pf;

namespace {

// Long enough for the eased keyboard axes to reach full deflection.
constexpr int kSettle = 40;

struct SpeedCase {
    const char* name;
    std::vector<Key> keys;
    float speedM = 1;
    bool crouched = false;
    bool canRun = true;
    bool mobile = false;
    Vec2 stick{0};  // x = horizontal, y = vertical
    Vec2 want;      // currentInput: x forward, y right
    bool stickShown = true;
};

}  // namespace

TEST(Movement, SpeedsByGaitAndSource) {
    const SpeedCase cases[] = {
        {"walk forward", {Key::W}, 1, false, true, false, {}, {3, 0}},
        {"walk back and left", {Key::S, Key::A}, 1, false, true, false, {}, {-3, -3}},
        {"arrows walk too", {Key::UpArrow}, 1, false, true, false, {}, {3, 0}},
        {"run", {Key::W, Key::LeftShift}, 1, false, true, false, {}, {6, 0}},
        {"run key ignored when running is off",
         {Key::W, Key::LeftShift},
         1,
         false,
         false,
         false,
         {},
         {3, 0}},
        {"crouched", {Key::W}, 1, true, true, false, {}, {1.5f, 0}},
        {"run key while crouched", {Key::W, Key::LeftShift}, 1, true, true, false, {}, {1.5f, 0}},
        {"diagonal is sqrt 2 x walk speed", {Key::W, Key::D}, 1, false, true, false, {}, {3, 3}},
        {"half speed on keys hides the stick",
         {Key::W},
         0.5f,
         false,
         true,
         false,
         {},
         {1.5f, 0},
         false},
        {"frozen", {Key::W, Key::D}, 0, false, true, false, {}, {0, 0}, false},
        {"stick instead of keys", {Key::S}, 1, false, true, true, {0.5f, 1}, {3, 1.5f}},
        {"stick while running", {Key::LeftShift}, 1, false, true, true, {-1, 0}, {0, -6}},
        {"any freeze resets the stick", {}, 0.5f, false, true, true, {0, 1}, {0, 0}, false},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->mobileController = c.mobile;
        rig.fpc->canRun = c.canRun;
        rig.fpc->canInteract = false;
        w.start();
        rig.fpc->isCrouching = c.crouched;
        FirstPersonController::SpeedM = c.speedM;
        for (Key k : c.keys) w.input->keyDown(k);
        for (int i = 0; i < kSettle; ++i) {
            rig.stick->value = c.stick;
            w.frame();
        }
        EXPECT_NEAR(rig.fpc->currentInput.x, c.want.x, 1e-4f);
        EXPECT_NEAR(rig.fpc->currentInput.y, c.want.y, 1e-4f);
        // Facing +Z: forward speed goes to z, rightward speed to x.
        EXPECT_NEAR(rig.fpc->moveDirection.z, c.want.x, 1e-4f);
        EXPECT_NEAR(rig.fpc->moveDirection.x, c.want.y, 1e-4f);
        ASSERT_FALSE(rig.mover->moves.empty());
        EXPECT_NEAR(rig.mover->moves.back().z, c.want.x * kDt, 1e-5f);
        EXPECT_NEAR(rig.mover->moves.back().x, c.want.y * kDt, 1e-5f);
        EXPECT_EQ(rig.stickObj->activeSelf(), c.stickShown);
        if (!c.stickShown) {
            EXPECT_GT(rig.stick->resets, 0);
        }
    }
}

TEST(Movement, InputFollowsThePlayersFacing) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.player->transform().setEulerAngles({0, 90, 0});  // facing +X
    w.start();
    w.input->keyDown(Key::W);
    w.input->keyDown(Key::D);
    w.frame(kSettle);
    EXPECT_NEAR(rig.fpc->moveDirection.x, 3, 1e-4f);
    EXPECT_NEAR(rig.fpc->moveDirection.z, -3, 1e-4f);  // right of +X is -Z
}

TEST(Movement, StickIsShownAtFullSpeedEvenWithoutMobileControls) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.stickObj->SetActive(false);
    w.frame();
    EXPECT_TRUE(rig.stickObj->activeSelf());
    FirstPersonController::SpeedM = 0;
    w.frame();
    EXPECT_FALSE(rig.stickObj->activeSelf());
    FirstPersonController::SpeedM = 1;
    w.frame();
    EXPECT_TRUE(rig.stickObj->activeSelf());
}

TEST(Movement, CannotMoveStopsEverythingButHidesTheStick) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.start();
    rig.fpc->CanMove = false;
    rig.mover->grounded = false;
    w.input->keyDown(Key::W);
    w.frame(kSettle);
    EXPECT_TRUE(rig.mover->moves.empty());  // not even gravity
    EXPECT_EQ(rig.fpc->moveDirection, Vec3(0));
    EXPECT_FALSE(rig.stickObj->activeSelf());
    EXPECT_GT(rig.stick->resets, 0);
}

namespace {
struct GaitCase {
    const char* name;
    std::vector<Key> keys;
    bool crouched;
    int playing;  // 0 walk, 1 run, 2 crouch
};
}  // namespace

TEST(Footsteps, OneSoundPerGaitAndSilenceWhenStill) {
    const GaitCase cases[] = {
        {"walking", {Key::W}, false, 0},
        {"running", {Key::W, Key::LeftShift}, false, 1},
        {"crouched", {Key::W}, true, 2},
        {"run key while crouched", {Key::W, Key::LeftShift}, true, 2},
    };
    for (const GaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = Rig::build(w);
        rig.fpc->canInteract = false;
        w.start();
        rig.fpc->isCrouching = c.crouched;
        // Every sound starts out playing: the gait's rule must stop the other two.
        rig.walk->playing = rig.run->playing = rig.crouch->playing = true;
        for (Key k : c.keys) w.input->keyDown(k);
        w.frame();
        FakeAudio* sounds[] = {rig.walk, rig.run, rig.crouch};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sounds[i]->playing, i == c.playing) << i;
        w.frame(kSettle);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sounds[i]->playing, i == c.playing) << i;
        EXPECT_EQ(sounds[c.playing]->plays, 0) << "was already playing, not restarted";

        // Let go of the movement key (the gait stays): the keyboard axis eases back, and the
        // frame the input drops under 0.01 is silent.
        w.input->keyUp(Key::W);
        int frames = 0;
        while (glm::length(rig.fpc->currentInput) >= 0.01f && frames++ < 100) {
            EXPECT_TRUE(sounds[c.playing]->playing);
            w.frame();
        }
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(sounds[i]->playing) << i;
        EXPECT_FALSE(rig.jump->playing);
    }
}

TEST(Footsteps, StartAgainAndSwitchWithTheGait) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    w.input->keyDown(Key::W);
    w.frame(2);
    EXPECT_TRUE(rig.walk->playing);
    EXPECT_EQ(rig.walk->plays, 1);
    w.input->keyDown(Key::LeftShift);
    w.frame();
    EXPECT_FALSE(rig.walk->playing);
    EXPECT_TRUE(rig.run->playing);
    w.input->keyUp(Key::LeftShift);
    w.frame();
    EXPECT_TRUE(rig.walk->playing);
    EXPECT_EQ(rig.walk->plays, 2);
    EXPECT_FALSE(rig.run->playing);
    // A freeze stops the feet at once.
    FirstPersonController::SpeedM = 0;
    w.frame();
    EXPECT_FALSE(rig.walk->playing);
}

TEST(Footsteps, TinyStickDeflectionPlaysNothing) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.fpc->mobileController = true;
    w.start();
    for (int i = 0; i < 5; ++i) {
        rig.stick->value = {0, 0.003f};  // 3 x 0.003 = 0.009 units per second
        w.frame();
    }
    EXPECT_EQ(rig.walk->plays + rig.run->plays + rig.crouch->plays, 0);
    rig.stick->value = {0, 0.01f};
    w.frame();
    EXPECT_EQ(rig.walk->plays, 1);
}

TEST(Footsteps, WorkWithoutAnySoundSet) {
    World w;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.fpc->walkAudioSource = rig.fpc->runAudioSource = nullptr;
    rig.fpc->crouchAudioSource = rig.fpc->jumpAudioSource = nullptr;
    w.input->keyDown(Key::W);
    w.input->keyDown(Key::Space);
    w.frame(kSettle);
    EXPECT_GT(rig.fpc->moveDirection.z, 2.9f);
}

namespace {
// A 300 px on-screen stick in the lower left of a canvas, with its knob, given to the rig.
struct OnScreenStick {
    GameObject* base;
    RectTransform* baseRect;
    Joystick* stick;
    RectTransform* knobRect;
};

OnScreenStick AddOnScreenStick(World& w, Rig& rig) {
    GameObject* canvas = w.object("Canvas");
    w.add<Canvas>(canvas, "Canvas");
    GameObject* base = w.object("StickBase", {0, 0, 0}, canvas);
    auto* baseRect = w.add<RectTransform>(base, "RectTransform");
    baseRect->anchorMin = baseRect->anchorMax = {0, 0};
    baseRect->anchoredPosition = {260, 260};
    baseRect->sizeDelta = {300, 300};
    w.add<Image>(base, "Image");
    auto* stick = w.add<Joystick>(base, "Joystick");
    GameObject* knob = w.object("Knob", {0, 0, 0}, base);
    auto* knobRect = w.add<RectTransform>(knob, "RectTransform");
    knobRect->sizeDelta = {100, 100};
    stick->handle = knob;
    rig.fpc->joystick = stick;
    rig.fpc->joystickObj = base;
    return {base, baseRect, stick, knobRect};
}

// A player on a touch screen (or not), driven by the on-screen stick, talking to no one.
Rig TouchRig(World& w, bool touchScreen) {
    w.engine.mobile = touchScreen;
    Rig rig = Rig::build(w);
    rig.fpc->canInteract = false;
    rig.fpc->mobileController = true;
    return rig;
}

// The stick's centre and reach on screen, once the layout has placed it.
struct StickReach {
    Vec2 centre;
    float radius;
};
StickReach ReachOf(const RectTransform& baseRect) {
    const Rect r = baseRect.screenRect();
    return {{r.x + r.width / 2, r.y + r.height / 2}, std::min(r.width, r.height) / 2};
}
}  // namespace

TEST(Movement, OnScreenStickDrivesThePlayerAndAFreezeRecentresIt) {
    World w;
    Rig rig = TouchRig(w, true);  // the stick is a touch control
    auto [base, baseRect, stick, knobRect] = AddOnScreenStick(w, rig);
    w.start();
    w.input->setScreenSize(1280, 720);
    w.frame();
    const auto [centre, radius] = ReachOf(*baseRect);
    // A finger on the stick, pushed 60% of the way up and 30% to the right.
    w.input->touchDown(0, centre);
    w.frame();
    w.input->touchMove(0, centre + Vec2(0.3f, 0.6f) * radius);
    w.frame(2);
    EXPECT_NEAR(rig.fpc->currentInput.x, 3 * 0.6f, 1e-3f);
    EXPECT_NEAR(rig.fpc->currentInput.y, 3 * 0.3f, 1e-3f);
    EXPECT_NE(knobRect->anchoredPosition, Vec2(0));
    // The finger is on the left half: it does not turn the view as well.
    EXPECT_EQ(rig.fpc->rotationX, 0);
    // A conversation freezes the player: the stick is hidden and let go, knob centred.
    FirstPersonController::SpeedM = 0;
    w.frame();
    EXPECT_FALSE(base->activeSelf());
    EXPECT_EQ(stick->Direction(), Vec2(0));
    EXPECT_EQ(knobRect->anchoredPosition, Vec2(0));
    EXPECT_EQ(rig.fpc->currentInput, Vec2(0));
    // Released, the stick comes back but waits for a new touch.
    FirstPersonController::SpeedM = 1;
    w.frame(2);
    EXPECT_TRUE(base->activeSelf());
    EXPECT_EQ(rig.fpc->currentInput, Vec2(0));
}

// Walking while looking: a thumb on the stick and a finger on the right half, in either order.
// The finger the stick keeps is never the pointer, so the other one turns the view.
TEST(Movement, StickAndLookFingerWorkTogetherInEitherOrder) {
    struct Case {
        const char* name;
        bool stickFirst;
    };
    const Case cases[] = {{"stick first, then the look finger", true},
                          {"look finger first, then the stick", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Rig rig = TouchRig(w, true);
        auto [base, baseRect, stick, knobRect] = AddOnScreenStick(w, rig);
        w.start();
        w.input->setScreenSize(1280, 720);
        w.frame();
        const auto [centre, radius] = ReachOf(*baseRect);
        const Vec2 look{1000, 400};
        if (c.stickFirst) {
            w.input->touchDown(0, centre);
            w.frame();
            w.input->touchDown(1, look);
        } else {
            w.input->touchDown(1, look);
            w.frame();
            w.input->touchDown(0, centre);
        }
        w.frame();
        EXPECT_EQ(rig.fpc->rotationX, 0);
        // Stick pushed 60% up and 30% right; the look finger 10 px right and up.
        w.input->touchMove(0, centre + Vec2(0.3f, 0.6f) * radius);
        w.input->touchMove(1, look + Vec2(10, 10));
        w.frame(2);
        EXPECT_NEAR(rig.fpc->currentInput.x, 1.8f, 1e-3f);
        EXPECT_NEAR(rig.fpc->currentInput.y, 0.9f, 1e-3f);
        EXPECT_FLOAT_EQ(rig.fpc->Xpoint, 1010);
        // A finger turns 240 degrees for the screen's height: 10 px of 720 is a third of that.
        constexpr float tenPixels = 240.f * 10 / 720;
        EXPECT_NEAR(rig.fpc->rotationX, -tenPixels, 1e-4f);  // up
        Vec3 f = rig.player->transform().forward();
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), tenPixels, 1e-3f);  // right
        // Lifting the look finger leaves the stick driving, and the view still.
        w.input->touchUp(1);
        w.frame(2);
        w.input->touchMove(0, centre + Vec2(0.3f, 0.61f) * radius);
        w.frame();
        EXPECT_NEAR(rig.fpc->rotationX, -tenPixels, 1e-4f);
        EXPECT_GT(rig.fpc->currentInput.x, 1.8f);
    }
}

// Running on a touch screen: the thumb walks on the stick, a tap on the run control in the
// lower right runs, the next tap walks. Only where touch is primary, and only while the stick
// shows: a freeze takes the stick away and stops the running.
TEST(Movement, TheTouchRunControlRunsFromOneTapToTheNext) {
    for (bool touchScreen : {true, false}) {
        SCOPED_TRACE(touchScreen ? "phone" : "desktop");
        World w;
        Rig rig = TouchRig(w, touchScreen);
        auto [base, baseRect, stick, knobRect] = AddOnScreenStick(w, rig);
        GameObject* canvas = &base->transform().parent()->gameObject();
        GameObject* area = w.object("RunControl", {0, 0, 0}, canvas);
        auto* areaRect = w.add<RectTransform>(area, "RectTransform");
        areaRect->anchorMin = areaRect->anchorMax = {1, 0};
        areaRect->anchoredPosition = {-220, 220};
        areaRect->sizeDelta = {200, 200};
        GameObject* face = w.object("Face", {0, 0, 0}, area);
        face->SetActive(false);
        auto* run = w.add<TouchRun>(area, "TouchRun");
        run->_FirstPersonController = rig.fpc;
        run->Area = areaRect;
        run->Face = face;
        w.start();
        w.input->setScreenSize(1280, 720);
        w.frame();
        EXPECT_EQ(face->activeSelf(), touchScreen);
        const Rect r = areaRect->screenRect();
        const Vec2 onRun{r.x + r.width / 2, r.y + r.height / 2};
        auto tap = [&](Vec2 at) {
            w.input->touchDown(1, at);
            w.frame();
            w.input->touchUp(1);
            w.frame();
        };
        if (!touchScreen) {
            // The desktop runs by its key; a pointer over the hidden control does nothing.
            tap(onRun);
            EXPECT_FALSE(rig.fpc->touchRunOn);
            EXPECT_FALSE(face->activeSelf());
            continue;
        }
        const auto [centre, radius] = ReachOf(*baseRect);
        w.input->touchDown(0, centre);
        w.frame();
        w.input->touchMove(0, centre + Vec2(0, 0.6f) * radius);
        w.frame(2);
        EXPECT_NEAR(rig.fpc->currentInput.x, 3 * 0.6f, 1e-3f) << "walking";
        tap(onRun);
        w.frame();
        EXPECT_NEAR(rig.fpc->currentInput.x, 6 * 0.6f, 1e-3f) << "running after one tap";
        tap({onRun.x - r.width, onRun.y});  // beside it: nothing changes
        EXPECT_NEAR(rig.fpc->currentInput.x, 6 * 0.6f, 1e-3f) << "still running";
        tap(onRun);
        w.frame();
        EXPECT_NEAR(rig.fpc->currentInput.x, 3 * 0.6f, 1e-3f) << "walking after the next";
        tap(onRun);
        EXPECT_TRUE(rig.fpc->touchRunOn);
        // A frozen player's stick goes, and the run control and the running with it.
        FirstPersonController::SpeedM = 0;
        w.frame(2);
        EXPECT_FALSE(face->activeSelf());
        EXPECT_FALSE(rig.fpc->touchRunOn);
        FirstPersonController::SpeedM = 1;
    }
}
