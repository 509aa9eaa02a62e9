#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "app/runner/ScriptRecorder.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/InputRecorder.h"
#include "engine/render/SdlInput.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace pf::render {
namespace {

// A file that cannot be opened gives an empty string, so the comparison that follows fails with a
// readable difference.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id keeps test processes that run side by side off each other's files; the name does
// the same for tests within one process. Callers remove the file themselves.
std::string tempPath(const char* name) {
    return ::testing::TempDir() + "/" + name + std::to_string(::getpid()) + ".txt";
}

// Positions pass through this text on their way to a replay, so even the last bit must survive.
// The samples include a pixel centre as a fraction (639.5 / 1280), a tiny value, and 0.99999994,
// the nearest float below 1. Short values must stay short too: 0.25 is written as 0.25, not padded
// out.
TEST(FloatText, ReadsBackAsTheSameFloat) {
    for (float v : {0.f, 0.5f, 1.f, 1.f / 3.f, 0.123456789f, 639.5f / 1280.f, 1e-7f, 0.99999994f}) {
        std::string t = FloatText(v);
        EXPECT_EQ(float(std::strtod(t.c_str(), nullptr)), v) << t;
        EXPECT_LE(t.size(), 15u);
    }
    EXPECT_EQ(FloatText(0.25f), "0.25");
}

TEST(Viewport, PixelsSurviveTheRoundTripThroughUnits) {
    for (int w : {640, 1280, 2400})
        for (float px : {0.5f, 1.5f, 100.5f, float(w) - 0.5f}) {
            // The samples are pixel centres, with y a quarter of x so that the two axes differ.
            Vec2 v = ToViewport({px, px * 0.25f}, w, 1080);
            Vec2 back = ToPixels(v, w, 1080);
            EXPECT_NEAR(back.x, px, 1e-3);
            // The first trip may be off by a rounding error, but a second must change nothing at
            // all. Otherwise a replayed position could land slightly away from the one the game
            // first saw.
            EXPECT_EQ(ToPixels(ToViewport(back, w, 1080), w, 1080), back);  // stable
        }
}

// Both Enter keys give Return, while keys the game has no use for must give None rather than some
// neighbouring key.
TEST(KeyFromSdl, NamesTheKeysTheGameUses) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {
        {SDLK_a, Key::A},
        {SDLK_e, Key::E},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Alpha0},
        {SDLK_9, Key::Alpha9},
        {SDLK_SPACE, Key::Space},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_LCTRL, Key::LeftControl},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_UP, Key::UpArrow},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_CAPSLOCK, Key::None},
        {SDLK_KP_5, Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << c.sdl;
}

// Fills in the keycode but no scancode, as KeyFromSdl goes by keycode. The repeat flag marks the
// presses the system makes up while a key is held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Positions are window points from the top left. A which of SDL_TOUCH_MOUSEID marks motion that
// SDL derived from a finger. The relative fields are left to the one test that needs them.
SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Carries its own position, so a click moves the pointer even with no motion event before it.
SDL_Event button(Uint32 type, Uint8 b, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Here x and y are fractions of the window, from 0 to 1 and from the top, not points as for the
// mouse. The id is whatever the device chose.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Gives each test a fresh engine with an 800x600 screen, the same size as the drawable passed to
// setGeometry. Tests hand events to an SdlInput and then call frame(), since Input shows them only
// after a step. The input pointer is borrowed from the engine.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.installServices({"Renderer"});
        input = engine.service<InputSystem>();
        ASSERT_NE(input, nullptr);
        input->setScreenSize(800, 600);
    }
    void frame() { engine.step(1.f / 60); }
    Engine engine;
    InputSystem* input = nullptr;
};

TEST_F(SdlInputTest, MouseArrivesInDrawablePixelsFromTheBottomLeft) {
    SdlInput sdl(*input, nullptr);
    sdl.setGeometry(400, 300, 800, 600);  // a high-DPI window: two pixels per point
    sdl.handle(motion(0, 0));
    frame();
    // A point maps to its centre: (0 + 0.5) * 2 = 1 across, and 600 - 1 = 599 up from the bottom.
    // Likewise (200, 150) gives 200.5 * 2 = 401 and 600 - 150.5 * 2 = 299, hence the delta of 400
    // and -300.
    EXPECT_NEAR(Input::mousePosition().x, 1, 1e-3);
    EXPECT_NEAR(Input::mousePosition().y, 599, 1e-3);
    sdl.handle(motion(200, 150));
    frame();
    EXPECT_NEAR(Input::mousePosition().x, 401, 1e-3);
    EXPECT_NEAR(Input::mousePosition().y, 299, 1e-3);
    EXPECT_NEAR(input->mouseDelta().x, 400, 1e-3);
    EXPECT_NEAR(input->mouseDelta().y, -300, 1e-3);
}

TEST_F(SdlInputTest, KeysAndButtonsReachTheGameOncePerPress) {
    SdlInput sdl(*input, nullptr);
    sdl.setGeometry(800, 600, 800, 600);
    sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_e));
    sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_e, true));  // OS repeat
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 700, 100));
    frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::mousePosition().x, 700.5f, 1e-3);
    // A second step without new events ends the "down" state, while the key itself stays held
    // until its KEYUP.
    frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKey(Key::E));
    sdl.handle(keyEvent(SDL_KEYUP, SDLK_e));
    sdl.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 700, 100));
    frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, FingersAreTouchesAndTheMouseCopiesOfThemAreIgnored) {
    SdlInput sdl(*input, nullptr);
    sdl.setGeometry(800, 600, 800, 600);
    sdl.handle(finger(SDL_FINGERDOWN, 9001, 0.75f, 0.25f));
    // Had these copies counted, the pointer would sit near (10, 590) instead of under the finger
    // at 0.75 * 800 = 600 and 600 - 0.25 * 600 = 450.
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    sdl.handle(motion(10, 10, SDL_TOUCH_MOUSEID));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);  // the first free slot, whatever the device calls it
    EXPECT_NEAR(t.position.x, 600, 1e-3);
    EXPECT_NEAR(t.position.y, 450, 1e-3);
    EXPECT_NEAR(Input::mousePosition().x, 600, 1e-3);  // the first finger is the pointer
    sdl.handle(finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f));
    sdl.handle(finger(SDL_FINGERMOTION, 9001, 0.8f, 0.25f));
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The finger went from 600 to 0.8 * 800 = 640.
    EXPECT_NEAR(input->mouseDelta().x, 40, 1e-3);
    sdl.handle(finger(SDL_FINGERUP, 9001, 0.8f, 0.25f));
    // Two steps: the lifted finger is still listed as Ended in the first and gone after the
    // second. Without the second, the old touch could pass for the new one in slot 0. Finger 42
    // keeps slot 1 meanwhile.
    frame();
    frame();
    sdl.handle(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));  // reuses the freed slot
    frame();
    bool sawSlotZero = false;
    // Searches by slot, as the order in which touches are listed is not part of what is tested.
    for (int i = 0; i < Input::touchCount(); ++i) sawSlotZero |= Input::GetTouch(i).fingerId == 0;
    EXPECT_TRUE(sawSlotZero);
}

// --touch: the mouse plays a finger, so the joystick and drag-look work as on a phone.
TEST_F(SdlInputTest, WithTouchEmulatedTheMouseIsTheFirstFinger) {
    input->setTouchEmulation(true);
    SdlInput sdl(*input, nullptr);
    sdl.setGeometry(800, 600, 800, 600);
    // Moving with no button held is hovering, which a finger cannot do, so no touch may appear.
    sdl.handle(motion(600, 300));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 300));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Began);
    EXPECT_TRUE(Input::GetMouseButton(0));
    sdl.handle(motion(650, 280));
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 50, 1e-3);
    // The mouse went from 300 to 280 from the top, which is 20 upwards in game coordinates.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, 20, 1e-3);
    EXPECT_NEAR(input->mouseDelta().x, 50, 1e-3);  // drag-look reads the finger's motion
    sdl.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 650, 280));
    frame();
    // The touch stays listed for one frame after release so that game code can see its end; the
    // next step drops it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, Touch::Phase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, LockedCursorGivesMotionOnly) {
    SdlInput sdl(*input, nullptr);
    sdl.setGeometry(800, 600, 800, 600);
    sdl.handle(motion(100, 100));
    frame();
    Vec2 at = Input::mousePosition();
    sdl.setRelative(true);
    // With the cursor locked, the event's x and y must be ignored and only xrel and yrel count.
    // The position is compared exactly, since it may not move at all.
    SDL_Event e = motion(100, 100);
    e.motion.xrel = 5;
    e.motion.yrel = 3;
    sdl.handle(e);
    frame();
    EXPECT_EQ(Input::mousePosition(), at);
    EXPECT_NEAR(input->mouseDelta().x, 5, 1e-4);
    EXPECT_NEAR(input->mouseDelta().y, -3, 1e-4);  // screen down is game up-negative
}

TEST_F(SdlInputTest, ControllerEventsFeedThePadAndAreRecorded) {
    std::string path = tempPath("padrecording");
    app::ScriptRecorder r;
    std::string error;
    ASSERT_TRUE(r.open(path, "game --headless --script x", error)) << error;
    SdlInput sdl(*input, &r);
    auto buttonEvent = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    auto axisEvent = [](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    };
    EXPECT_TRUE(sdl.handle(buttonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)));
    // SDL's stick y points down; the game's points forward. Pushes go in hundredths.
    sdl.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTY, -32767));
    sdl.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 16384));
    sdl.handle(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000));  // past half way: run
    frame();
    r.frameDone();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKey(Key::LeftShift));
    EXPECT_FLOAT_EQ(input->padStickValue(PadStick::Left).x, 0.5f);
    EXPECT_FLOAT_EQ(input->padStickValue(PadStick::Left).y, 1.f);
    EXPECT_EQ(Input::device(), InputDevice::Gamepad);
    sdl.handle(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000));  // eased off, still held
    sdl.handle(axisEvent(SDL_CONTROLLER_AXIS_LEFTX, 16390));         // the same hundredth
    sdl.handle(buttonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    frame();
    r.frameDone();
    EXPECT_TRUE(Input::GetKey(Key::LeftShift));
    sdl.handle(axisEvent(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 5000));
    frame();
    r.frameDone();
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftShift));
    ASSERT_TRUE(r.close("Yard", error)) << error;
    std::string text = readFile(path);
    EXPECT_EQ(text,
              "# Recorded from the desktop at a fixed time step. Replay with:\n"
              "#   game --headless --script x\n"
              "pad button down A\n"
              "pad stick left 0 1\n"
              "pad stick left 0.5 1\n"
              "pad button down RT\n"
              "wait 1f\n"
              "pad button up A\n"
              "wait 1f\n"
              "pad button up RT\n"
              "wait 1f\n"
              "pad stick left 0 0\n"
              "expect scene \"Yard\"\n");
    app::Script script;
    app::ParseError pe;
    EXPECT_TRUE(app::ParseScript(text, script, pe)) << pe.message;
    std::remove(path.c_str());
}

TEST(InputRecorder, WritesTheRunnersScriptWithWaitsMergedAndLoosePressesReleased) {
    std::string path = tempPath("recording");
    app::ScriptRecorder r;
    std::string error;
    ASSERT_TRUE(r.open(path, "game --headless --script x", error)) << error;
    r.keyDown(Key::W);
    r.keyDown(Key::W);  // already held: not twice
    r.frameDone();
    r.frameDone();
    r.frameDone();
    r.pointerMove({0.5f, 0.25f});
    r.pointerDown(0);
    r.touchDown(1, {0.75f, 0.5f});
    r.frameDone();
    r.keyUp(Key::W);
    r.keyUp(Key::E);  // never pressed: nothing
    r.frameDone();
    ASSERT_TRUE(r.close("Yard", error)) << error;
    std::string text = readFile(path);
    EXPECT_EQ(text,
              "# Recorded from the desktop at a fixed time step. Replay with:\n"
              "#   game --headless --script x\n"
              "key down W\n"
              "wait 3f\n"
              "pointer move 0.5 0.25\n"
              "pointer down 0\n"
              "touch down 1 0.75 0.5\n"
              "wait 1f\n"
              "key up W\n"
              "wait 1f\n"
              "pointer up 0\n"
              "touch up 1\n"
              "expect scene \"Yard\"\n");
    app::Script script;
    app::ParseError pe;
    EXPECT_TRUE(app::ParseScript(text, script, pe)) << pe.message;
    std::remove(path.c_str());
}

TEST(InputRecorder, ReportsAFileItCannotWrite) {
    app::ScriptRecorder r;
    std::string error;
    EXPECT_FALSE(r.open("/nonexistent-folder/x/recording.txt", "", error));
    EXPECT_NE(error.find("/nonexistent-folder/x/recording.txt"), std::string::npos);
}

// What the hands did, as the game saw it.
struct ProbeState {
    Vec3 walked{0};
    float looked = 0;
    int uses = 0;
    int touchFrames = 0;
};
// Sums up input so that a difference in any frame shows in the totals. The sums depend on order
// and on the time step, so equal results mean equal frames. The totals sit in a plain base, which
// can be copied out without the component.
class RecordProbe : public Behaviour, public ProbeState {
  public:
    void Update() override {
        float dt = Time::deltaTime();
        walked += Vec3(Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")) * dt * 3.f;
        if (Input::GetMouseButton(0)) looked += Input::GetAxis("Mouse X") * 0.37f;
        if (Input::GetKeyDown(Key::E)) ++uses;
        if (Input::touchCount() > 0) ++touchFrames;
    }
};
// Makes the class known by name, which is how buildProbeScene looks it up. It has no fields to
// declare.
PF_REGISTER(RecordProbe, [](ClassBuilder<RecordProbe>&) {});

// The returned pointer is borrowed from the scene. Moving the scene into the engine moves only its
// ownership, so the pointer stays good while the engine keeps that scene.
RecordProbe* buildProbeScene(Engine& engine) {
    auto scene = std::make_unique<Scene>("RecordReplay");
    GameObject* o = scene->createObject("Probe");
    auto* probe =
        static_cast<RecordProbe*>(scene->addComponent(*o, *Registry::find("RecordProbe")));
    engine.setScene(std::move(scene));
    return probe;
}

TEST(RecordAndReplay, ARecordedSessionReplaysHeadlessToTheSameState) {
    const float dt = 1.f / 60;
    std::string path = tempPath("session");
    ProbeState desktop;
    {
        Engine engine;
        engine.installServices({"Renderer"});
        auto* input = engine.service<InputSystem>();
        input->setScreenSize(640, 360);
        RecordProbe* probe = buildProbeScene(engine);
        app::ScriptRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(path, "replay", error));
        SdlInput sdl(*input, &recorder);
        sdl.setGeometry(640, 360, 640, 360);
        // Frame by frame: walk forward and right, tap E twice, drag the mouse, touch once.
        for (int f = 0; f < 120; ++f) {
            if (f == 2) sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_w));
            if (f == 10) sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_d));
            if (f == 15 || f == 40) sdl.handle(keyEvent(SDL_KEYDOWN, SDLK_e));
            if (f == 16 || f == 41) sdl.handle(keyEvent(SDL_KEYUP, SDLK_e));
            if (f == 30) sdl.handle(keyEvent(SDL_KEYUP, SDLK_d));
            if (f == 50) sdl.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 100));
            if (f > 50 && f < 70) sdl.handle(motion(500 + (f - 50) * 7, 100 + f % 3));
            if (f == 70) sdl.handle(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 633, 101));
            if (f == 80) sdl.handle(finger(SDL_FINGERDOWN, 5, 0.2f, 0.7f));
            if (f == 85) sdl.handle(finger(SDL_FINGERMOTION, 5, 0.3f, 0.6f));
            if (f == 90) sdl.handle(finger(SDL_FINGERUP, 5, 0.3f, 0.6f));
            engine.step(dt);
            recorder.frameDone();
        }
        // W is still held at the end: the recording lets go of it.
        ASSERT_TRUE(recorder.close(engine.scene().name(), error)) << error;
        desktop = *probe;  // the ProbeState part
        EXPECT_EQ(desktop.uses, 2);
        EXPECT_GT(desktop.walked.z, 1);
        EXPECT_GT(desktop.walked.x, 0.2f);
        EXPECT_GT(desktop.looked, 1);
        EXPECT_GT(desktop.touchFrames, 5);
    }
    {
        Engine engine;
        engine.installServices({"Renderer"});
        engine.service<InputSystem>()->setScreenSize(640, 360);
        RecordProbe* probe = buildProbeScene(engine);
        app::Script script;
        app::ParseError pe;
        ASSERT_TRUE(app::LoadScript(path, script, pe)) << pe.message;
        app::ScriptPlayer player(std::move(script), engine);
        int frames = 0;
        while (player.beforeFrame() == app::ScriptPlayer::Status::Running && frames < 1000) {
            engine.step(dt);
            player.afterFrame(dt);
            ++frames;
        }
        EXPECT_EQ(player.status(), app::ScriptPlayer::Status::Finished) << player.failure();
        EXPECT_EQ(frames, 120);
        EXPECT_EQ(probe->uses, desktop.uses);
        EXPECT_EQ(probe->walked, desktop.walked);
        EXPECT_EQ(probe->looked, desktop.looked);
        EXPECT_EQ(probe->touchFrames, desktop.touchFrames);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace pf::render
