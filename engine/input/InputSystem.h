// The input state the game reads through platform/input.h, and the feed that fills it. The
// desktop front end feeds OS events, the headless runner feeds an input script; both call the
// same operations, so a script replays exactly what a player's hands would do.
//
// Events may arrive at any time between two frames; earlyUpdate turns them into this frame's
// state. A key pressed and released between two frames still counts: it is down (and held)
// this frame and goes up the next one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/KeyBindings.h"
#include "platform/input.h"

namespace pf {

class InputSystem : public System {
  public:
    // Pixels of pointer motion per frame to one unit of "Mouse X" / "Mouse Y".
    static constexpr float kMouseAxisScale = 0.1f;
    // Units per second that "Horizontal"/"Vertical" move toward their target (and back to 0).
    static constexpr float kAxisSensitivity = 3.f;

    InputSystem();
    ~InputSystem() override;
    // The input of the current engine, or null when it has none (plain unit tests).
    static InputSystem* current();

    // ---- feed ----
    // A key the player pressed (or Mouse0..2) went down; the bindings say which game key it is.
    void keyDown(Key key);
    void keyUp(Key key);               // it went up
    void pointerMove(Vec2 pixels);     // pointer at this position (origin bottom-left)
    void pointerDelta(Vec2 pixels);    // relative motion only (locked cursor)
    void pointerWarp(Vec2 pixels);     // put the pointer there without motion (cursor warp)
    void pointerDown(int button = 0);  // mouse button 0..2 at the pointer's position
    void pointerUp(int button = 0);
    void touchDown(int finger, Vec2 pixels);  // a finger touched the screen
    void touchMove(int finger, Vec2 pixels);
    void touchUp(int finger);
    // A control (the on-screen stick) keeps this finger from press to lift. It is not the
    // primary pointer then: that passes to the first other finger down, so a thumb on the
    // stick leaves the other hand free to turn the view.
    void holdFinger(int finger);
    void releaseAll();                          // focus lost: everything held goes up
    void setScreenSize(int width, int height);  // the engine's Screen size
    // With emulation on, the pointer acts as finger 0 (the --touch option).
    void setTouchEmulation(bool on) { touchEmulation_ = on; }
    bool touchEmulation() const { return touchEmulation_; }
    // Desktop mouse look. While captured, pointer motion comes only as travel ("Mouse X/Y";
    // a position fed is a move from the last one) and the primary pointer reads as held on the
    // right half of the screen, so the game's touch-first look rule turns the view with the
    // mouse. Releasing lets go of that hold and puts the pointer where the mouse got to. Never
    // with touch emulation (the mouse is a finger then).
    void setMouseCaptured(bool on);
    bool mouseCaptured() const { return captured_; }

    // ---- key bindings (read from the preference store whenever it changed) ----
    const KeyBindings& bindings() {
        syncBindings();
        return bindings_;
    }
    Input::Rebinding rebind(Key gameKey, Key key);  // also written into the store
    void resetBindings();
    void listenForKey(bool on);
    bool listening() const { return listening_; }
    Key heardKey() const { return heard_; }
    // ---- game controller ----
    // Buttons work the game keys they stand for (padKey); the left stick feeds "Horizontal"
    // and "Vertical" as the keyboard does; the right stick turns the view as the captured
    // mouse does, holding the primary pointer on the right half while it is pushed. Sticks
    // are -1..1 with y up. A pad that goes away lets go of everything it held.
    static constexpr float kStickDeadZone = 0.2f;
    // Pointer pixels per second of a full right-stick push.
    static constexpr float kPadLookPixels = 1200.f;
    void padButtonDown(PadButton button);
    void padButtonUp(PadButton button);
    void padStick(PadStick stick, Vec2 value);
    void padRemoved();
    static Key padKey(PadButton button);  // Key::None for a button the game does not use
    bool padHeld(PadButton button) const;
    bool padWentDown(PadButton button) const;
    Vec2 padStickValue(PadStick stick) const { return sticks_[int(stick)]; }

    // The device last used (see platform/input.h); Touch before any input with emulation on
    // or on a phone.
    InputDevice device() const;
    void setDevice(InputDevice d) { device_ = d, deviceKnown_ = true; }

    // ---- what the desktop asks of the game ----
    bool mouseCaptureAllowed() {
        syncBindings();
        return captureAllowed_;
    }
    void reportLookFrozen() { lookFrozen_ = true; }
    // The game said so in the frame that ran last (read between frames).
    bool lookFrozen() const { return lookFrozen_; }

    // ---- state of this frame (platform/input.h answers from these) ----
    bool held(Key key) const { return keys_[index(key)].held; }
    bool wentDown(Key key) const { return keys_[index(key)].down; }
    bool wentUp(Key key) const { return keys_[index(key)].up; }
    bool anyDown() const { return anyDown_; }
    float axis(std::string_view name) const;     // smoothed
    float axisRaw(std::string_view name) const;  // unsmoothed
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return frameDelta_; }  // pixels this frame
    const std::vector<Touch>& touches() const { return frameTouches_; }

    void earlyUpdate() override;

  private:
    struct KeyState {
        bool held = false, down = false, up = false;
        unsigned sources = 0;     // what holds it down after the events so far (kFrom...)
        bool pressed = false;     // a down event since the last frame
        bool released = false;    // an up event since the last frame
        bool deferredUp = false;  // pressed and released in one gap: goes up next frame
    };
    struct Finger {
        int id = 0;
        Vec2 position{0}, lastPosition{0};
        bool began = true;           // Began not yet reported
        bool up = false;             // lifted; reported as Ended on the next frame
        bool endedReported = false;  // gone at the next frame
        bool held = false;           // kept by a control, never the primary pointer
    };
    // What holds a key down: the keyboard or mouse (or a finger as the primary pointer), a pad
    // button, the right stick's look hold.
    static constexpr unsigned kFromDevice = 1, kFromPadLook = 4;  // pad buttons: 8 << button
    static size_t index(Key key);
    void press(Key key, unsigned source);  // by game key
    void release(Key key, unsigned source);
    void syncBindings();  // reloads the bindings (and the capture setting) when the store changed
    void padLook();       // in earlyUpdate: the right stick as pointer motion
    Finger* finger(int id);
    float rawAxis(int which) const;  // 0 Horizontal, 1 Vertical
    void reportUnknownAxis(std::string_view name) const;

    std::array<KeyState, size_t(Key::Count)> keys_{};  // by game key
    // By key pressed: the game key it went down as (None: up; Count: heard by a listener).
    std::array<Key, size_t(Key::Count)> pressedAs_{};
    KeyBindings bindings_;
    unsigned long prefsRevision_ = 0;
    bool bindingsRead_ = false;
    std::vector<std::string> bindingWarnings_;  // logged once each
    bool listening_ = false;
    Key heardPending_ = Key::None, heard_ = Key::None;
    bool captureAllowed_ = true;
    bool lookFrozen_ = false;
    bool anyDown_ = false;
    std::array<float, 2> smoothed_{};
    Vec2 mousePosition_{0};
    Vec2 pendingDelta_{0}, frameDelta_{0};
    bool havePointer_ = false;
    std::vector<Finger> fingers_;
    std::vector<Touch> frameTouches_;
    int primaryFinger_ = -1;  // the finger that drives mouse button 0, -1 for none
    bool touchEmulation_ = false;
    bool captured_ = false;
    Vec2 uncapturedPosition_{0};  // the pointer before the capture
    int screenW_ = 0, screenH_ = 0;
    mutable std::vector<std::string> unknownAxes_;
    std::array<bool, size_t(PadButton::Count)> padButtons_{};           // after the events so far
    std::array<bool, size_t(PadButton::Count)> padHeld_{}, padDown_{};  // this frame
    std::array<bool, size_t(PadButton::Count)> padPressed_{};  // a down event since the last frame
    std::array<Vec2, 2> sticks_{};
    bool padLooking_ = false;
    Vec2 beforePadLook_{0};  // the pointer before the right stick took it
    InputDevice device_ = InputDevice::KeyboardMouse;
    bool deviceKnown_ = false;
};

}  // namespace pf
