// Input scripts: one command per line, played frame by frame against a running game.
//
//   # a comment (also after a command)
//   wait 1.5s | wait 30f | wait 200ms
//   key down E | key up E | key tap Space | key hold LeftShift 2s
//   pointer move 0.5 0.5 | pointer down [button] | pointer up [button] | pointer tap [button]
//   pointer capture on | pointer capture off   (the desktop's mouse look, as after a click)
//   touch down 1 0.8 0.5 | touch move 1 0.9 0.5 | touch up 1
//   pad button A | pad button down A | pad button up A | pad button hold RT 2s
//   pad stick left 0.5 1 | pad stick right -1 0 | pad unplug
//   stick 0 1 | stick -0.5 0.5 | stick release   (the on-screen stick, by its own reach)
//   ui click SkipButton [within 5s] | ui set Settings/Volume 0.5 | ui hold EatControl 2s
//   teleport to Counter/SeatPoint | walk to BackDoor [within 10s] | look at Fish [within 5s]
//   expect log "can interact" [within 5s] | expect scene Warehouse [within 30s]
//   expect field Player/FirstPersonController.SpeedM == 0 [within 2s]
//   wait until log "text" [within 60s] | wait until scene NAME [within 60s]
//   dump Player/FirstPersonController.isCrouching
//   scene load NAME | timescale 0.5
//
// A script whose first command is `scene load NAME` starts in that scene (unless the command
// line names one). Pointer and touch coordinates are viewport units (0..1, origin
// bottom-left). Names with spaces may be quoted ("EndAnimationWarehouse 1"), or written bare
// up to `within`. Each command is one row of app/runner/CommandRow.h: its words, its reading
// and writing, and what it does as it plays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/types.h"

namespace app {

// A stretch of time: seconds of real (unscaled) frame time, or a count of frames.
struct Duration {
    double seconds = 0;
    long frames = -1;  // >= 0: a frame count instead of seconds
    bool inFrames() const { return frames >= 0; }
    std::string text() const;  // "1.5s", "30f"
};

enum class Op {
    Wait,
    KeyDown,
    KeyUp,
    KeyTap,
    KeyHold,
    PointerMove,
    PointerDown,
    PointerUp,
    PointerTap,
    PointerCapture,  // number: 1 on, 0 off
    TouchDown,
    TouchMove,
    TouchUp,
    PadDown,  // number: the pad button
    PadUp,
    PadTap,
    PadHold,
    PadStick,  // number: 0 left, 1 right; point: the push, -1..1 each
    PadUnplug,
    Stick,  // point: the push, -1..1 on each axis, in the stick's own reach
    StickRelease,
    UiClick,
    UiHold,
    UiSet,
    Teleport,
    WalkTo,
    LookAt,
    ExpectLog,
    ExpectScene,
    ExpectField,
    ExpectShown,  // target: words drawn on screen this frame, as the player reads them
    Dump,
    Watch,  // target: the object whose sight and sounds go to the log
    SceneLoad,
    TimeScale,
    Count  // not a command: how many kinds there are
};

enum class Compare { Eq, Ne, Lt, Le, Gt, Ge };

struct Command {
    Op op = Op::Wait;
    int line = 0;        // 1-based line in the script
    std::string source;  // the command as written, without comment or surrounding blanks
    pf::Key key = pf::Key::None;
    Duration duration;   // wait, key hold, ui hold
    Duration within;     // how long a condition may take; 0s = must hold now
    pf::Vec2 point{0};   // viewport units
    int number = 0;      // pointer button or finger id
    float amount = 0;    // timescale
    std::string target;  // selector, scene name or log text
    Compare compare = Compare::Eq;
    std::string value;  // expect field: the value to compare with; ui set: the value
};

struct Script {
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;
    std::string message;  // "script:3: key down Foo: unknown key \"Foo\""
};

// Parses the whole text; false with the first error when a line is bad.
bool ParseScript(std::string_view text, Script& out, ParseError& error);
// Reads and parses a file.
bool LoadScript(const std::string& path, Script& out, ParseError& error);
// The command as a script line ("key down W", "expect scene \"Yard\""), written by its
// command's row: parsed back, it gives the same command.
std::string FormatCommand(const Command& c);

const char* CompareText(Compare c);  // "=="

}  // namespace app
