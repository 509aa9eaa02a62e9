// The windowed game (hidden, as for a headless screenshot) takes its preferences through the
// same run set-up as the headless one: a folder named as the preference file stops the run
// and is left as it was; a good file is used without a word and left as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/render/VirtualDisplay.h"
#include "tests/support/Shell.h"

namespace fs = std::filesystem;

TEST(DesktopPrefs, AFolderStopsTheRunAndAGoodFileIsUsed) {
    ASSERT_EQ(pf::testing::VirtualDisplay::get().error(), "");
    const fs::path dir = fs::temp_directory_path() / ("pf-desktop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "prefs.json") << R"({"QualityLevel": 1})";
    struct Case {
        const char* name;
        fs::path prefs;
        int exit;
        std::string said;  // a line the run must print
    } cases[] = {
        {"folder", dir / "folder", 1,
         "[prefs] cannot use " + (dir / "folder").string() +
             ": a folder; preferences are kept in memory only\n"},
        {"file", dir / "prefs.json", 0, "screenshot of frame 2 written to "},
    };
    const fs::path log = dir / "log.txt";
    for (const Case& c : cases) {
        // In a sanitizer build the window's D-Bus and GL driver keep allocations past exit
        // that the leak checker cannot name; this test is about the preferences.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" PF_BINARY_DIR
                                    "/bin/game' --headless --scene FormatSample --max-frames 2 "
                                    "--screenshot '" +
                                    (dir / "shot.png").string() + "' --at-frame 2 --prefs '" +
                                    c.prefs.string() + "' --log '" + log.string() + "' 2>&1";
        pf::testing::ShellOutcome o = pf::testing::RunShell(command);
        EXPECT_EQ(o.exit, c.exit) << c.name << ":\n" << o.said;
        EXPECT_NE(o.said.find(c.said), std::string::npos) << c.name << ":\n" << o.said;
        std::stringstream logged;
        logged << std::ifstream(log).rdbuf();
        EXPECT_EQ(logged.str().find("[prefs]") != std::string::npos, c.exit != 0) << c.name << ":\n"
                                                                                  << logged.str();
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_FALSE(fs::exists(dir / "folder.corrupt"));
    std::stringstream kept;
    kept << std::ifstream(dir / "prefs.json").rdbuf();
    EXPECT_EQ(kept.str(), R"({"QualityLevel": 1})");
    fs::remove_all(dir);
}
