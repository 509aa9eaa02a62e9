// The menus played by the game itself, headless, from the input scripts in
// content/scripts/menus: start to the restaurant, settings kept across two runs of the game,
// the ending to the quit, the way back to the menu, the pause menu, and all by touch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/menus/Menus.h"
#include "tests/support/Playthrough.h"

namespace {

// What one run of the game left behind, sorted so that a test can compare the dumps and the
// remaining log lines separately.
struct Played {
    // Not 0 until a run fills it in, so an empty result cannot pass for a good one.
    int exitCode = -1;
    std::string said;                // what the game printed besides the log
    std::vector<std::string> dumps;  // the log's dump lines
    std::vector<std::string> lines;  // the rest, leaving out the advert service's own
};

// Runs the game once from start to finish. The script is named relative to content/scripts/menus,
// and the flags go before it on the command line.
Played play(const std::string& script, const std::string& flags = "") {
    Playthrough run = Playthrough::play(flags + " --script content/scripts/menus/" + script);
    Played p{run.exitCode, run.said, {}, {}};
    for (const Playthrough::Line& l : run.story) {
        // rfind with position 0 looks only at the start of the line, so a line that merely
        // mentions the adverts further on is kept. They are dropped before the sorting, which lets
        // a test compare lines as a whole.
        if (l.text.rfind("[ads]", 0) == 0) continue;
        (l.text.rfind("dump ", 0) == 0 ? p.dumps : p.lines).push_back(l.text);
    }
    return p;
}

// Has to match the game's dump line to the letter, up to the position: for "Settings/Panel" and
// false it gives dump Settings/Panel = object "Settings/Panel" active=false.
std::string active(const std::string& path, bool on) {
    return "dump " + path + " = object \"" + path + "\" active=" + (on ? "true" : "false");
}

// The dumps with the position and component list cut off: which objects were shown when.
std::vector<std::string> shown(const Played& run) {
    std::vector<std::string> out;
    // A dump without a position is kept whole, as find then gives npos and substr takes
    // everything.
    for (const std::string& d : run.dumps) out.push_back(d.substr(0, d.find(" position=")));
    return out;
}

}  // namespace

// The lists are compared in order, so "MenuUI/DownSC" going from hidden to shown is part of what
// the keyboard case checks.
TEST(MenuScripts, StartToTheRestaurantByKeyboardAndByTouch) {
    struct Case {
        const char* script;
        const char* flags;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"start.txt",
         "",
         {active("MenuUI/MainMenuSC", true), active("MenuUI/DownSC", false),
          active("MenuUI/DownSC", true), active("CardUI/SkipUI", false)}},
        {"menu_touch.txt", "--touch", {active("Settings/Panel", false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Played run = play(c.script, c.flags);
        // On a failed run this stops the test and prints what the game said, which names the
        // script line that did not hold.
        ASSERT_EQ(run.exitCode, 0) << run.said;
        EXPECT_EQ(run.said, "");
        EXPECT_EQ(shown(run), c.shown);
    }
}

TEST(MenuScripts, SettingsChangedAreStillAppliedInTheNextRun) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("menus_prefs_" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        const char* before;  // the file's text before the first run; null for no file
    };
    const Case cases[] = {{"new player", nullptr}, {"corrupt file", "{\"MouseSensitivity\": 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(prefs);
        std::filesystem::remove(prefs.string() + ".corrupt");
        if (c.before) std::ofstream(prefs) << c.before;
        Played first = play("settings_change.txt", "--prefs " + prefs.string());
        ASSERT_EQ(first.exitCode, 0) << first.said;
        EXPECT_EQ(shown(first), (std::vector<std::string>{active("Settings/FPS", true),
                                                          active("Settings/Panel", false)}));
        EXPECT_EQ(ReadText(prefs.string()),
                  "{\n  \"AmbientOcclusion\": \"True\",\n  \"AntiAnalis\": \"True\",\n"
                  "  \"AudioVolume\": 0.0,\n  \"HRTF\": \"True\",\n  \"MotionBlur\": \"True\",\n"
                  "  \"MouseSensitivity\": 150.0,\n  \"QualityLevel\": 3,\n"
                  "  \"ShowFps\": \"True\"\n}\n");
        EXPECT_EQ(std::filesystem::exists(prefs.string() + ".corrupt"), c.before != nullptr);
        Played second = play("settings_kept.txt", "--prefs " + prefs.string());
        ASSERT_EQ(second.exitCode, 0) << second.said;
        EXPECT_EQ(second.said, "");
        EXPECT_EQ(shown(second),
                  (std::vector<std::string>{active("Settings/FPS", true),
                                            active("PauseMenu/Settings/FPS", true)}));
    }
    std::filesystem::remove(prefs);
    std::filesystem::remove(prefs.string() + ".corrupt");
}

// Settings the game cannot keep are not a quiet success: the failure is said once, however
// many changes try to save, and the run fails. A file the game loads it can also save.
TEST(MenuScripts, SettingsThatCannotBeSavedAreSaidOnceAndFailTheRun) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("menus_unsaved_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    // Near the limit on one line; indented as the game writes it, it would pass the limit.
    std::string big = "{";
    for (int i = 0; i < 60000; ++i) big += "\"k" + std::to_string(i) + "\":1,";
    big += "\"Notes\":\"" + std::string((1 << 20) - 60000 * 12 - 64, 'x') + "\"}";
    ASSERT_LT(big.size(), size_t(1) << 20);
    std::ofstream(dir / "big.json") << big;
    struct Case {
        const char* name;
        fs::path prefs;
        int exit;
        std::string failure;  // what the log says, once; empty when every save worked
    } cases[] = {
        {"a folder that cannot be made", dir / "blocker" / "prefs.json", 1,
         "cannot make " + (dir / "blocker").string() + ": Not a directory"},
        {"a file near the size limit", dir / "big.json", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played run = play("settings_change.txt", "--prefs " + c.prefs.string());
        EXPECT_EQ(run.exitCode, c.exit) << run.said;
        int said = 0;
        for (const std::string& l : run.lines) said += l.find("[prefs]") != std::string::npos;
        if (c.failure.empty()) {
            EXPECT_EQ(said, 0);
            EXPECT_EQ(run.said, "");
            const std::string saved = ReadText(c.prefs.string());
            EXPECT_NE(saved.find("\"MouseSensitivity\":150.0"), std::string::npos);
            EXPECT_NE(saved.find("\"k59999\":1"), std::string::npos);
            EXPECT_LE(saved.size(), size_t(1) << 20);
        } else {
            EXPECT_EQ(said, 1);
            EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "error: [prefs] " + c.failure),
                      run.lines.end());
            EXPECT_NE(run.said.find("the preferences were not saved: " + c.failure),
                      std::string::npos)
                << run.said;
        }
    }
    fs::remove_all(dir);
}

TEST(MenuScripts, TheLastScreenQuitsTheGameAndTheEndScreensLeadBackToTheMenu) {
    Played quit = play("ending.txt");
    ASSERT_EQ(quit.exitCode, 0) << quit.said;
    EXPECT_EQ(quit.said, "");
    EXPECT_EQ(shown(quit), (std::vector<std::string>{active("LastUI/HoldBs", true),
                                                     active("LastUI/HoldBs", false)}));
    // The whole remaining log is this one line, so a warning during the ending would fail the test
    // too.
    EXPECT_EQ(quit.lines, std::vector<std::string>{"Are You Sure?"});

    // A separate run, because the first one ended with the quit.
    Played back = play("ending_menu.txt");
    ASSERT_EQ(back.exitCode, 0) << back.said;
    EXPECT_EQ(shown(back), std::vector<std::string>{active("EndUI/Buttons", false)});
}

TEST(MenuScripts, PauseHoldsTheLevelAndLeadsBackToTheMenu) {
    Played run = play("pause.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    // Cut for comparing what was shown; the full dumps are still needed below, where the player's
    // position is compared.
    std::vector<std::string> s = shown(run);
    // Has to stop the test when the count is wrong, as the lines below index up to 6.
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0], active("PauseMenu/PauseMenuUI", false));
    EXPECT_EQ(s[1], active("PauseMenu/PauseMenuUI", true));
    // A second of W while paused: the player stands where he stood.
    EXPECT_EQ(run.dumps[2].substr(run.dumps[2].find(" position=")),
              run.dumps[3].substr(run.dumps[3].find(" position=")));
    EXPECT_EQ(s[4], active("PauseMenu/PauseMenuUI", false));
    EXPECT_EQ(s[5], active("PauseMenu/Settings/Panel", true));
    EXPECT_EQ(s[6], active("PauseMenu/Settings/Panel", false));
}

// Played twice with the store emptied in between: once for the button's own changes, once after a
// real visit.
TEST(MenuScripts, ContinueGoesBackToTheLastLevelReached) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("continue_prefs_" + std::to_string(::getpid()));
    std::filesystem::remove(prefs);
    const std::string store = "--prefs " + prefs.string();

    Played first = play("continue_first_run.txt", store);
    ASSERT_EQ(first.exitCode, 0) << first.said;
    // The same button three times: it is hidden in the first two dumps and offered by the third,
    // all within one run.
    EXPECT_EQ(shown(first), (std::vector<std::string>{active("MenuUI/MainMenuSC/Continue", false),
                                                      active("MenuUI/MainMenuSC/Continue", false),
                                                      active("MenuUI/MainMenuSC/Continue", true)}));

    // The second restaurant visit, played to its end, brings the player to the second warehouse.
    std::filesystem::remove(prefs);
    // Called directly because play() only looks under menus. The visit itself leaves the level in
    // the store, so the test also covers the writing and not just the reading.
    Playthrough visit = Playthrough::play(store + " --script content/scripts/level3/visit.txt");
    ASSERT_EQ(visit.exitCode, 0) << visit.said;
    Played back = play("continue.txt", store);
    ASSERT_EQ(back.exitCode, 0) << back.said;
    EXPECT_EQ(back.said, "");
    EXPECT_EQ(shown(back), std::vector<std::string>{active("MenuUI/MainMenuSC/Continue", true)});
    std::filesystem::remove(prefs);
}

// One run covers the page and the level after it, so the choices are checked in use as well as in
// the file.
TEST(MenuScripts, TheAccessibilityPageIsOpenedFromTheSettingsAndItsChoicesHoldInTheLevel) {
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() /
                                        ("accessibility_prefs_" + std::to_string(::getpid()));
    // Starts with no file, so whatever is in it afterwards was written by this run,
    // "LastStoryLevel" included, which comes from reaching the level.
    std::filesystem::remove(prefs);
    Played run = play("accessibility.txt", "--prefs " + prefs.string());
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(shown(run), (std::vector<std::string>{active("Settings/Accessibility/Page", true),
                                                    active("Settings/Accessibility/Page", false)}));
    // Only what was changed is stored; the seven settings keep to themselves.
    EXPECT_EQ(ReadText(prefs.string()),
              "{\n  \"FieldOfView\": 90.0,\n  \"LastStoryLevel\": \"Warehouse2\",\n"
              "  \"StayStillInConversations\": \"True\",\n  \"SubtitleSize\": 2\n}\n");
    std::filesystem::remove(prefs);
}

TEST(MenuScripts, ReadOutsShowTheWholeStepTheSliderHolds) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("readout_prefs_" + std::to_string(::getpid()));
    std::filesystem::remove(prefs);
    Played run = play("readouts.txt", "--prefs " + prefs.string());
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    // What is stored is what the read-out says.
    EXPECT_EQ(ReadText(prefs.string()),
              "{\n  \"AudioVolume\": 40.0,\n  \"MouseSensitivity\": 150.0\n}\n");
    std::filesystem::remove(prefs);
}

// Keyboard and controller alone: the focus opens the settings from the menu, moves a slider,
// chooses from a list, flips a switch and leaves by Back (content/scripts/menus/focus.txt
// checks each step where it happens).
TEST(MenuScripts, EveryControlOfTheSettingsIsReachedWithoutAPointer) {
    Played run = play("focus.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(shown(run),
              (std::vector<std::string>{active("Settings/Panel", true),
                                        "dump Settings/Panel/Quality/Dropdown.value = 0",
                                        active("Settings/Panel", false)}));
}
