// The game controller as the game reads it: buttons as the game keys they stand for, the left
// stick as the movement axes, the right stick as the look, and the device in use that the
// prompts follow.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "platform/input.h"

using namespace pf;

namespace {

// The expected numbers below depend on this step: an axis easing at 3 units a second gains 3 / 60
// = 0.05 a frame, and a look speed of 1200 pixels a second gives 20 pixels a frame.
constexpr float kDt = 1.f / 60;

// Services have to be installed before the input system can be looked up, and the pointer is only
// good while this rig's engine lives. The 800 x 600 screen matters to the look test, where the
// middle of the right half is (600, 300).
struct Rig {
    Engine engine;
    InputSystem* input;
    Rig() {
        engine.installServices();
        input = engine.service<InputSystem>();
        input->setScreenSize(800, 600);
    }
    // Events fed to the input system are checked after a step, so each test feeds first, steps
    // once, then reads. A down or up edge lasts for one such step.
    void frame() { engine.step(kDt); }
};

}  // namespace

TEST(PadButtons, EachButtonWorksItsGameKey) {
    const struct {
        PadButton button;
        Key key;
    } cases[] = {
        {PadButton::South, Key::E},
        {PadButton::East, Key::Space},
        {PadButton::RightTrigger, Key::LeftShift},
        {PadButton::RightBumper, Key::LeftShift},
        {PadButton::LeftTrigger, Key::LeftControl},
        {PadButton::LeftBumper, Key::LeftControl},
        {PadButton::Start, Key::Escape},
    };
    // A new rig for each row keeps rows apart: the trigger and the bumper both work LeftShift, and
    // a hold left over from one would hide the down edge of the other.
    for (const auto& c : cases) {
        Rig rig;
        const std::string name(PadButtonName(c.button));
        rig.input->padButtonDown(c.button);
        rig.frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << name;
        EXPECT_TRUE(Input::GetKey(c.key)) << name;
        EXPECT_TRUE(rig.input->padWentDown(c.button)) << name;
        // Nothing new is fed here, so this frame tells the edge from the hold: the down edge has
        // gone while the key and the button both stay held.
        rig.frame();
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << name;
        EXPECT_TRUE(Input::GetKey(c.key)) << name << " held";
        EXPECT_TRUE(rig.input->padHeld(c.button)) << name;
        rig.input->padButtonUp(c.button);
        rig.frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << name;
        EXPECT_FALSE(Input::GetKey(c.key)) << name;
        EXPECT_FALSE(rig.input->padHeld(c.button)) << name;
    }
}

// A button without a game key must not count as any key going down, yet its own pad state still
// reports the press.
TEST(PadButtons, UnusedButtonsWorkNoKeyAndNamesRoundTrip) {
    for (PadButton b : {PadButton::West, PadButton::North, PadButton::Back}) {
        EXPECT_EQ(InputSystem::padKey(b), Key::None);
        Rig rig;
        rig.input->padButtonDown(b);
        rig.frame();
        EXPECT_FALSE(Input::anyKeyDown()) << PadButtonName(b);
        EXPECT_TRUE(rig.input->padWentDown(b)) << PadButtonName(b);
    }
    // Listed in the order of the enum, since entry i is compared with PadButton(i). A button added
    // before Count needs its name here too, or the loop reads past the end of the array.
    const char* names[] = {"A", "B", "X", "Y", "LB", "RB", "LT", "RT", "Start", "Back"};
    for (int i = 0; i < int(PadButton::Count); ++i) {
        EXPECT_EQ(PadButtonName(PadButton(i)), names[i]);
        EXPECT_EQ(PadButtonFromName(names[i]), PadButton(i));
    }
    // Count doubles as the answer for a name that is not found. The lookup minds case: "A" gives
    // button 0, "a" gives Count.
    EXPECT_EQ(PadButtonFromName("a"), PadButton::Count);
    EXPECT_EQ(PadButtonFromName(""), PadButton::Count);
}

TEST(PadButtons, AKeyStaysDownWhileAnythingStillHoldsIt) {
    // The keyboard's E and the pad's A, the bumper and the trigger for run: letting go of one
    // keeps the key held while the other is down, and there is no second down edge.
    Rig rig;
    rig.input->keyDown(Key::E);
    rig.frame();
    rig.input->padButtonDown(PadButton::South);
    rig.frame();
    // E was already down from the keyboard, so the pad joining in adds a second holder and no new
    // edge.
    EXPECT_FALSE(Input::GetKeyDown(Key::E));
    rig.input->keyUp(Key::E);
    rig.frame();
    EXPECT_TRUE(Input::GetKey(Key::E));
    EXPECT_FALSE(Input::GetKeyUp(Key::E));
    rig.input->padButtonUp(PadButton::South);
    rig.frame();
    // The up edge comes only now, when the last holder has let go.
    EXPECT_TRUE(Input::GetKeyUp(Key::E));

    // Two pad buttons that share one key are held separately, so releasing the bumper must not
    // release the trigger's hold on LeftShift.
    rig.input->padButtonDown(PadButton::RightBumper);
    rig.input->padButtonDown(PadButton::RightTrigger);
    rig.frame();
    rig.input->padButtonUp(PadButton::RightBumper);
    rig.frame();
    EXPECT_TRUE(Input::GetKey(Key::LeftShift));
    rig.input->padButtonUp(PadButton::RightTrigger);
    rig.frame();
    EXPECT_FALSE(Input::GetKey(Key::LeftShift));
}

// Down and up both arrive before a single step. The press must still be seen for one whole frame,
// so the release is put off to the frame after; otherwise a quick tap would be lost.
TEST(PadButtons, TapBetweenFramesAndRemovalLetGo) {
    Rig rig;
    rig.input->padButtonDown(PadButton::East);
    rig.input->padButtonUp(PadButton::East);
    rig.frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(rig.input->padHeld(PadButton::East));
    rig.frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));

    // Pulled out mid-walk with run held: nothing stays held or pushed.
    rig.input->padButtonDown(PadButton::RightTrigger);
    rig.input->padStick(PadStick::Left, {0, 1});
    rig.frame();
    // No button-up or centred stick is sent first: removal alone has to release LeftShift with a
    // normal up edge and bring the vertical axis back to 0.
    rig.input->padRemoved();
    rig.frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftShift));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
}

// Values outside the dead zone pass through unscaled, 0.5 staying 0.5, and each axis is limited to
// -1..1. A key overrides its own axis only: with S held, the stick's vertical 0.5 becomes -1 while
// the horizontal 0.5 stays.
TEST(PadSticks, LeftStickFeedsTheMovementAxes) {
    const struct {
        const char* name;
        Vec2 stick;
        Key key;  // also held, or None
        float horizontal, vertical;
    } cases[] = {
        {"half right, full forward", {0.5f, 1}, Key::None, 0.5f, 1},
        {"back and left", {-1, -0.25f}, Key::None, -1, -0.25f},
        {"inside the dead zone", {0.15f, -0.1f}, Key::None, 0, 0},
        {"past the edge is clamped", {3, -2}, Key::None, 1, -1},
        {"a held key wins its axis", {0.5f, 0.5f}, Key::S, 0.5f, -1},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.input->padStick(PadStick::Left, c.stick);
        if (c.key != Key::None) rig.input->keyDown(c.key);
        rig.frame();
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.name;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.name;
    }
    // The smoothed axis eases toward the stick as it does toward a key: 3 units a second.
    Rig rig;
    rig.input->padStick(PadStick::Left, {0, 1});
    rig.frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.05f, 1e-5f);
    // With the frame above this makes 31 steps of 0.05, or 1.55 if nothing stopped it, so the
    // check also shows that the axis halts at the stick's value.
    for (int i = 0; i < 30; ++i) rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
}

TEST(PadSticks, RightStickLooksByHoldingThePointerOnTheRightHalf) {
    Rig rig;
    InputSystem& in = *rig.input;
    // Starts on the left half, so that both the jump to the right half and the return to this spot
    // can be seen.
    in.pointerMove({100, 200});
    rig.frame();
    in.padStick(PadStick::Right, {1, -0.5f});
    rig.frame();
    // 1200 pixels a second at full push, a sixtieth of a second, a tenth per pixel.
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 2.f, 1e-4f);
    // Half the push gives half the look: -0.5 x 1200 / 60 = -10 pixels, and a tenth of that is -1.
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -1.f, 1e-4f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(600, 300));
    // The stick sends no new event, yet the look goes on: its last position counts until another
    // one replaces it.
    rig.frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 2.f, 1e-4f);

    // Back to the centre: the hold goes and the pointer is where the mouse left it.
    in.padStick(PadStick::Right, {0.1f, 0});
    rig.frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.f);
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
}

TEST(PadSticks, RightStickLeavesAPointerHeldElsewhereWhereItIs) {
    // A mouse button already down: the stick adds motion, the press stays the mouse's.
    Rig rig;
    InputSystem& in = *rig.input;
    in.pointerMove({700, 100});
    in.pointerDown(0);
    rig.frame();
    in.padStick(PadStick::Right, {0, 1});
    rig.frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(700, 100));
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), 2.f, 1e-4f);
    // Centring the stick must not end a press it did not begin; the up edge waits for the mouse's
    // own pointerUp.
    in.padStick(PadStick::Right, {0, 0});
    rig.frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    in.pointerUp(0);
    rig.frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// Each row feeds all its events before one step, so the order of events within a frame decides the
// device, not just the frame they fall in.
TEST(InputDeviceInUse, FollowsTheLastDeviceUsed) {
    using F = void (*)(InputSystem&);
    const struct {
        const char* name;
        bool touch;  // --touch
        F feed;
        InputDevice want;
    } cases[] = {
        {"nothing yet on the desktop", false, [](InputSystem&) {}, InputDevice::KeyboardMouse},
        {"nothing yet with --touch", true, [](InputSystem&) {}, InputDevice::Touch},
        {"a pad button", false, [](InputSystem& in) { in.padButtonDown(PadButton::South); },
         InputDevice::Gamepad},
        {"a firm stick push", false,
         [](InputSystem& in) {
             in.padStick(PadStick::Left, {0, 0.8f});
         },
         InputDevice::Gamepad},
        {"a stick resting off centre", false,
         [](InputSystem& in) {
             // A push of 0.3 is too light to take over from the keyboard, while 0.8 in the row
             // above is enough, so a worn stick does not switch the prompts.
             in.padStick(PadStick::Right, {0.3f, 0});
         },
         InputDevice::KeyboardMouse},
        {"a key after the pad", false,
         [](InputSystem& in) {
             in.padButtonDown(PadButton::South);
             in.keyDown(Key::W);
         },
         InputDevice::KeyboardMouse},
        {"the mouse moving after the pad", false,
         [](InputSystem& in) {
             // Gives the pointer a known place before the pad is used, so the later move to (40,
             // 10) is a real 30 pixel movement.
             in.pointerMove({10, 10});
             in.padButtonDown(PadButton::South);
             in.pointerMove({40, 10});
         },
         InputDevice::KeyboardMouse},
        {"a warped pointer is no use of the mouse", false,
         [](InputSystem& in) {
             in.padButtonDown(PadButton::South);
             in.pointerWarp({40, 10});
         },
         InputDevice::Gamepad},
        {"a finger after the keyboard", false,
         [](InputSystem& in) {
             in.keyDown(Key::W);
             in.touchDown(1, {50, 50});
         },
         InputDevice::Touch},
        {"a pad with --touch", true, [](InputSystem& in) { in.padButtonDown(PadButton::East); },
         InputDevice::Gamepad},
        {"the mouse with --touch is a finger", true,
         [](InputSystem& in) {
             in.padButtonDown(PadButton::East);
             in.pointerDown(0);
         },
         InputDevice::Touch},
    };
    for (const auto& c : cases) {
        Rig rig;
        // Set before the events are fed, because it decides whether a pointer press counts as the
        // mouse or as a finger.
        rig.input->setTouchEmulation(c.touch);
        c.feed(*rig.input);
        rig.frame();
        EXPECT_EQ(Input::device(), c.want) << c.name;
    }
}

// T and 1 have no pad button, so they keep the keyboard's label on the pad. LeftShift and
// LeftControl each have two buttons, and the trigger is the one named, not the bumper.
TEST(InputDeviceInUse, ControlLabelsNameTheControlOfTheDevice) {
    const struct {
        Key key;
        const char* keyboard;
        const char* pad;
    } cases[] = {
        {Key::E, "E", "A"},
        {Key::Space, "Space", "B"},
        {Key::LeftShift, "Left Shift", "RT"},
        {Key::LeftControl, "Left Ctrl", "LT"},
        {Key::Escape, "Esc", "Start"},
        {Key::T, "T", "T"},
        {Key::Alpha1, "1", "1"},
    };
    Rig rig;
    for (const auto& c : cases) {
        // F1 is pressed just to make the keyboard the device in use; it is none of the keys in the
        // table. West serves the same way for the pad, as it works no game key.
        rig.input->keyDown(Key::F1);
        rig.frame();
        EXPECT_EQ(Input::controlLabel(c.key), c.keyboard);
        EXPECT_EQ(Input::keyLabel(c.key), c.keyboard);
        rig.input->keyUp(Key::F1);
        rig.input->padButtonDown(PadButton::West);
        rig.frame();
        EXPECT_EQ(Input::controlLabel(c.key), c.pad);
        EXPECT_EQ(Input::keyLabel(c.key), c.keyboard) << "the key's label is the keyboard's";
        rig.input->padButtonUp(PadButton::West);
        rig.input->touchDown(3, {10, 10});
        rig.frame();
        EXPECT_EQ(Input::controlLabel(c.key), "") << "a touch screen names no control";
        // Lifted before the next row, whose F1 press must then win the device back from touch.
        rig.input->touchUp(3);
        rig.frame();
    }
}

TEST(InputDeviceInUse, APhoneStartsAsTouchUntilAnotherDeviceIsUsed) {
    Rig rig;
    // Set after the services are installed but before the first step, which is early enough for
    // the starting device to be touch.
    rig.engine.mobile = true;
    rig.frame();
    EXPECT_EQ(Input::device(), InputDevice::Touch);
    EXPECT_EQ(Input::controlLabel(Key::E), "");
    rig.input->padButtonDown(PadButton::South);
    rig.frame();
    EXPECT_EQ(Input::device(), InputDevice::Gamepad);
    EXPECT_EQ(Input::controlLabel(Key::E), "A");
}
