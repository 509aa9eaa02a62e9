// A window playing a script with --draw-every draws only every Nth frame, yet the game steps
// every frame as before: the same log, and the shot of a frame between two drawn ones shows
// that very frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/render/VirtualDisplay.h"
#include "tests/support/Files.h"
#include "tests/support/Shell.h"

namespace fs = std::filesystem;

TEST(DrawEvery, StepsEveryFrameAndDrawsTheShotsFrame) {
    ASSERT_EQ(pf::testing::VirtualDisplay::get().error(), "");
    const fs::path dir = fs::temp_directory_path() / ("pf-draw-every-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The GL libraries complain on standard error when the session has no runtime folder;
    // the run is given one, so what it prints is the game's own words.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    struct Run {
        long every;
        std::string said;  // what the run prints about its frames
    } runs[] = {{1, ""}, {8, "drew 17 of 120 frames (--draw-every 8)\n"}};
    for (const Run& r : runs) {
        const std::string n = std::to_string(r.every);
        // Walking in at the front door: every frame's picture differs from the last. Frame 50
        // is no multiple of 8; the first, the shot's and 8, 16 ... 120 are drawn.
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0 XDG_RUNTIME_DIR='" + dir.string() +
            "' '" PF_BINARY_DIR
            "/bin/game' --headless --scene SampleScene --script "
            "content/scripts/restaurant/visit.txt --max-frames 120 --width 320 --height 180 "
            "--screenshot '" +
            (dir / ("shot" + n + ".png")).string() + "' --at-frame 50 --draw-every " + n +
            " --log '" + (dir / ("log" + n)).string() + "' 2>&1";
        pf::testing::ShellOutcome o = pf::testing::RunShell(command);
        ASSERT_EQ(o.exit, 0) << o.said;
        const std::string shot = "screenshot of frame 50 written to " +
                                 (dir / ("shot" + n + ".png")).string() +
                                 "\nstopped after 120 frames (--max-frames)\n";
        EXPECT_EQ(o.said, shot + r.said);
    }
    const std::string log = pf::testing::ReadFile(dir / "log1");
    EXPECT_NE(log.find("[120] "), std::string::npos) << "the log runs to the last frame";
    EXPECT_EQ(pf::testing::ReadFile(dir / "log8"), log);
    // Compared whole, not printed: a PNG's bytes say nothing on a failure.
    EXPECT_TRUE(pf::testing::ReadFile(dir / "shot8.png") ==
                pf::testing::ReadFile(dir / "shot1.png"))
        << "the shot of frame 50 is not the picture of that frame";
    fs::remove_all(dir);
}
