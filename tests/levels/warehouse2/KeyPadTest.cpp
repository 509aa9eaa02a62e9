// The four-wheel keypad in its three modes: wheels and their wrap, the keys and the on-screen
// steps, the code in each mode, the player's line, and nothing after it has opened.
#include "engine/core/ClassTable.h"
#include "tests/levels/warehouse2/Warehouse2.h"

using namespace pf;

namespace {
using Mode = Warehouse2::Mode;

// Wheels as digits, "D1N D2N D3N D4N".
std::string digits(const KeyPad& k) {
    return std::to_string(k.D1N) + std::to_string(k.D2N) + std::to_string(k.D3N) +
           std::to_string(k.D4N);
}

void walkUp(Warehouse2& w) {
    w.frame();
    w.keypad->OnTriggerEnter(*w.player);
}

// The wheel's turn about its own axis, in degrees within (-180, 180].
float turn(GameObject* wheel, Vec3 axis) {
    Quat q = wheel->transform().localRotation();
    float angle = glm::degrees(2 * std::atan2(glm::dot(Vec3{q.x, q.y, q.z}, axis), q.w));
    while (angle > 180) angle -= 360;
    while (angle <= -180) angle += 360;
    return angle;
}
}  // namespace

TEST(KeyPad, EachKeyAndEachOnScreenStepTurnsItsOwnWheelOnce) {
    struct Case {
        const char* how;
        Key key;                 // Key::None: the on-screen step alone
        void (KeyPad::*step)();  // null: the key alone
        const char* after;
    };
    const Case cases[] = {
        {"T", Key::T, nullptr, "1000"},
        {"Y", Key::Y, nullptr, "0100"},
        {"U", Key::U, nullptr, "0010"},
        {"I", Key::I, nullptr, "0001"},
        {"T step", Key::None, &KeyPad::TkeyKilcked, "1000"},
        {"Y step", Key::None, &KeyPad::YkeyKilcked, "0100"},
        {"U step", Key::None, &KeyPad::UkeyKilcked, "0010"},
        {"I step", Key::None, &KeyPad::IkeyKilcked, "0001"},
        {"U key and step together", Key::U, &KeyPad::UkeyKilcked, "0010"},
    };
    for (Mode mode : {Mode::Door, Mode::Safe, Mode::Pursuit}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.how) + " mode " + std::to_string(int(mode)));
            Warehouse2 w;
            w.buildKeypad(mode, 9999);
            walkUp(w);
            if (c.step) (w.keypad->*c.step)();
            if (c.key != Key::None) w.input->keyDown(c.key);
            w.frame();
            EXPECT_EQ(digits(*w.keypad), c.after);
            EXPECT_EQ(w.click->plays, 1);
            // Held on, the key does not repeat; the request was used up.
            w.frame(5);
            if (c.key != Key::None) w.input->keyUp(c.key);
            w.frame();
            EXPECT_EQ(digits(*w.keypad), c.after);
            EXPECT_EQ(w.click->plays, 1);
            EXPECT_FALSE(w.keypad->tkeyKlick || w.keypad->ykeyKlick || w.keypad->ukeyKlick ||
                         w.keypad->ikeyKlick);
        }
    }
}

TEST(KeyPad, WheelsWrapFromNineToZeroAndTenStepsComeFullCircle) {
    struct Case {
        Mode mode;
        int start;  // of every wheel
        int steps;
        int digit;
        float angle;  // about the mode's axis, from the start orientation
        Vec3 axis;
    };
    const Case cases[] = {
        {Mode::Door, 9, 1, 0, -36, {0, 0, 1}},    {Mode::Door, 0, 9, 9, 36, {0, 0, 1}},
        {Mode::Door, 3, 10, 3, 0, {0, 0, 1}},     {Mode::Safe, 7, 4, 1, -144, {0, 0, 1}},
        {Mode::Pursuit, 9, 1, 0, -36, {0, 1, 0}}, {Mode::Pursuit, 5, 10, 5, 0, {0, 1, 0}},
        {Mode::Door, 12, 1, 0, -36, {0, 0, 1}},  // a scene digit past 9 also comes back to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " x" + std::to_string(c.steps));
        Warehouse2 w;
        w.buildKeypad(c.mode, -1, c.start, c.start, c.start, c.start);
        walkUp(w);
        for (int i = 0; i < c.steps; ++i) {
            w.press(Key::T, Key::I);
            w.keypad->YkeyKilcked();
            w.keypad->UkeyKilcked();
        }
        w.frame();
        for (auto [wheel, digit] : {std::pair{w.keypad->D1, w.keypad->D1N},
                                    {w.keypad->D2, w.keypad->D2N},
                                    {w.keypad->D3, w.keypad->D3N},
                                    {w.keypad->D4, w.keypad->D4N}}) {
            EXPECT_EQ(digit, c.digit);
            EXPECT_NEAR(turn(wheel, c.axis), c.angle, 0.01f);
        }
        EXPECT_EQ(w.click->plays, 4 * c.steps);
    }
}

TEST(KeyPad, TheCodeOpensEachModeItsOwnWay) {
    struct Case {
        const char* how;
        Mode mode;
        int password, d1, d2, d3, d4;
        Key key;  // the last wheel's press
        const char* scene;
        bool doorUnlocked;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"door", Mode::Door, 1234, 1, 2, 3, 3, Key::I, "Warehouse2", true, {"UnLocked!!"}},
        {"door, leading zeros",
         Mode::Door,
         42,
         0,
         0,
         3,
         2,
         Key::U,
         "Warehouse2",
         true,
         {"UnLocked!!"}},
        {"safe", Mode::Safe, 7310, 7, 3, 1, 9, Key::I, "Warehouse3", false, {"UnLocked!!"}},
        {"pursuit",
         Mode::Pursuit,
         5000,
         4,
         0,
         0,
         0,
         Key::T,
         "AnimationChaseScene",
         false,
         {"no advert manager: interstitial skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Warehouse2 w;
        w.buildKeypad(c.mode, c.password, c.d1, c.d2, c.d3, c.d4);
        walkUp(w);
        w.keypad->bbuttins->SetActive(true);
        w.frame(3);
        EXPECT_TRUE(w.log.empty());
        w.input->keyDown(c.key);
        w.engine.step(w.dt);  // the frame of the last turn: the scene is loaded at its end
        EXPECT_EQ(w.engine.scene().name(), c.scene);
        EXPECT_EQ(w.log, c.log);
        // Loading another scene freed the keypad and the door with the old one.
        if (w.engine.scene().name() != "Warehouse2") continue;
        EXPECT_EQ(w.lockedDoor->DoorIsLocked, !c.doorUnlocked);
        EXPECT_TRUE(w.keypad->IsDone);
        EXPECT_FALSE(w.keypad->bbuttins->activeSelf());
        EXPECT_EQ(w.unlocked->plays, 1);
    }
}

TEST(KeyPad, StartDigitsOnTheCodeOpenInTheFirstFrameInside) {
    Warehouse2 w;
    w.buildKeypad(Mode::Door, 1, 0, 0, 0, 1);
    w.frame(3);
    EXPECT_FALSE(w.keypad->IsDone);
    w.keypad->OnTriggerEnter(*w.player);
    w.frame();
    EXPECT_TRUE(w.keypad->IsDone);
    EXPECT_FALSE(w.lockedDoor->DoorIsLocked);
    EXPECT_EQ(w.count("UnLocked!!"), 1);
}

TEST(KeyPad, AfterItHasOpenedOnlyFreeingThePlayerIsLeft) {
    Warehouse2 w;
    w.buildKeypad(Mode::Door, 1, 0, 0, 0, 1);
    walkUp(w);
    w.frame();
    ASSERT_TRUE(w.keypad->IsDone);
    w.log.clear();
    w.press(Key::E);
    EXPECT_EQ(w.ui.shown("other"), "");
    for (Key k : {Key::T, Key::Y, Key::U, Key::I}) w.press(k);
    w.keypad->TkeyKilcked();
    w.frame();
    EXPECT_EQ(digits(*w.keypad), "0001");
    FirstPersonController::SpeedM = 0;
    w.keypad->pad1();
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_EQ(w.log, std::vector<std::string>{"pad 1"});
    EXPECT_FALSE(w.keypad->bbuttins->activeSelf());
    EXPECT_EQ(w.click->plays, 0);
    EXPECT_EQ(w.unlocked->plays, 1);
}

TEST(KeyPad, WalkingUpAndAwayInEachMode) {
    struct Case {
        Mode mode;
        bool prompt;            // E on the way in
        bool buttons;           // the step buttons on the way in (the pursuit's lock by touch)
        bool stillInsideAfter;  // the wheels answer their keys after walking away
    };
    const Case cases[] = {{Mode::Door, true, false, false},
                          {Mode::Safe, true, true, false},
                          {Mode::Pursuit, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Warehouse2 w;
        w.buildKeypad(c.mode, 9999);
        w.frame();
        w.keypad->OnTriggerEnter(*w.crate);  // not the player
        EXPECT_FALSE(w.keypad->IsInside);
        w.keypad->OnTriggerEnter(*w.player);
        EXPECT_TRUE(w.keypad->IsInside);
        EXPECT_EQ(w.ui.E->activeSelf(), c.prompt);
        EXPECT_EQ(w.keypad->bbuttins->activeSelf(), c.buttons);
        EXPECT_EQ(w.computerDoor->DoorIsLocked, c.mode != Mode::Safe);
        w.keypad->OnTriggerExit(*w.crate);  // not the player: nothing changes
        EXPECT_TRUE(w.keypad->IsInside);
        EXPECT_EQ(w.keypad->bbuttins->activeSelf(), c.buttons);
        w.keypad->OnTriggerExit(*w.player);
        w.frame();
        EXPECT_FALSE(w.ui.E->activeSelf());
        // Left up, the buttons would cover the run control on a phone.
        EXPECT_FALSE(w.keypad->bbuttins->activeSelf());
        EXPECT_EQ(w.keypad->IsInside, c.stillInsideAfter);
        w.press(Key::T);
        EXPECT_EQ(w.keypad->D1N, c.stillInsideAfter ? 1 : 0);
    }
}

TEST(KeyPad, AStepTappedAwayFromTheLockTurnsNothingOnReturn) {
    for (Mode mode : {Mode::Door, Mode::Safe}) {
        SCOPED_TRACE(int(mode));
        Warehouse2 w;
        w.buildKeypad(mode, 9999);
        walkUp(w);
        w.keypad->OnTriggerExit(*w.player);
        w.keypad->TkeyKilcked();
        w.keypad->IkeyKilcked();
        w.frame();
        w.keypad->OnTriggerEnter(*w.player);
        w.frame(2);
        EXPECT_EQ(digits(*w.keypad), "0000");
    }
}

TEST(KeyPad, ThePlayersLineOnEAndOnTheOnScreenControl) {
    struct Case {
        const char* how;
        Mode mode;
        bool byControl;
        float speed;  // while the line shows
        bool buttons;
        int thanks;  // the captive's next talk: 1 his thanks, 2 the talk on the way out
        bool rearms;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"door, E", Mode::Door, false, 0, false, 2, false, {}},
        {"door, control", Mode::Door, true, 1, true, 2, false, {"pad 1", "pad 11"}},
        {"safe, E", Mode::Safe, false, 0, true, 2, true, {}},
        {"safe, control", Mode::Safe, true, 1, true, 2, true, {"pad 1"}},
        // Before his thanks the second talk is not made ready: the thanks must still play.
        {"safe, E, thanks not given", Mode::Safe, false, 0, true, 1, false, {}},
        {"safe, control, thanks not given", Mode::Safe, true, 1, true, 1, false, {"pad 1"}},
        {"pursuit, E", Mode::Pursuit, false, 1, true, 2, false, {}},
        {"pursuit, control", Mode::Pursuit, true, 1, true, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Warehouse2 w;
        w.buildKeypad(c.mode, 9999);
        w.thanks->SpeackN = c.thanks;
        walkUp(w);
        if (c.byControl) {
            w.keypad->pad1();
            w.frame();
        } else {
            w.press(Key::E);
        }
        bool says = c.mode != Mode::Pursuit;
        EXPECT_EQ(w.ui.shown("other"), says ? "player: k01" : "");
        EXPECT_FALSE(w.ui.E->activeSelf());
        EXPECT_EQ(FirstPersonController::SpeedM, c.speed);
        EXPECT_EQ(w.keypad->bbuttins->activeSelf(), c.buttons);
        EXPECT_EQ(w.thanks->IsDone, !c.rearms);
        EXPECT_EQ(w.thanks->SpeackN, c.thanks);
        EXPECT_EQ(w.log, c.log);
        if (!says) continue;
        // No gate: the next Space inside dismisses it.
        w.press(Key::Space);
        EXPECT_EQ(w.ui.shown("other"), "");
        EXPECT_EQ(FirstPersonController::SpeedM, 1);
    }
}

TEST(KeyPad, AnOnScreenSkipWaitsUntilThePlayerIsInside) {
    Warehouse2 w;
    w.buildKeypad(Mode::Door, 9999);
    w.frame();
    w.ui.Subtitle->SetActive(true);
    FirstPersonController::SpeedM = 0;
    w.keypad->skipit();
    w.frame(3);
    EXPECT_TRUE(w.keypad->skippit);
    EXPECT_TRUE(w.ui.Subtitle->activeSelf());
    w.keypad->OnTriggerEnter(*w.player);
    w.frame();
    EXPECT_FALSE(w.keypad->skippit);
    EXPECT_FALSE(w.ui.Subtitle->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
}

TEST(KeyPad, UnLockCalledByAControlInPursuitModeOnlyLogs) {
    for (bool safeToo : {false, true}) {
        Warehouse2 w;
        w.buildKeypad(Mode::Pursuit, 9999);
        w.keypad->IsSafeVallet = safeToo;
        w.frame();
        w.keypad->UnLock();
        w.frame();
        EXPECT_EQ(w.engine.scene().name(), "Warehouse2");
        std::vector<std::string> expected = {"UnLocked!!"};
        if (!safeToo) expected.push_back("ISVantle");
        EXPECT_EQ(w.log, expected);
        EXPECT_TRUE(w.keypad->IsDone);
    }
}

TEST(KeyPad, EachModeNeedsItsOwnReferences) {
    Warehouse2 w;
    w.buildKeypad(Mode::Door, 1);
    const ClassInfo* info = Registry::find("KeyPad");
    ASSERT_TRUE(info && info->check);
    struct Case {
        bool safe, pursuit;
        bool noDoor, noThanks, noComputer;
        const char* error;
    };
    const Case cases[] = {
        {false, false, false, false, false, ""},
        {false, false, true, false, false,
         "KeyPad: _Door_ThatwillGetUnLocked is needed on a door keypad"},
        {true, false, true, true, false, "KeyPad: _Thankyou is needed on a safe keypad"},
        {true, false, true, false, true,
         "KeyPad: ComputerRoomSmartDoor is needed on a safe keypad"},
        {true, true, true, true, true, ""},
    };
    for (const Case& c : cases) {
        KeyPad& k = *w.keypad;
        k.IsSafeVallet = c.safe, k.IsVantle = c.pursuit;
        k._Door_ThatwillGetUnLocked = c.noDoor ? nullptr : w.lockedDoor;
        k._Thankyou = c.noThanks ? nullptr : w.thanks;
        k.ComputerRoomSmartDoor = c.noComputer ? nullptr : w.computerDoor;
        EXPECT_EQ(info->check(&k), c.error);
    }
}

// E and Space in one frame: the line shows and Space, read after E, takes it away again.
TEST(KeyPad, EAndSpaceTogetherLeaveNoLineUp) {
    for (Mode mode : {Mode::Door, Mode::Safe}) {
        SCOPED_TRACE(int(mode));
        Warehouse2 w;
        w.buildKeypad(mode, 9999);
        walkUp(w);
        w.press(Key::E, Key::Space);
        EXPECT_EQ(w.ui.shown("other"), "");
        EXPECT_EQ(FirstPersonController::SpeedM, 1);
    }
}
