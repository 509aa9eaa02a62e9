/*
 * Feeds raw key, pointer and touch events to the input service and checks what the static Input
 * queries answer. A test builds a Rig, hands events to its InputSystem, steps the engine one frame
 * and then reads Input. Events fed between two steps show up in the frame that follows, so feeding
 * comes before frame() and reading after it. Down and up edges last one frame, while held state
 * lasts until a release. One test runs an engine without services to see what the queries give
 * then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "platform/input.h"

using namespace pf;

namespace {

// The axis tests compute their expected values from this step: keyboard axes move 3 per second,
// which is 0.05 a frame.
constexpr float kDt = 1.f / 60;

// An engine with only the input service, stepped one frame at a time.
struct Rig {
    Engine engine;
    InputSystem* input;
    // The services have to be installed before the lookup can find the input service.
    Rig() {
        engine.installServices();
        input = engine.service<InputSystem>();
    }
    void frame() { engine.step(kDt); }
};

// The three flags are independent: a key pressed, released and pressed again around one frame can
// be held, down and up all at once.
struct KeyFrame {
    bool held, down, up;
};

// Feeds run before the frame with the same index.
struct EdgeCase {
    // The length of want sets how many frames a case runs; feeds may be shorter, and the frames
    // past its end get no events.
    const char* name;
    std::vector<std::function<void(InputSystem&)>> feeds;
    std::vector<KeyFrame> want;
};

void press(InputSystem& in) { in.keyDown(Key::E); }
void release(InputSystem& in) { in.keyUp(Key::E); }
// Both events fall in the same gap between frames, so a plain "is it down now" check at the frame
// would miss the press.
void tap(InputSystem& in) { in.keyDown(Key::E), in.keyUp(Key::E); }
void none(InputSystem&) {}
void releaseAndPress(InputSystem& in) { in.keyUp(Key::E), in.keyDown(Key::E); }
void repeatDown(InputSystem& in) { in.keyDown(Key::E), in.keyDown(Key::E); }

}  // namespace

TEST(InputEdges, KeyStateFrameByFrame) {
    const EdgeCase cases[] = {
        {"held across frames",
         {press, none, none, release, none},
         {{true, true, false},
          {true, false, false},
          {true, false, false},
          {false, false, true},
          {false, false, false}}},
        {"tap between two frames is one down edge, up on the next frame",
         {tap, none, none},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"two taps in a row",
         {tap, tap, none},
         {{true, true, false}, {true, true, true}, {false, false, true}}},
        {"released and pressed again in one gap",
         {press, releaseAndPress, none},
         {{true, true, false}, {true, true, true}, {true, false, false}}},
        {"OS key repeat is not a new edge",
         {repeatDown, repeatDown, release},
         {{true, true, false}, {true, false, false}, {false, false, true}}},
        {"up without down is ignored",
         {release, none},
         {{false, false, false}, {false, false, false}}},
    };
    // A new Rig for each case, so no held key or pending edge leaks into the next one.
    for (const EdgeCase& c : cases) {
        Rig rig;
        for (size_t f = 0; f < c.want.size(); ++f) {
            if (f < c.feeds.size()) c.feeds[f](*rig.input);
            rig.frame();
            EXPECT_EQ(Input::GetKey(Key::E), c.want[f].held) << c.name << ", frame " << f;
            EXPECT_EQ(Input::GetKeyDown(Key::E), c.want[f].down) << c.name << ", frame " << f;
            EXPECT_EQ(Input::GetKeyUp(Key::E), c.want[f].up) << c.name << ", frame " << f;
        }
    }
}

TEST(InputEdges, AnyKeyDownAndMouseButtons) {
    Rig rig;
    // A frame without events first, to show that nothing reads as pressed from the start.
    rig.frame();
    EXPECT_FALSE(Input::anyKeyDown());
    rig.input->pointerMove({100, 50});
    rig.input->pointerDown(0);
    rig.frame();
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Mouse buttons can also be read as keys: button 0 is Mouse0.
    EXPECT_TRUE(Input::GetKey(Key::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 50));
    rig.frame();
    // The button is still held here, but its down edge was over after one frame.
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    rig.input->pointerUp(0);
    rig.frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Out of range buttons and keys read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetKey(Key::None));
    EXPECT_FALSE(Input::GetKey(Key(9999)));
}

TEST(InputAxes, KeyboardAxesEaseAndSnapThroughZero) {
    Rig rig;
    rig.input->keyDown(Key::D);
    rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    // The raw axis jumps to 1 at once, while the eased one has made a single step of 0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3 * kDt, 1e-5);
    for (int i = 0; i < 10; ++i) rig.frame();
    // Eleven frames so far: 11 * 0.05 = 0.55.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 11 * 3 * kDt, 1e-4);
    for (int i = 0; i < 20; ++i) rig.frame();
    // 31 steps would add up to 1.55, so this shows that the value stops at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);

    // Reversing snaps to 0 first, then eases the other way.
    rig.input->keyUp(Key::D);
    rig.input->keyDown(Key::LeftArrow);
    rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Without the snap the first step back from 1 would read 0.95; with it the axis starts from 0
    // and reads -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3 * kDt, 1e-5);

    // Let go: back toward 0 at the same rate.
    for (int i = 0; i < 30; ++i) rig.frame();
    // The 30 frames before this were more than enough to reach -1, as 19 steps of 0.05 take it
    // there from -0.05. The release therefore starts from exactly -1.
    rig.input->keyUp(Key::LeftArrow);
    rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    // One step back gives -0.95. Letting go does not snap, unlike reversing.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1 + 3 * kDt, 1e-5);
    for (int i = 0; i < 30; ++i) rig.frame();
    // 30 steps could cover 1.5, more than the 0.95 left, so the value has to stop at 0 and not
    // swing past it.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);

    // Both directions held cancel out; W and the up arrow both drive Vertical.
    rig.input->keyDown(Key::W);
    rig.input->keyDown(Key::UpArrow);
    rig.input->keyDown(Key::S);
    rig.frame();
    // Two keys for up against one for down still give 0, so keys for the same direction count
    // once; adding them up would give 1.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0);
    rig.input->keyUp(Key::S);
    rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1);
}

TEST(InputAxes, AxesKeepEasingWhilePaused) {
    Rig rig;
    // At time scale 0 a scaled step would be zero and the axis would never leave 0. Reading 0.05
    // after one frame shows that the easing runs on unscaled time.
    Time::setTimeScale(0);
    rig.input->keyDown(Key::W);
    rig.frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 3 * kDt, 1e-5);
}

TEST(InputAxes, MouseAxesArePointerMotionTimesATenth) {
    Rig rig;
    rig.input->pointerMove({100, 100});  // the first position is no motion
    rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    rig.input->pointerMove({110, 100});
    rig.input->pointerMove({130, 95});
    rig.frame();
    // Both moves in the gap add up: 100 to 130 is 30 to the right, so 3. Vertically 100 to 95
    // gives -0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.5f);
    rig.frame();
    // Motion belongs to the frame it came in; with no new event the axis falls to 0 without
    // easing.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    // Locked cursor: relative motion without a position change.
    rig.input->pointerDelta({-40, 20});
    rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -4);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2);
    EXPECT_EQ(Input::mousePosition(), Vec2(130, 95));
    // A warp puts the pointer elsewhere without turning anyone's view.
    rig.input->pointerWarp({900, 400});
    rig.frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::mousePosition(), Vec2(900, 400));
    rig.input->pointerMove({910, 400});
    rig.frame();
    // Motion after a warp is measured from the warped place: 910 - 900 = 10, so 1. Measured from
    // the old x of 130 it would be a jump of 78.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1);
}

TEST(InputAxes, UnknownAxisReadsZeroAndIsReportedOnce) {
    Rig rig;
    std::vector<std::string> lines;
    // Keeps the log from going to a file; the observer below still gets the lines.
    rig.engine.log().setFile(nullptr);
    rig.engine.log().addObserver([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    rig.frame();
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
    // Two reads, one through each getter, leave a single line, so both share the record of what
    // was reported. The assert also guards lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "input axis \"Jump\" is not set up (known: Horizontal, Vertical, Mouse X, Mouse Y)");
}

TEST(InputTouch, PhasesAndFirstFingerAsPointer) {
    Rig rig;
    using P = Touch::Phase;
    rig.input->touchDown(1, {200, 300});
    rig.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(200, 300));

    rig.input->touchDown(2, {900, 300});
    // Finger 1 goes from (200, 300) to (210, 310), which gives its delta of (10, 10) and, at a
    // tenth, 1 on both mouse axes.
    rig.input->touchMove(1, {210, 310});
    rig.frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 10));
    EXPECT_EQ(Input::GetTouch(1).phase, P::Began);
    EXPECT_EQ(Input::mousePosition(), Vec2(210, 310));
    // The first finger's motion is the pointer's motion.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1);

    // The second finger moves: not the pointer.
    rig.input->touchMove(2, {950, 300});
    rig.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, P::Moved);
    EXPECT_EQ(Input::mousePosition(), Vec2(210, 310));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);

    // The first finger lifts: Ended for one frame, then gone; the pointer goes up.
    rig.input->touchUp(1);
    rig.frame();
    // The lifted finger is still counted during its Ended frame, so game code gets to see the end
    // of the touch.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    rig.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 2 has moved up to index 0. An index is not a stable name for a finger from frame to
    // frame; fingerId is.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_FALSE(Input::GetMouseButton(0));  // the second finger does not take over

    // Out of range reads an empty touch.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
}

TEST(InputTouch, QuickTapBetweenFramesBeginsThenEnds) {
    Rig rig;
    rig.input->touchDown(3, {10, 10});
    // Down and up come in one gap, but are spread over two frames: Began in the first and Ended in
    // the second, then the touch is gone. Code that polls once a frame thus misses neither.
    rig.input->touchUp(3);
    rig.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    rig.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    rig.frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTouch, EmulationTurnsThePointerIntoFingerZero) {
    Rig rig;
    rig.input->setTouchEmulation(true);
    rig.input->pointerMove({50, 60});
    rig.input->pointerDown(0);
    rig.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 60));
    // The emulated finger still works as the primary pointer, so button 0 goes down together with
    // the touch.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    rig.input->pointerMove({70, 60});
    rig.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Moved);
    // 50 to 70 is 20 to the right, so 2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2);
    rig.input->pointerUp(0);
    rig.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
}

TEST(InputState, ReleaseAllAndScreenSize) {
    Rig rig;
    rig.input->keyDown(Key::LeftShift);
    rig.input->pointerDown(1);
    rig.input->touchDown(0, {1, 1});
    rig.frame();
    // Lets go of keys, buttons and touches together. The next frame reports them as ordinary up
    // edges and an Ended touch, so game code needs no special case for it.
    rig.input->releaseAll();
    rig.frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftShift));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
    rig.input->setScreenSize(800, 600);
    // The screen size is current at once, with no frame in between.
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
}

TEST(InputState, NoInputServiceReadsNothing) {
    // With no service to ask, the queries answer with neutral values: not pressed, 0 and no
    // touches.
    Engine engine;  // no services
    engine.step(kDt);
    EXPECT_FALSE(Input::GetKey(Key::E));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(MouseCapture, MotionLooksAndThePrimaryPointerIsHeldOnTheRightHalf) {
    Rig r;
    InputSystem& in = *r.input;
    in.setScreenSize(1280, 720);
    in.pointerMove({100, 200});
    r.frame();
    EXPECT_FALSE(Input::GetMouseButton(0));

    in.setMouseCaptured(true);
    // The capture itself is on at once, but the button press it stands for is seen after the next
    // frame.
    EXPECT_TRUE(in.mouseCaptured());
    in.pointerDelta({20, -10});
    r.frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The held pointer sits in the middle of the right half: three quarters of 1280 is 960, and
    // half of 720 is 360.
    EXPECT_EQ(Input::mousePosition(), Vec2(960, 360));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.f);

    // A position fed is travel from the last one; the left button does not disturb the hold.
    in.pointerMove({150, 170});
    in.pointerDown(0);
    in.pointerUp(0);
    r.frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(960, 360));
    // Travel is measured from (100, 200), the last position fed: 50 and -30 give 5 and -3. The
    // pointerDelta before it did not move that position.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5.f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -3.f);
    // A warp moves it without travel.
    in.pointerWarp({100, 200});
    r.frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.f);
    // The other buttons still count.
    in.pointerDown(1);
    r.frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    // A resized window keeps the hold on its right half.
    in.setScreenSize(800, 600);
    r.frame();
    // The same place in the new size: three quarters of 800 is 600, and half of 600 is 300.
    EXPECT_EQ(Input::mousePosition(), Vec2(600, 300));

    in.setMouseCaptured(false);
    r.frame();
    EXPECT_FALSE(in.mouseCaptured());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Ending the capture gives the real pointer position back, here where the last warp put it,
    // and lets button 0 go with a normal up edge.
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    // Uncaptured, motion alone turns nothing: the button is not held.
    in.pointerDelta({20, 0});
    r.frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 2.f);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(MouseCapture, EndsWithFocusAndNeverTakesAFinger) {
    {
        Rig r;
        r.input->setScreenSize(1280, 720);
        r.input->setMouseCaptured(true);
        r.frame();
        // Makes sure the hold was really there, or its absence further down would prove nothing.
        ASSERT_TRUE(Input::GetMouseButton(0));
        r.input->releaseAll();  // focus lost
        r.frame();
        EXPECT_FALSE(r.input->mouseCaptured());
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
    {
        // With touch emulation the mouse is a finger: there is nothing to capture.
        Rig r;
        r.input->setScreenSize(1280, 720);
        r.input->setTouchEmulation(true);
        // With emulation already on, the request has no effect: no capture, no held button and no
        // touch made up from it.
        r.input->setMouseCaptured(true);
        r.frame();
        EXPECT_FALSE(r.input->mouseCaptured());
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::touchCount(), 0);
    }
}
