#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/Options.h"

using namespace app;

namespace {

// Puts a program name in front, as main receives it, so a test lists just what follows. The
// pointers in argv point into args, which is gone once this returns, so the result has to hold its
// own copies of the text. There is no null after the last pointer: the parser must go by the
// count, which is 1 for an empty list.
ParsedArgs parse(std::vector<std::string> args) {
    std::vector<const char*> argv = {"game"};
    for (auto& a : args) argv.push_back(a.c_str());
    return ParseArgs(int(argv.size()), argv.data());
}

}  // namespace

TEST(Options, GoodCommandLines) {
    ParsedArgs a = parse({"--headless", "--scene", "Warehouse2", "--script", "s.txt", "--dt",
                          "0.02", "--max-frames", "600", "--log", "out.log", "--seed", "42",
                          "--prefs", "p.json", "--touch"});
    ASSERT_EQ(a.action, Action::Run) << a.error;
    EXPECT_TRUE(a.options.headless);
    EXPECT_EQ(a.options.scene, "Warehouse2");
    EXPECT_EQ(a.options.script, "s.txt");
    EXPECT_FLOAT_EQ(a.options.dt, 0.02f);
    EXPECT_EQ(a.options.maxFrames, 600);
    EXPECT_EQ(a.options.log, "out.log");
    EXPECT_EQ(a.options.seed, 42u);
    EXPECT_EQ(a.options.prefs, "p.json");
    EXPECT_TRUE(a.options.touch);

    ParsedArgs b = parse({"--scene=EndAnimationWarehouse 1", "--log=-", "--width=800"});
    ASSERT_EQ(b.action, Action::Run) << b.error;
    EXPECT_EQ(b.options.scene, "EndAnimationWarehouse 1");
    EXPECT_EQ(b.options.log, "-");
    EXPECT_EQ(b.options.width, 800);
    EXPECT_FALSE(b.options.headless);
    EXPECT_EQ(b.options.maxFrames, -1);

    // Both ends of the time step's range are fine.
    for (auto [text, dt] : {std::pair{"0.001", 0.001f}, std::pair{"0.2", 0.2f}}) {
        ParsedArgs d = parse({"--dt", text});
        ASSERT_EQ(d.action, Action::Run) << text << ": " << d.error;
        EXPECT_EQ(d.options.dt, dt) << text;
    }

    // The account of the play, and whether the raw log was sent somewhere on purpose.
    EXPECT_FALSE(parse({}).options.storyLog);
    EXPECT_FALSE(parse({}).options.logGiven);
    EXPECT_TRUE(parse({"--story-log"}).options.storyLog);
    EXPECT_FALSE(parse({"--story-log"}).options.logGiven);
    EXPECT_TRUE(parse({"--story-log", "--log", "-"}).options.logGiven);
    EXPECT_EQ(parse({"--story-log=yes"}).error, "--story-log takes no value");

    EXPECT_EQ(parse({}).options.scene, "MainMenu");
    // A run's own quality preset, by name; without one the settings choose.
    EXPECT_EQ(parse({}).options.quality, -1);
    EXPECT_EQ(parse({"--quality", "Very Low"}).options.quality, 0);
    EXPECT_EQ(parse({"--quality=Very High"}).options.quality, 4);
    EXPECT_EQ(parse({"--help"}).action, Action::Help);
    EXPECT_EQ(parse({"--headless", "-h"}).action, Action::Help);
    EXPECT_EQ(parse({"--classes"}).action, Action::Classes);
    EXPECT_EQ(parse({"--headless", "--version"}).action, Action::Version);
    ParsedArgs m =
        parse({"--headless", "--monkey", "--seed", "7", "--minutes", "2.5", "--stall=4"});
    EXPECT_EQ(m.action, Action::Run) << m.error;
    EXPECT_TRUE(m.options.monkey);
    EXPECT_EQ(m.options.minutes, 2.5);
    EXPECT_EQ(m.options.stall, 4);
    EXPECT_EQ(m.options.seed, 7u);
    EXPECT_FALSE(parse({"--headless"}).options.monkey);
    // The last frame a run draws may be the one shot.
    ParsedArgs shot = parse({"--screenshot", "s.png", "--at-frame", "3", "--max-frames", "3"});
    EXPECT_EQ(shot.action, Action::Run) << shot.error;
    EXPECT_EQ(shot.options.atFrame, 3);
    // Slow GL plays a script drawing only some frames; by default every frame is drawn.
    EXPECT_EQ(parse({}).options.drawEvery, 1);
    EXPECT_EQ(parse({"--script", "s.txt", "--draw-every", "10"}).options.drawEvery, 10);
    EXPECT_EQ(parse({"--draw-every=1"}).options.drawEvery, 1);
}

TEST(Options, BadCommandLinesSayWhat) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"headless"}, "unknown option headless"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene="}, "--scene needs a scene name"},
        {{"--dt", "0"}, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): 0"},
        {{"--dt", "fast"}, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): fast"},
        {{"--dt", "inf"}, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): inf"},
        {{"--dt", "1e-30"}, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): 1e-30"},
        {{"--dt", "0.0009"},
         "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): 0.0009"},
        {{"--dt", "0.21"}, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): 0.21"},
        {{"--dt", "1"}, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): 1"},
        {{"--dt", "nan"}, "--dt wants seconds per frame from 0.001 (1/1000) to 0.2 (1/5): nan"},
        {{"--max-frames", "-5"}, "--max-frames wants a whole number of frames, 0 or more: -5"},
        {{"--max-frames", "99999999999999999999999"},
         "--max-frames wants a whole number of frames, 0 or more: 99999999999999999999999"},
        {{"--seed", "-1"}, "--seed wants a whole number 0 or more: -1"},
        {{"--width", "5"}, "--width wants pixels between 16 and 16384: 5"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--log="}, "--log wants a file path or -"},
        {{"--quality", "high"},
         "--quality wants one of \"Very Low\", \"Low\", \"Medium\", \"High\", \"Very High\", "
         "\"Ultra\": high"},
        // A recording needs a player at a window: nothing to record headless or from a script.
        {{"--record", "r.txt", "--headless"},
         "--record records a player in a window; it cannot be used with --headless"},
        {{"--headless", "--screenshot", "s.png", "--record=r.txt"},
         "--record records a player in a window; it cannot be used with --headless"},
        {{"--script", "s.txt", "--record", "r.txt"},
         "--record records a player in a window; it cannot be used with --script (the script "
         "itself is the recording)"},
        // The soak's hands are random and headless; a script's would fight them.
        {{"--monkey"}, "--monkey plays headless: add --headless"},
        {{"--headless", "--monkey", "--script", "s.txt"},
         "--monkey plays without a script: its input is random (give --seed N)"},
        {{"--headless", "--monkey", "--minutes", "0"},
         "--minutes wants a number of game minutes above 0: 0"},
        {{"--minutes", "-2"}, "--minutes wants a number of game minutes above 0: -2"},
        {{"--stall", "soon"}, "--stall wants a number of game seconds above 0: soon"},
        {{"--monkey=1"}, "--monkey takes no value"},
        // A shot that no frame takes would run for ever, or end with no picture.
        {{"--headless", "--screenshot", "s.png"},
         "--screenshot needs --at-frame N: the frame to write"},
        {{"--screenshot", "s.png", "--at-frame", "4", "--max-frames", "3"},
         "--at-frame 4 is after the last frame (--max-frames 3)"},
        {{"--screenshot", "s.png", "--at-frame", "0"},
         "--at-frame wants a frame number, 1 or more: 0"},
        // A player's window shows every frame; only a script's may leave frames undrawn.
        {{"--draw-every", "4"},
         "--draw-every leaves frames undrawn while a script plays: add --script FILE"},
        {{"--script", "s.txt", "--draw-every", "0"},
         "--draw-every wants a whole number of frames, 1 or more: 0"},
        {{"--script", "s.txt", "--draw-every", "2.5"},
         "--draw-every wants a whole number of frames, 1 or more: 2.5"},
    };
    for (const Case& c : cases) {
        ParsedArgs a = parse(c.args);
        EXPECT_EQ(a.action, Action::Error) << c.args[0];
        EXPECT_EQ(a.error, c.error) << c.args[0];
    }
}

TEST(Options, UsageNamesEveryFlag) {
    std::string u = Usage("game");
    for (const char* flag :
         {"--headless", "--scene", "--script", "--dt", "--max-frames", "--log", "--seed", "--prefs",
          "--touch", "--classes", "--quality", "--story-log", "--record", "--monkey", "--minutes",
          "--stall", "--draw-every", "--version", "--help"})
        EXPECT_NE(u.find(flag), std::string::npos) << flag;
}

// The cases fix the order of choice: a given --log first, then standard output for a run that is
// not interactive, then an absolute XDG_STATE_HOME, then .local/state under HOME, and standard
// output again when neither variable helps. A trailing slash on the XDG path must not end up
// doubled.
TEST(Options, LogFileOfARun) {
    // Whether the run is interactive is stated by the case, not worked out from args. A null
    // xdgState or home means the variable is unset, which is a different case from an empty
    // string.
    struct Case {
        std::vector<std::string> args;
        bool interactive;
        const char* xdgState;
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{}, true, "/xdg/state", "/home/ann", "/xdg/state/HollowShift/game.log"},
        {{}, true, "/xdg/state/", "/home/ann", "/xdg/state/HollowShift/game.log"},
        {{}, true, nullptr, "/home/ann", "/home/ann/.local/state/HollowShift/game.log"},
        // A relative or empty XDG value does not count.
        {{}, true, "state", "/home/ann", "/home/ann/.local/state/HollowShift/game.log"},
        {{}, true, "", "/home/ann", "/home/ann/.local/state/HollowShift/game.log"},
        {{}, true, nullptr, nullptr, "-"},
        {{}, true, nullptr, "", "-"},
        // The command line wins, in a window or not.
        {{"--log", "run.log"}, true, "/xdg/state", "/home/ann", "run.log"},
        {{"--log", "-"}, true, "/xdg/state", "/home/ann", "-"},
        // Headless, scripted and screenshot runs are not interactive: standard output.
        {{"--headless"}, false, "/xdg/state", "/home/ann", "-"},
        {{"--log", "out.log"}, false, "/xdg/state", "/home/ann", "out.log"},
    };
    for (const Case& c : cases) {
        ParsedArgs a = parse(c.args);
        ASSERT_EQ(a.action, Action::Run);
        // Takes the place of getenv, with null for an unset variable. The name is wrapped in
        // std::string because == on two char pointers would compare addresses, not text.
        auto env = [&](const char* name) -> const char* {
            if (std::string(name) == "XDG_STATE_HOME") return c.xdgState;
            if (std::string(name) == "HOME") return c.home;
            return nullptr;
        };
        EXPECT_EQ(LogFileFor(a.options, c.interactive, env), c.expected)
            << (c.xdgState ? c.xdgState : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// The table is the one list of options: every row parses, is refused when it lacks or wrongly
// gets a value, and is shown by --help with its value's name.
TEST(Options, EveryRowOfTheTableParsesAndIsShown) {
    const std::string usage = Usage("game");
    for (const OptionRow& row : OptionRows()) {
        const std::string flag(row.flag);
        std::string shown = "  " + flag;
        if (!row.alias.empty()) shown += ", " + std::string(row.alias);
        if (!row.value.empty()) shown += " " + std::string(row.value);
        size_t at = usage.find(shown);
        ASSERT_NE(at, std::string::npos) << shown;
        EXPECT_TRUE(usage[at + shown.size()] == ' ' || usage[at + shown.size()] == '\n') << shown;
        if (!row.value.empty()) {
            EXPECT_EQ(parse({flag}).error, flag + " needs a value");
        } else if (row.action == Action::Run) {
            EXPECT_EQ(parse({"--headless", flag}).action, Action::Run) << flag;
            EXPECT_EQ(parse({flag + "=1"}).error, flag + " takes no value");
        } else {
            EXPECT_EQ(parse({"--headless", flag}).action, row.action) << flag;
        }
    }
    // Lines fit a terminal and the manual page's reader.
    size_t from = 0;
    for (size_t nl; (nl = usage.find('\n', from)) != std::string::npos; from = nl + 1)
        EXPECT_LE(nl - from, 80u) << usage.substr(from, nl - from);
}

TEST(Options, EachKindOfValue) {
    // Text kept as written, a folder or "none", numbers at the ends of their ranges, a name
    // from a list, the advert SDK's settings.
    ParsedArgs a = parse({"--content=some dir",
                          "--cache",
                          "none",
                          "--height",
                          "16384",
                          "--width",
                          "16",
                          "--seed",
                          "18446744073709551615",
                          "--ads",
                          "sim:fill=0,seed=3",
                          "--ads-config",
                          "ads.json",
                          "--at-frame",
                          "1",
                          "--minutes",
                          "0.01",
                          "--stall=0.5",
                          "--quality",
                          "Ultra",
                          "--headless",
                          "--audio-out",
                          "a.wav",
                          "--prefs="});
    ASSERT_EQ(a.action, Action::Run) << a.error;
    EXPECT_EQ(a.options.contentDir, "some dir");
    EXPECT_EQ(a.options.cacheDir, "none");
    EXPECT_EQ(a.options.height, 16384);
    EXPECT_EQ(a.options.width, 16);
    EXPECT_EQ(a.options.seed, 18446744073709551615u);
    EXPECT_EQ(a.options.ads, "sim:fill=0,seed=3");
    EXPECT_EQ(a.options.adsConfig, "ads.json");
    EXPECT_EQ(a.options.atFrame, 1);
    EXPECT_EQ(a.options.minutes, 0.01);
    EXPECT_EQ(a.options.stall, 0.5);
    EXPECT_EQ(a.options.quality, 5);
    EXPECT_EQ(a.options.audioOut, "a.wav");
    EXPECT_EQ(a.options.prefs, "");

    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--height", "16385"}, "--height wants pixels between 16 and 16384: 16385"},
        {{"--width", "1e3"}, "--width wants pixels between 16 and 16384: 1e3"},
        {{"--seed", "18446744073709551616"},
         "--seed wants a whole number 0 or more: 18446744073709551616"},
        {{"--seed", "7x"}, "--seed wants a whole number 0 or more: 7x"},
        {{"--minutes", "inf"}, "--minutes wants a number of game minutes above 0: inf"},
        {{"--cache="}, "--cache wants a folder, or none"},
        {{"--ads-config="}, "--ads-config wants a file path"},
        {{"--headless", "--audio-out="}, "--audio-out wants a file path"},
        {{"--quality", ""},
         "--quality wants one of \"Very Low\", \"Low\", \"Medium\", \"High\", \"Very High\", "
         "\"Ultra\": "},
        {{"-h=1"}, "unknown option -h=1"},
        {{"--Headless"}, "unknown option --Headless"},
    };
    for (const Case& c : cases) {
        ParsedArgs b = parse(c.args);
        EXPECT_EQ(b.action, Action::Error) << c.args[0];
        EXPECT_EQ(b.error, c.error) << c.args[0];
    }
    // The advert SDK's own complaint follows the option's name.
    ParsedArgs bad = parse({"--ads", "real"});
    EXPECT_EQ(bad.action, Action::Error);
    EXPECT_EQ(bad.error.rfind("--ads: ", 0), 0u) << bad.error;
}
