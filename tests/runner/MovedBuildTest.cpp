// A built game copied somewhere else plays from the content beside it, whatever folder it is
// started from; a copy without content says how to name one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Shell.h"

namespace fs = std::filesystem;

namespace {

// Runs the game from the root folder, so nothing is found relative to the working folder.
pf::testing::ShellOutcome runFromRoot(const fs::path& game, const std::string& args) {
    return pf::testing::RunShell("cd / && '" + game.string() + "' --headless " + args +
                                 " --log /dev/null 2>&1");
}

}  // namespace

TEST(MovedBuild, PlaysFromTheContentBesideTheExecutable) {
    const fs::path built = PF_BINARY_DIR;
    ASSERT_TRUE(fs::exists(built / "bin" / "game")) << "the game is built with the tests";
    ASSERT_TRUE(fs::is_directory(built / "content")) << "the build copies content beside bin/";
    const fs::path root = fs::temp_directory_path() / ("pf-moved-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path tree = root / "game", bare = root / "bare";
    fs::create_directories(tree / "bin");
    fs::create_directories(bare / "bin");
    fs::copy_file(built / "bin" / "game", tree / "bin" / "game");
    fs::copy_file(built / "bin" / "game", bare / "bin" / "game");
    fs::copy(built / "content", tree / "content", fs::copy_options::recursive);
    // A scene only the moved copy has: finding it proves which content was read.
    std::ofstream(tree / "content" / "scenes" / "MovedProbe.json")
        << R"({ "scene": "MovedProbe", "objects": [ { "name": "Marker" } ] })";
    const std::string content = (tree / "content").string();

    struct Case {
        const char* name;
        fs::path game;
        std::string args;
        int exit;
        std::string said;
    } cases[] = {
        {"its own scene", tree / "bin" / "game", "--scene MovedProbe --max-frames 2", 0,
         "stopped after 2 frames (--max-frames)\n"},
        {"the restaurant visit", tree / "bin" / "game",
         "--scene SampleScene --script " + content + "/scripts/restaurant/visit.txt", 0, ""},
        {"no content beside it", bare / "bin" / "game", "--scene MovedProbe --max-frames 2", 1,
         "no content folder next to the game (its bin/../content); name one with --content DIR\n"},
        {"content named", bare / "bin" / "game",
         "--content " + content + " --scene MovedProbe --max-frames 2", 0,
         "stopped after 2 frames (--max-frames)\n"},
    };
    for (const Case& c : cases) {
        pf::testing::ShellOutcome o = runFromRoot(c.game, c.args);
        EXPECT_EQ(o.exit, c.exit) << c.name << ": " << o.said;
        EXPECT_EQ(o.said, c.said) << c.name;
    }
    fs::remove_all(root);
}
