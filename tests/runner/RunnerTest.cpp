/*
 * Plays short scripts in small test scenes and checks what they leave behind. Most Runner tests
 * see a run from outside, through RunScript or RunWith: its exit code, error text and log. The
 * Steering tests build an engine themselves, load a scene and step it around a ScriptPlayer, frame
 * by frame, then measure where the player stands and looks. Positions, field values and messages
 * expected here belong to the scenes the fixtures install, so a change to those scenes can move
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "platform/graphics.h"

using namespace runnertest;
using app::ScriptPlayer;
namespace fs = std::filesystem;

// One script through many of the commands, with values that follow from the run's settings.
// Holding a key for 0.5 s gives 30 held frames, so a frame is 1/60 s. The pointer at 0.25, 0.5 of
// the screen lands at 320,360, which makes the screen 1280 by 720.
TEST(Runner, PassingScriptExitsZero) {
    RunResult r = RunScript(R"(# a day in the yard
expect log "logic awake in Yard"
wait 2f
key tap E
expect log "can interact"
expect log "E up" within 2f
expect field Logic/RtLogic.presses == 1
expect field Logic/RtLogic.ratio < 0.75
expect field @RtLogic.label == "idle"
key hold LeftShift 0.5s
expect field Logic/RtLogic.heldFrames == 30
dump Logic/RtLogic.label
pointer move 0.25 0.5
pointer tap
expect log "pointer down at 320,360"
touch down 3 0.5 0.5
wait 1f
touch up 3
expect log "finger 3"
key tap Space
expect scene Warehouse within 2f
expect scene Warehouse
expect log "logic awake in Warehouse"
)");
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The bracketed 3 pins down when the line was logged, not merely that it was. The dump's
    // number is left open, so that search begins at the closing bracket.
    EXPECT_NE(r.log.find("[3] can interact\n"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("] dump Logic/RtLogic.label = \"idle\"\n"), std::string::npos) << r.log;
}

// The message has a fixed shape: script, line number, the command as written, then the reason.
TEST(Runner, FailedExpectationsSayWhichLineAndWhy) {
    struct Case {
        const char* script;
        const char* err;
    };
    const Case cases[] = {
        {"expect log \"nope\"", "script:1: expect log \"nope\": not logged\n"},
        {"wait 1f\nexpect log \"nope\" within 0.5s",
         "script:2: expect log \"nope\" within 0.5s: not logged within 0.5s\n"},
        {"key tap E\nexpect log \"can interact\"\nexpect log \"can interact\"",
         "script:3: expect log \"can interact\": not logged\n"},
        {"expect scene Warehouse", "script:1: expect scene Warehouse: the scene is \"Yard\"\n"},
        {"key tap E\nexpect field Logic/RtLogic.presses == 3 within 3f",
         "script:2: expect field Logic/RtLogic.presses == 3 within 3f: Logic/RtLogic.presses is "
         "1 within 3f\n"},
        {"expect field Logic/RtLogic.label != \"idle\"",
         "script:1: expect field Logic/RtLogic.label != \"idle\": Logic/RtLogic.label is "
         "\"idle\"\n"},
        {"key tap L\nwait 1s",
         "script:2: wait 1s: unknown scene \"Nowhere\"; known scenes: \"Maze\", \"Warehouse\", "
         "\"Yard\"\n"},
        {"key tap Q\nwait 1s", "script:2: wait 1s: the game quit before the script ended\n"},
        {"scene load Attic",
         "script:1: scene load Attic: unknown scene \"Attic\"; known scenes: \"Maze\", "
         "\"Warehouse\", \"Yard\"\n"},
    };
    for (const Case& c : cases) {
        RunResult r = RunScript(c.script);
        EXPECT_EQ(r.exit, 1) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
        // The log file says it too, for whoever reads only the log.
        EXPECT_NE(r.log.find(std::string("error: ") + c.err), std::string::npos) << r.log;
    }
}

TEST(Runner, SelectorErrorsFailTheLine) {
    for (const char* script :
         {"walk to Nowhere", "look at @NoSuchClass", "teleport to Counter/Nope",
          "dump Logic/RtLogic.nofield", "expect field Logic/RtLogic == 1"}) {
        RunResult r = RunScript(script);
        EXPECT_EQ(r.exit, 1) << script;
        // rfind from position 0 can match only at the very start, which makes this a starts-with
        // check. The reason after the colon is left open.
        EXPECT_EQ(r.err.rfind(std::string("script:1: ") + script + ": ", 0), 0u) << r.err;
    }
}

TEST(Runner, ExitCodes) {
    // A script that ends, a game that quits on the last command: 0.
    EXPECT_EQ(RunScript("wait 3f").exit, 0);
    EXPECT_EQ(RunScript("key tap Q").exit, 0);
    // --max-frames stops a longer script early, and says so.
    RunResult capped = RunScript("wait 10s", "Yard", 5);
    // Ten seconds would be 600 frames; the cap ends the run after 5. Being cut short is not a
    // failure, so the exit code stays 0 and the note in the error text is the only sign.
    EXPECT_EQ(capped.exit, 0);
    EXPECT_EQ(capped.err, "stopped after 5 frames (--max-frames)\n");
    // An unknown first scene: 1, naming the known ones.
    RunResult unknown = RunScript("wait 1f", "Attic");
    EXPECT_EQ(unknown.exit, 1);
    EXPECT_EQ(unknown.err,
              "unknown scene \"Attic\"; known scenes: \"Maze\", \"Warehouse\", \"Yard\"\n");
    // With no --scene, a script that opens with `scene load` starts there; else the game
    // starts at the story's first scene (here "Warehouse").
    RunResult own = RunScript("scene load Yard\nexpect scene Yard\nwait 1f", "");
    EXPECT_EQ(own.exit, 0) << own.err;
    RunResult story = RunScript("expect scene Warehouse\nwait 1f", "");
    // The script loads nothing itself, so this passes only if the run began in Warehouse.
    EXPECT_EQ(story.exit, 0) << story.err;
    // A bad script line: 1 before anything runs.
    RunResult bad = RunScript("wait 1f\nkey smash E");
    EXPECT_EQ(bad.exit, 1);
    EXPECT_EQ(bad.err,
              "script:2: key smash E: unknown key action \"smash\" (want down, up, tap, hold)\n");
    EXPECT_EQ(bad.log, "");
}

// Paths the run cannot use are failures before anything plays, never an empty success.
TEST(Runner, ScriptAndPreferencePathsThatAreNotFilesExitOne) {
    const std::string folder = TempPath("not-a-file");
    fs::create_directories(folder);
    // Each case carries whole options, because RunScript takes script text and cannot be given a
    // folder as the script path. The lambdas run at once and set the one field that differs.
    struct Case {
        const char* name;
        app::Options options;
        std::string err;
    } cases[] = {
        {"--script DIR",
         [&] {
             app::Options o;
             o.script = folder;
             return o;
         }(),
         "cannot read script \"" + folder + "\": it is a folder\n"},
        {"--prefs DIR",
         [&] {
             app::Options o;
             o.prefs = folder;
             return o;
         }(),
         "[prefs] cannot use " + folder + ": a folder; preferences are kept in memory only\n"},
    };
    for (Case& c : cases) {
        // Settings common to both cases. sceneGiven is set by hand because no command line is
        // parsed here. The frame limit ends the run should a bad path be accepted, since the
        // --prefs case has no script to end it.
        c.options.scene = "Yard";
        c.options.sceneGiven = true;
        c.options.maxFrames = 3;
        RunResult r = RunWith(c.options);
        EXPECT_EQ(r.exit, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        // The folder must still be there under its own name, neither replaced by a file nor moved
        // aside to a .corrupt name.
        EXPECT_TRUE(fs::is_directory(folder)) << c.name;
        EXPECT_FALSE(fs::exists(folder + ".corrupt")) << c.name;
    }
    fs::remove_all(folder);
}

// Two runs with the same arguments must log the same text to the last character. Anything that
// reads the clock, draws unseeded random numbers or keeps state from the first run would show up
// as a difference.
TEST(Runner, SameScriptSameLog) {
    const char* script = R"(key tap E
walk to BackDoor within 15s
look at Fish
key hold D 0.3s
dump Player
dump Logic/RtLogic
wait 1s
key tap E
)";
    RunResult a = RunScript(script);
    RunResult b = RunScript(script);
    // Checked before the logs are compared: two runs that fail at the same line would also have
    // equal logs.
    ASSERT_EQ(a.exit, 0) << a.err;
    EXPECT_NE(a.log.find("dump Player = object \"Player\""), std::string::npos) << a.log;
    // One tap of E comes before the dump and the other after it, so the count is 1 here.
    EXPECT_NE(a.log.find("dump Logic/RtLogic.presses = 1\n"), std::string::npos) << a.log;
    EXPECT_EQ(a.log, b.log);
}

// ---- steering, in-process, to look at where the player ended up ----

namespace {

// What is kept of a play once its engine is gone, copied out as plain values. The position is the
// Player object's, while the forward direction is the main camera's.
struct Played {
    ScriptPlayer::Status status;
    std::string failure;
    pf::Vec3 position;
    pf::Vec3 forward;
    long frames = 0;
};

// Plays the text in Yard on a fresh engine with fixed 1/60 s frames. The text must end in a scene
// with a Player object and a main camera, as both are read afterwards.
Played play(const std::string& text, const WalkerSetup& walker = {}) {
    pf::Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"Renderer"});
    InstallScenes(engine, walker);
    // EXPECT, not ASSERT, here and below: ASSERT returns without a value, which a function
    // returning Played cannot do.
    EXPECT_TRUE(engine.loadSceneNow("Yard"));
    app::Script script;
    app::ParseError pe;
    EXPECT_TRUE(app::ParseScript(text, script, pe)) << pe.message;
    ScriptPlayer player(std::move(script), engine);
    Played out;
    const float dt = 1.f / 60;
    // beforeFrame comes first and its status ends the loop, so no frame is stepped once the script
    // has finished or failed. The cap, about 28 minutes of game time, stops a script that would
    // not end; its status is then still Running and fails the caller's check.
    while (player.beforeFrame() == ScriptPlayer::Status::Running && out.frames < 100000) {
        engine.step(dt);
        player.afterFrame(dt);
        ++out.frames;
    }
    out.status = player.status();
    out.failure = player.failure();
    pf::GameObject* p = engine.scene().findByPath("Player");
    out.position = p->transform().position();
    out.forward = pf::Camera::main()->transform().forward();
    return out;
}

// Angle in degrees between the view and the line from one point to the other. forward must have
// length 1, and the two points must differ. The clamp is needed because rounding can push the dot
// product just past 1, say to 1.0000001, where acos gives nan.
float degreesOff(const pf::Vec3& forward, const pf::Vec3& from, const pf::Vec3& target) {
    pf::Vec3 to = glm::normalize(target - from);
    return glm::degrees(std::acos(std::clamp(glm::dot(forward, to), -1.f, 1.f)));
}

// Distance along the ground: x and z count, height does not.
float flat(const pf::Vec3& a, const pf::Vec3& b) {
    return glm::length(pf::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

// The look speed runs from 0.05 to 40 and one case flips an axis, so the steering cannot rely on
// one fixed amount of input per degree. Only the last of the three targets is measured. It lies
// about 19 degrees below eye level (1.6 down over 4.7 along the ground), so pitch counts as well
// as turning.
TEST(Steering, LookAtTurnsTheViewWithAnyLookSetting) {
    const pf::Vec3 fish{5, 1.6f, 8};
    struct Case {
        const char* name;
        WalkerSetup walker;
    };
    const Case cases[] = {
        {"default", {}},          {"slow look", {0.3f}},       {"fast look", {9}},
        {"very fast look", {40}}, {"very slow look", {0.05f}}, {"inverted look", {2, true}},
    };
    for (const Case& c : cases) {
        Played p = play("look at Fish\nlook at HighShelf\nlook at Counter/SeatPoint", c.walker);
        EXPECT_EQ(p.status, ScriptPlayer::Status::Finished) << c.name << ": " << p.failure;
        pf::Vec3 eye = p.position + pf::Vec3(0, 1.6f, 0);
        EXPECT_LT(degreesOff(p.forward, eye, pf::Vec3(2.5f, 0, -4)), 3.5f) << c.name;
    }
    // Fish is at eye height, 1.6, so this needs a sideways turn alone: its direction is about 32
    // degrees off the z axis (5 across, 8 along).
    Played once = play("look at Fish");
    EXPECT_LT(degreesOff(once.forward, pf::Vec3(0, 1.6f, 0), fish), 3.5f);
    EXPECT_LT(once.frames, 60);  // a second is plenty
}

// With a look speed of 0 no input can turn the view, so the command has to give up at its time
// limit. The angle in the message is measured, so the text is checked on both sides of it.
TEST(Steering, LookAtFailsWhenTheViewDoesNotTurn) {
    Played p = play("look at Fish within 1s", WalkerSetup{0});
    EXPECT_EQ(p.status, ScriptPlayer::Status::Failed);
    EXPECT_EQ(p.failure.rfind("script:1: look at Fish within 1s: the view is still ", 0), 0u)
        << p.failure;
    EXPECT_NE(p.failure.find(" degrees off within 1s"), std::string::npos) << p.failure;
}

// The distance is taken when the whole script is over, so a player that arrives but slides on past
// 0.6 m fails too. The second walk starts wherever the first one stopped.
TEST(Steering, WalkToArrivesWithEasedAndRawAxes) {
    for (bool raw : {false, true}) {
        WalkerSetup w;
        w.rawAxes = raw;
        Played p = play("walk to BackDoor\nwalk to Counter/SeatPoint within 10s", w);
        EXPECT_EQ(p.status, ScriptPlayer::Status::Finished) << raw << ": " << p.failure;
        EXPECT_LT(flat(p.position, {2.5f, 0, -4}), 0.6f) << raw;
    }
}

// The same walk succeeds without the limit in the test above, so it is the one second that makes
// it fail.
TEST(Steering, WalkToFailsInTimeWhenTheWayIsTooLong) {
    Played p = play("walk to BackDoor within 1s");
    EXPECT_EQ(p.status, ScriptPlayer::Status::Failed);
    EXPECT_EQ(p.failure.rfind("script:1: walk to BackDoor within 1s: still ", 0), 0u) << p.failure;
    EXPECT_NE(p.failure.find(" m away within 1s"), std::string::npos) << p.failure;
}

// Measured in all three axes and to 1e-4, against 0.6 m for a walk: the player is put on the
// point, not steered to it.
TEST(Steering, TeleportMovesThePlayerOnly) {
    Played p = play("teleport to Counter/SeatPoint");
    EXPECT_EQ(p.status, ScriptPlayer::Status::Finished) << p.failure;
    EXPECT_LT(glm::length(p.position - pf::Vec3(2.5f, 0, -4)), 1e-4f);
}

TEST(Runner, SeedDecidesTheRandomStream) {
    // Restarts the shared random stream, so numbers drawn by earlier tests do not matter. The
    // result holds 8 floats from 2 to 3 at 0 to 7, then 8 whole numbers from -2 up to 1 at 8 to
    // 15.
    auto draw = [](uint64_t seed) {
        pf::Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 8; ++i) v.push_back(pf::Random::Range(2.f, 3.f));
        for (int i = 0; i < 8; ++i) v.push_back(float(pf::Random::Range(-2, 2)));
        return v;
    };
    std::vector<float> a = draw(7), b = draw(7), c = draw(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(a[i], 2.f);
        EXPECT_LE(a[i], 3.f);
        EXPECT_GE(a[8 + i], -2.f);
        EXPECT_LE(a[8 + i], 1.f);  // the upper end is exclusive for whole numbers
    }
    // A range with nothing in it, or one given backwards, returns its first argument.
    EXPECT_EQ(pf::Random::Range(5, 5), 5);
    EXPECT_EQ(pf::Random::Range(5, 1), 5);

    // The runner seeds the stream from --seed before the first scene starts.
    auto dice = [](uint64_t seed) {
        // Cuts the log from the first "dice" to the end of that line. A missing entry gives an
        // empty string, which is ruled out first below, since two empty strings would pass as
        // equal.
        std::string log = RunScript("wait 1f", "Yard", -1, seed).log;
        size_t at = log.find("dice");
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    };
    EXPECT_NE(dice(1), "");
    EXPECT_EQ(dice(1), dice(1));
    EXPECT_NE(dice(1), dice(2));
}

// Steps the engine itself instead of using play, because the route matters and not just the end
// point. The loop needs no frame cap: the script's own 30 s limit ends it after about 1800 frames.
TEST(Steering, WalkToGoesRoundWallsOnTheNavMesh) {
    pf::Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"Renderer"});
    InstallScenes(engine);
    ASSERT_TRUE(engine.loadSceneNow("Maze"));
    app::Script script;
    app::ParseError pe;
    ASSERT_TRUE(app::ParseScript("walk to Beyond within 30s", script, pe)) << pe.message;
    ScriptPlayer player(std::move(script), engine);
    pf::Transform& body = engine.scene().findByPath("Player")->transform();
    // Stays at -100 if the player never crosses z = 0, which then fails the check against 6 at the
    // end.
    float crossedAtX = -100;
    float lastZ = body.position().z;
    while (player.beforeFrame() == ScriptPlayer::Status::Running) {
        engine.step(1.f / 60);
        player.afterFrame(1.f / 60);
        pf::Vec3 p = body.position();
        // Notes x in the frame where z goes from below 0 to 0 or more, for example from -0.02 to
        // 0.01. A later crossing the same way would overwrite it.
        if (lastZ < 0 && p.z >= 0) crossedAtX = p.x;
        lastZ = p.z;
    }
    EXPECT_EQ(player.status(), ScriptPlayer::Status::Finished) << player.failure();
    EXPECT_LT(flat(body.position(), {0, 0, 5}), 0.6f);
    // The wall runs from x = -10 to 6: the walk went through the gap east of it.
    EXPECT_GT(crossedAtX, 6.f);
}

TEST(Runner, ClassListShowsFieldsDefaultsAndSteps) {
    std::FILE* out = std::tmpfile();
    app::PrintClasses(out);
    // Goes back to the start before reading; C also requires a reposition between writing and
    // reading the same stream.
    std::rewind(out);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    std::fclose(out);
    // The leading line break ties the class name to the start of a line. The fields are matched as
    // one block, so their order and defaults are fixed too, while the RtWalker fields below may
    // stand in any order.
    EXPECT_NE(text.find("\nRtLogic\n  field presses: int = 0\n  field heldFrames: int = 0\n"
                        "  field label: text = \"idle\"\n  field ratio: float = 0.5\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nRtWalker\n"), std::string::npos);
    EXPECT_NE(text.find("  field head: transform = null  optional\n"), std::string::npos);
    EXPECT_NE(text.find("  field fieldOfView: float = 60  range 1..179\n"), std::string::npos);
}

TEST(Runner, UiClickTapsLikeAPlayer) {
    RunResult free =
        RunScript("wait 1f\nui click Canvas/Free\nexpect log \"clicked Free\"", "Warehouse");
    EXPECT_EQ(free.exit, 0) << free.err;
    // Under the veil: the click fails the run and no step behind it runs.
    RunResult covered = RunScript("wait 1f\nui click Canvas/Start", "Warehouse");
    EXPECT_EQ(covered.exit, 1);
    EXPECT_EQ(
        covered.err,
        "script:2: ui click Canvas/Start: \"Canvas/Start\" is covered where a tap would land\n");
    // The error alone would not prove that the button was left untouched; the missing log line
    // does.
    EXPECT_EQ(covered.log.find("clicked Start"), std::string::npos);
}

// The on-screen stick is addressed by its own place and reach, so one script pushes it the same
// on any screen: wide, a phone's 20:9, or upright.
TEST(Runner, StickPushesTheOnScreenStickOnAnyScreen) {
    // In each push the first check may wait two frames and the second looks at once. Checking the
    // other axis for exactly 0 shows that nothing is left of the push before. The push 0.6, -0.8
    // has length 1 (0.36 + 0.64), so it is a full push in a slanted direction and neither part
    // should be cut.
    const std::string script = R"(wait 1f
stick 0 1
expect field Logic/RtStick.y > 0.95 within 2f
expect field Logic/RtStick.x == 0
stick -1 0
expect field Logic/RtStick.x < -0.95 within 2f
expect field Logic/RtStick.y == 0
stick 0.6 -0.8
expect field Logic/RtStick.x > 0.55 within 2f
expect field Logic/RtStick.y < -0.75
stick release
expect field Logic/RtStick.x == 0 within 2f
expect field Logic/RtStick.y == 0
)";
    // The three shapes named above: wide, 20:9 and upright.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        app::Options o;
        o.touch = true;
        o.width = w;
        o.height = h;
        o.scene = "Warehouse";
        o.sceneGiven = true;
        // Written to a file by hand because the run needs touch and a screen size. The stream
        // closes at the end of its statement, so the text is on disk before RunWith starts.
        o.script = TempPath("stick.txt");
        { std::ofstream(o.script) << script; }
        RunResult r = RunWith(o);
        EXPECT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    // Without a phone's controls there is no stick to push.
    RunResult desk = RunScript("stick 0 1", "Warehouse");
    EXPECT_EQ(desk.exit, 1);
    EXPECT_EQ(desk.err,
              "script:1: stick 0 1: no on-screen stick is shown (not a --touch run, or the player "
              "is held still)\n");
}

// A finger (or the mouse) held on a widget for a while: on a button, a press and a release.
TEST(Runner, UiHoldPressesAWidgetForAWhile) {
    RunResult held =
        RunScript("wait 1f\nui hold Canvas/Free 10f\nexpect log \"clicked Free\"", "Warehouse");
    EXPECT_EQ(held.exit, 0) << held.err;
    // Not clicked before it is let go.
    RunResult early = RunScript(
        "wait 1f\nui hold Canvas/Free 10f\nexpect log \"clicked Free\"\nwait 1f", "Warehouse", 8);
    // The run stops after 8 frames, one of them waited, so at most 7 of the 10 held frames have
    // passed and the finger is still down.
    EXPECT_EQ(early.log.find("clicked Free"), std::string::npos) << early.log;
    RunResult gone = RunScript("ui hold Canvas/Nowhere 1f", "Warehouse");
    EXPECT_EQ(gone.exit, 1);
    EXPECT_NE(gone.err.find("script:1: ui hold Canvas/Nowhere 1f: "), std::string::npos)
        << gone.err;
    RunResult notWidget = RunScript("ui hold Crate 1f", "Warehouse");
    EXPECT_EQ(notWidget.err,
              "script:1: ui hold Crate 1f: \"Crate\" is no widget (no RectTransform)\n");
}

// The desktop's mouse look: captured, the mouse's travel turns the view with no button held;
// not captured, the touch-first rule holds (travel alone turns nothing).
TEST(Steering, CapturedMouseTurnsTheViewOnlyWhileCaptured) {
    struct Case {
        const char* name;
        const char* script;
        float forwardX;  // lookSpeed 2 degrees per unit, 0.1 of 1280 px = 12.8 units
    };
    // In the last case the final move is as long as the one before. If it still turned the view,
    // the angle would be 51.2 degrees and x about 0.779, so 0.432 shows that the release took
    // effect.
    const Case cases[] = {
        {"not captured", "pointer move 0.5 0.5\nwait 1f\npointer move 0.6 0.5\nwait 1f", 0.f},
        {"captured",
         "pointer move 0.5 0.5\npointer capture on\nwait 1f\npointer move 0.6 0.5\nwait 1f",
         0.43209f},  // sin 25.6 degrees, turned right
        {"released before the second move",
         "pointer move 0.5 0.5\npointer capture on\nwait 1f\npointer move 0.6 0.5\nwait 1f\n"
         "pointer capture off\nwait 1f\npointer move 0.7 0.5\nwait 1f",
         0.43209f},
    };
    for (const Case& c : cases) {
        Played p = play(c.script);
        ASSERT_EQ(p.status, ScriptPlayer::Status::Finished) << c.name << ": " << p.failure;
        // Near 25.6 degrees a tolerance of 1e-3 in x allows roughly 0.06 degrees, so even a small
        // extra turn fails.
        EXPECT_NEAR(p.forward.x, c.forwardX, 1e-3f) << c.name;
    }
}
