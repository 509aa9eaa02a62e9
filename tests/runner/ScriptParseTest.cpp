#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Fixtures.h"
#include "app/runner/Script.h"

using namespace app;
using pf::Key;
using runnertest::ParseOne;
namespace fs = std::filesystem;

TEST(ScriptParse, EveryCommand) {
    struct Case {
        const char* line;
        Op op;
        std::string target = "";
        Key key = Key::None;
        std::string duration = "0s";
        std::string within = "0s";
        pf::Vec2 point{0};
        int number = 0;
        std::string value = "";
        Compare compare = Compare::Eq;
    };
    const Case cases[] = {
        {"wait 1.5s", Op::Wait, "", Key::None, "1.5s"},
        {"wait 30f", Op::Wait, "", Key::None, "30f"},
        {"wait 200ms", Op::Wait, "", Key::None, "0.2s"},
        {"key down E", Op::KeyDown, "", Key::E},
        {"key up E", Op::KeyUp, "", Key::E},
        {"key tap Space", Op::KeyTap, "", Key::Space},
        {"key hold LeftShift 2s", Op::KeyHold, "", Key::LeftShift, "2s"},
        {"pointer move 0.5 0.25", Op::PointerMove, "", Key::None, "0s", "0s", {0.5f, 0.25f}},
        {"pointer down", Op::PointerDown},
        {"pointer up 1", Op::PointerUp, "", Key::None, "0s", "0s", {0, 0}, 1},
        {"pointer tap", Op::PointerTap},
        {"pointer capture on", Op::PointerCapture, "", Key::None, "0s", "0s", {0, 0}, 1},
        {"pointer capture off", Op::PointerCapture, "", Key::None, "0s", "0s", {0, 0}, 0},
        {"pad button A", Op::PadTap, "", Key::None, "0s", "0s", {0, 0}, 0},
        {"pad button tap B", Op::PadTap, "", Key::None, "0s", "0s", {0, 0}, 1},
        {"pad button down Start", Op::PadDown, "", Key::None, "0s", "0s", {0, 0}, 8},
        {"pad button up LB", Op::PadUp, "", Key::None, "0s", "0s", {0, 0}, 4},
        {"pad button hold RT 2s", Op::PadHold, "", Key::None, "2s", "0s", {0, 0}, 7},
        {"pad stick left 0.5 1", Op::PadStick, "", Key::None, "0s", "0s", {0.5f, 1}, 0},
        {"pad stick right -1 -0.25", Op::PadStick, "", Key::None, "0s", "0s", {-1, -0.25f}, 1},
        {"pad unplug", Op::PadUnplug},
        {"touch down 1 0.8 0.5", Op::TouchDown, "", Key::None, "0s", "0s", {0.8f, 0.5f}, 1},
        {"touch move 1 0.9 0.5", Op::TouchMove, "", Key::None, "0s", "0s", {0.9f, 0.5f}, 1},
        {"touch up 1", Op::TouchUp, "", Key::None, "0s", "0s", {0, 0}, 1},
        {"stick 0 1", Op::Stick, "", Key::None, "0s", "0s", {0, 1}},
        {"stick -0.5 0.25", Op::Stick, "", Key::None, "0s", "0s", {-0.5f, 0.25f}},
        {"stick release", Op::StickRelease},
        {"ui hold RestaurantUI/EatControl 2s", Op::UiHold, "RestaurantUI/EatControl", Key::None,
         "2s"},
        {"ui hold \"Eat Control\" 10f", Op::UiHold, "Eat Control", Key::None, "10f"},
        {"ui click SkipButton", Op::UiClick, "SkipButton"},
        {"ui click Canvas/Menu/Start within 3s", Op::UiClick, "Canvas/Menu/Start", Key::None, "0s",
         "3s"},
        {"ui set Settings/Volume 0.5",
         Op::UiSet,
         "Settings/Volume",
         Key::None,
         "0s",
         "0s",
         {0, 0},
         0,
         "0.5"},
        {"teleport to Counter/SeatPoint", Op::Teleport, "Counter/SeatPoint", Key::None, "0s", "5s"},
        {"walk to BackDoor", Op::WalkTo, "BackDoor", Key::None, "0s", "20s"},
        {"walk to BackDoor within 10s", Op::WalkTo, "BackDoor", Key::None, "0s", "10s"},
        {"look at Fish", Op::LookAt, "Fish", Key::None, "0s", "5s"},
        {"look at @SmartDoor#2 within 2s", Op::LookAt, "@SmartDoor#2", Key::None, "0s", "2s"},
        {"expect log \"can interact\"", Op::ExpectLog, "can interact"},
        {"expect log \"can interact\" within 5s", Op::ExpectLog, "can interact", Key::None, "0s",
         "5s"},
        {"expect log UnLocked!!", Op::ExpectLog, "UnLocked!!"},
        {"expect scene Warehouse within 30s", Op::ExpectScene, "Warehouse", Key::None, "0s", "30s"},
        {"expect scene EndAnimationWarehouse 1", Op::ExpectScene, "EndAnimationWarehouse 1"},
        {"expect shown \"[a gunshot]\" within 5s", Op::ExpectShown, "[a gunshot]", Key::None, "0s",
         "5s"},
        {"expect shown Einstellungen", Op::ExpectShown, "Einstellungen"},
        {"expect scene \"AnimationChaseScene 1\" within 2f", Op::ExpectScene,
         "AnimationChaseScene 1", Key::None, "0s", "2f"},
        {"expect field Player/FirstPersonController.SpeedM == 0",
         Op::ExpectField,
         "Player/FirstPersonController.SpeedM",
         Key::None,
         "0s",
         "0s",
         {0, 0},
         0,
         "0"},
        {"expect field @SmartDoor#2.DoorIsLocked != true within 1s",
         Op::ExpectField,
         "@SmartDoor#2.DoorIsLocked",
         Key::None,
         "0s",
         "1s",
         {0, 0},
         0,
         "true",
         Compare::Ne},
        {"expect field @Keypad.code >= 12",
         Op::ExpectField,
         "@Keypad.code",
         Key::None,
         "0s",
         "0s",
         {0, 0},
         0,
         "12",
         Compare::Ge},
        {"expect field A/B.label == \"two words\"",
         Op::ExpectField,
         "A/B.label",
         Key::None,
         "0s",
         "0s",
         {0, 0},
         0,
         "two words"},
        {"dump Player/FirstPersonController.isCrouching", Op::Dump,
         "Player/FirstPersonController.isCrouching"},
        {"scene load Warehouse2", Op::SceneLoad, "Warehouse2"},
        {"wait until log \"Show Inter Ads\"", Op::ExpectLog, "Show Inter Ads", Key::None, "0s",
         "60s"},
        {"wait until scene level3 within 90s", Op::ExpectScene, "level3", Key::None, "0s", "90s"},
        {"   key tap E   # trailing comment", Op::KeyTap, "", Key::E},
        {"expect log \"# not a comment\"", Op::ExpectLog, "# not a comment"},
        {"expect log \"say \\\"hi\\\"\"", Op::ExpectLog, "say \"hi\""},
    };
    for (const Case& c : cases) {
        Command got = ParseOne(c.line);
        EXPECT_EQ(got.op, c.op) << c.line;
        EXPECT_EQ(got.target, c.target) << c.line;
        EXPECT_EQ(got.key, c.key) << c.line;
        if (c.op == Op::Wait || c.op == Op::KeyHold) {
            EXPECT_EQ(got.duration.text(), c.duration) << c.line;
        }
        if (c.op != Op::Teleport) {
            EXPECT_EQ(got.within.text(), c.within) << c.line;
        }
        EXPECT_EQ(got.point, c.point) << c.line;
        EXPECT_EQ(got.number, c.number) << c.line;
        EXPECT_EQ(got.value, c.value) << c.line;
        EXPECT_EQ(got.compare, c.compare) << c.line;
    }
    Command ts = ParseOne("timescale 0");
    EXPECT_EQ(ts.op, Op::TimeScale);
    EXPECT_EQ(ts.amount, 0.f);
}

TEST(ScriptParse, LinesSourcesAndBlanks) {
    Script s;
    ParseError e;
    ASSERT_TRUE(ParseScript("# intro\n\n  key tap E  # use\r\nwait 1s\n", s, e)) << e.message;
    // An ASSERT, since the checks below index both commands and would read past the end of a
    // shorter list.
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].line, 3);
    // The source is the line without its indentation, its trailing comment and the carriage return
    // of a Windows line ending.
    EXPECT_EQ(s.commands[0].source, "key tap E");
    EXPECT_EQ(s.commands[1].line, 4);
    // An empty script is valid and has no commands. The same Script is passed in again on purpose
    // to the check: it still holds two commands from above, so the parser must clear old contents,
    // not append to them.
    EXPECT_TRUE(ParseScript("", s, e));
    EXPECT_TRUE(s.commands.empty());
}

// Messages are compared in full, so rewording one in the parser means changing its row here. The
// usual form is the script name, the line number, the offending line and then the reason. Bad
// quoting and control characters leave out the line's text.
TEST(ScriptParse, BadLinesGiveExactErrors) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Rows often come in pairs that look alike but must be told apart: "wait nans" is no duration
    // at all while "wait 1e300s" is a number that is too long, and "expect log" lacks its text
    // while an empty pair of quotes gives an empty one. The row starting with "# fine" shows that
    // the number follows the failing line, here 2.
    const Case cases[] = {
        {"jump", "script:1: jump: unknown command \"jump\""},
        {"wait", "script:1: wait: missing duration"},
        {"wait 5", "script:1: wait 5: bad duration \"5\" (write 1.5s, 200ms or 30f)"},
        {"wait -1s", "script:1: wait -1s: bad duration \"-1s\" (write 1.5s, 200ms or 30f)"},
        {"wait 1.5f", "script:1: wait 1.5f: bad duration \"1.5f\" (write 1.5s, 200ms or 30f)"},
        {"wait nans", "script:1: wait nans: bad duration \"nans\" (write 1.5s, 200ms or 30f)"},
        {"wait 1e300s", "script:1: wait 1e300s: duration \"1e300s\" is too long"},
        {"wait 99999999999f", "script:1: wait 99999999999f: duration \"99999999999f\" is too long"},
        {"wait 1s 2s", "script:1: wait 1s 2s: unexpected \"2s\""},
        {"# fine\nkey press E",
         "script:2: key press E: unknown key action \"press\" (want down, "
         "up, tap, hold)"},
        {"key", "script:1: key: missing key action (want down, up, tap, hold)"},
        {"key down Foo", "script:1: key down Foo: unknown key \"Foo\""},
        {"key down None", "script:1: key down None: unknown key \"None\""},
        {"key down", "script:1: key down: missing key name"},
        {"key hold E", "script:1: key hold E: missing duration"},
        {"key tap E within 2s", "script:1: key tap E within 2s: unexpected \"within\""},
        {"pointer move 1.5 0",
         "script:1: pointer move 1.5 0: \"1.5\" is not a viewport "
         "coordinate (0..1)"},
        {"pointer move 0.5", "script:1: pointer move 0.5: missing y"},
        {"pointer capture", "script:1: pointer capture: missing on or off"},
        {"pad", "script:1: pad: missing pad action (want button, stick, unplug)"},
        {"pad press A",
         "script:1: pad press A: unknown pad action \"press\" (want button, stick, unplug)"},
        {"pad button", "script:1: pad button: missing pad button"},
        {"pad button a",
         "script:1: pad button a: unknown pad button \"a\" (A, B, X, Y, LB, RB, LT, RT, Start, "
         "Back)"},
        {"pad button hold A", "script:1: pad button hold A: missing duration"},
        {"pad button A now", "script:1: pad button A now: unexpected \"now\""},
        {"pad stick up 0 1",
         "script:1: pad stick up 0 1: pad stick wants left or right, not \"up\""},
        {"pad stick left 0.5", "script:1: pad stick left 0.5: missing y"},
        {"pad stick left 1.5 0",
         "script:1: pad stick left 1.5 0: \"1.5\" is not a stick push (-1..1)"},
        {"pad stick right 0 nan",
         "script:1: pad stick right 0 nan: \"nan\" is not a stick push (-1..1)"},
        {"pad unplug now", "script:1: pad unplug now: unexpected \"now\""},
        {"pointer capture yes",
         "script:1: pointer capture yes: pointer capture wants on or off, not \"yes\""},
        {"pointer capture on now", "script:1: pointer capture on now: unexpected \"now\""},
        {"pointer down 3",
         "script:1: pointer down 3: button must be a whole number 0..2, not \"3\""},
        {"touch down x 0 0",
         "script:1: touch down x 0 0: finger must be a whole number 0..31, "
         "not \"x\""},
        {"touch up 1 0.5", "script:1: touch up 1 0.5: unexpected \"0.5\""},
        {"ui click", "script:1: ui click: missing widget"},
        {"ui press Start",
         "script:1: ui press Start: unknown ui action \"press\" (want click, "
         "set, hold)"},
        {"ui hold Start", "script:1: ui hold Start: missing duration"},
        {"ui hold Start 2s more", "script:1: ui hold Start 2s more: unexpected \"more\""},
        {"stick 0", "script:1: stick 0: missing y"},
        {"stick 1.5 0", "script:1: stick 1.5 0: \"1.5\" is not a stick push (-1..1)"},
        {"stick up 1", "script:1: stick up 1: \"up\" is not a stick push (-1..1)"},
        {"stick release now", "script:1: stick release now: unexpected \"now\""},
        {"ui set Volume", "script:1: ui set Volume: missing value"},
        {"walk BackDoor", "script:1: walk BackDoor: walk needs \"to\""},
        {"look Fish", "script:1: look Fish: look needs \"at\""},
        {"walk to", "script:1: walk to: missing target"},
        {"walk to Door within", "script:1: walk to Door within: \"within\" needs a duration"},
        {"walk to Door within 5s now",
         "script:1: walk to Door within 5s now: unexpected \"now\" "
         "after the duration"},
        {"walk to Door within soon",
         "script:1: walk to Door within soon: bad duration \"soon\" "
         "(write 1.5s, 200ms or 30f)"},
        {"teleport to Seat within 2s",
         "script:1: teleport to Seat within 2s: teleport takes no "
         "\"within\""},
        {"expect", "script:1: expect: missing expect action (want log, scene, field, shown)"},
        {"expect log", "script:1: expect log: missing log text"},
        {"expect log \"open", "script:1: unterminated quote"},
        {"expect log \"a\"b", "script:1: text right after a closing quote"},
        {"expect log \"\" within 1s", "script:1: expect log \"\" within 1s: empty log text"},
        {"expect field A.b",
         "script:1: expect field A.b: needs a comparison (==, !=, <, <=, >, "
         ">=) and a value"},
        {"expect field == 3", "script:1: expect field == 3: missing field selector"},
        {"expect field A.b ==", "script:1: expect field A.b ==: missing value"},
        {"dump", "script:1: dump: missing selector"},
        {"scene Warehouse",
         "script:1: scene Warehouse: unknown scene action \"Warehouse\" (want "
         "load)"},
        {"timescale -1", "script:1: timescale -1: time scale must be a number 0..100, not \"-1\""},
        {"wait until tea",
         "script:1: wait until tea: unknown wait action \"tea\" (want log, "
         "scene)"},
        {"key tap E\x01", "script:1: control character in line"},
    };
    for (const Case& c : cases) {
        // Both are new for each row, so no message or command from an earlier row can make a later
        // one pass.
        Script s;
        ParseError e;
        EXPECT_FALSE(ParseScript(c.text, s, e)) << c.text;
        EXPECT_EQ(e.message, c.message) << c.text;
    }
}

// Only a regular file is a script: a folder or a pipe is a clear error, never an empty run.
TEST(ScriptParse, APathThatIsNotAReadableFileIsAClearError) {
    const fs::path dir = fs::temp_directory_path() / ("pf-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"no/such/script.txt", "cannot read script \"no/such/script.txt\""},
        {(dir / "folder").string(),
         "cannot read script \"" + (dir / "folder").string() + "\": it is a folder"},
        {(dir / "pipe").string(),
         "cannot read script \"" + (dir / "pipe").string() + "\": it is a pipe"},
    };
    for (const Case& c : cases) {
        Script s;
        ParseError e;
        ::alarm(20);  // a reader that blocks on the pipe fails here instead of hanging
        EXPECT_FALSE(LoadScript(c.path, s, e)) << c.path;
        ::alarm(0);
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.line, 0);
    }
    fs::remove_all(dir);
}
