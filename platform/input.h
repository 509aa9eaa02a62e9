// Input as the game reads it: keys, the four named axes, the primary pointer (the first finger
// on a touch screen), touches, the screen size and the cursor. Fed by the desktop or a script.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace pf {

// Key names are the ones scene files and input scripts use ("E", "Space", "LeftShift").
enum class Key : int {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

std::string_view KeyName(Key key);       // "LeftShift"
Key KeyFromName(std::string_view name);  // Key::None when unknown
std::string_view KeyLabel(Key key);      // the key as a player reads it: "Left Shift", "1"

// Buttons of a game controller, by position (south is A on most pads). Each stands for one of
// the game's keys; the sticks feed the axes and the look.
enum class PadButton : int {
    South,  // the interact key (E)
    East,   // the skip (Space)
    West,
    North,
    LeftBumper,    // crouch
    RightBumper,   // run
    LeftTrigger,   // crouch
    RightTrigger,  // run
    Start,         // pause (Escape)
    Back,
    Count
};
enum class PadStick : int { Left, Right };  // left walks, right looks

std::string_view PadButtonName(PadButton b);         // "A", "B", "X", "Y", "LB", ... "Start"
PadButton PadButtonFromName(std::string_view name);  // Count when unknown

// Which hands are on the game: the last device that pressed, moved or touched something.
enum class InputDevice : int { KeyboardMouse, Touch, Gamepad };

// One finger on a touch screen, as this frame saw it.
struct Touch {
    int fingerId = 0;       // the same for one finger from Began to Ended
    Vec2 position{0};       // pixels, origin bottom-left
    Vec2 deltaPosition{0};  // pixels moved since last frame
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// Free; held by the window for mouse look; kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

namespace Input {
bool GetKey(Key key);      // held this frame
bool GetKeyDown(Key key);  // went down this frame
bool GetKeyUp(Key key);    // went up this frame
bool anyKeyDown();         // any key or button went down this frame
// "Horizontal"/"Vertical": -1..1 easing at 3 units/s; "Mouse X/Y": pointer pixels this frame x 0.1
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);  // unsmoothed
bool GetMouseButton(int button);          // 0 = primary pointer / first finger; 0..2, else false
bool GetMouseButtonDown(int button);      // went down this frame
bool GetMouseButtonUp(int button);        // went up this frame
Vec2 mousePosition();                     // pixels, origin bottom-left; first finger on touch
int touchCount();                         // fingers this frame, including those that just Ended
Touch GetTouch(int index);                // 0 <= index < touchCount(); outside that, an empty Touch

// Key bindings. The game always asks for its own keys (E, Space, LeftShift...); the player may
// have moved any of them to another key. The bindings are a swap table: moving E to F puts
// what F did on E, so no key is ever lost or doubled. They live in the preference store as
// "KeyBinding.E": "F" and are read again whenever the store changes; a bad entry is ignored
// with a warning.
inline constexpr std::string_view kKeyBindingPrefix = "KeyBinding.";
Key boundKey(Key gameKey);               // the key the player presses for gameKey now
std::string_view keyLabel(Key gameKey);  // its name for prompts: "E", "Left Shift"
struct Rebinding {
    enum class Outcome {
        Swapped,    // on the new key; what that key gave moved to gameKey's old key
        Unchanged,  // gameKey was on that key already
        Refused     // the key (or gameKey) cannot be moved: walking, the pointer, fullscreen
    } outcome = Outcome::Refused;
    // Swapped: the game key now on gameKey's old key. It is a conflict the player should hear
    // of when the game reads that key; otherwise the old key simply does nothing now.
    Key displaced = Key::None;
};
// Puts gameKey on `key` and writes the change into the preference store (not saved).
Rebinding rebind(Key gameKey, Key key);
bool mayRebind(Key key);  // false for the keys that never move (W A S D, arrows, Mouse0, F11)
void resetBindings();     // every key back on itself; the stored bindings are removed
// Listening for a new key: while on, the next key pressed (not the primary pointer) goes to
// nothing in the game; heardKey() names it for that one frame and listening ends.
void listenForKey(bool on);
bool listening();  // on, and no key heard yet
Key heardKey();    // Key::None in frames that heard nothing

InputDevice device();  // the device last used; Touch from the start on a phone
// The name of the control that works game key `key` on the device in use: the bound key's
// label, the pad button ("A") with a gamepad, empty on a touch screen (the prompt itself is
// tapped).
std::string_view controlLabel(Key gameKey);
// The desktop's mouse look by capture (after a click into the window) can be turned off by
// the player, for a look that turns only while the left button is held on the right half.
// Stored as "True"/"False"; capture is allowed unless it reads "False" (in any case).
inline constexpr std::string_view kMouseCaptureKey = "MouseCapture";
bool mouseCaptureAllowed();  // as the preference reads now
// The game says, each frame it is so, that the player's look does not turn now (a talk or a
// cutscene holds the view): the desktop lets go of a captured mouse for that time.
void reportLookFrozen();
}  // namespace Input

namespace Screen {
int width();   // pixels of the window (or the headless run's screen)
int height();  // the same, upward
}  // namespace Screen

namespace Cursor {
void setLockState(CursorLockMode mode);  // survives scene loads
CursorLockMode lockState();              // as last set
void setVisible(bool visible);           // survives scene loads
bool visible();                          // as last set
}  // namespace Cursor

}  // namespace pf
