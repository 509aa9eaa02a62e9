// End to end: the game binary plays the player's input scripts in the PlayerYard scene,
// headless, and must finish every one of them with every expectation met.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string log, errors;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

GameRun play(const std::string& script, const std::string& flags = "") {
    GameRun r;
    const std::string game = PF_BINARY_DIR "/bin/game";
    if (access(game.c_str(), X_OK) != 0) {
        r.errors = "no game binary at " + game + " (build the game_exe target)";
        return r;
    }
    std::string base = ::testing::TempDir() + "yard_" + std::to_string(getpid()) + "_";
    for (char c : script) base += (c == '/' ? '_' : c);
    std::string logFile = base + ".log", errFile = base + ".err";
    std::string cmd = "'" + game + "' --headless --scene PlayerYard " + flags +
                      " --script '" PF_SOURCE_DIR "/content/scripts/player/" + script +
                      "' --log '" + logFile + "' 2> '" + errFile + "' > /dev/null";
    int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.log = slurp(logFile);
    r.errors = slurp(errFile);
    std::remove(logFile.c_str());
    std::remove(errFile.c_str());
    return r;
}

int lines(const std::string& log, const std::string& line) {
    int n = 0;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) {
        // Headless lines carry the frame: "[12] can interact".
        size_t at = l.find("] ");
        if (l.rfind('[', 0) == 0 && at != std::string::npos) l = l.substr(at + 2);
        n += l == line;
    }
    return n;
}

}  // namespace

TEST(PlayerYardScripts, EveryScriptPlaysThrough) {
    struct Case {
        const char* script;
        std::vector<std::pair<const char*, int>> logged;  // line, times
    };
    const Case cases[] = {
        // Open with E, pass, the door closes behind.
        {"door.txt", {{"exit door stair", 1}}},
        // The same with the on-screen prompt; a second tap while open changes nothing.
        {"door_button.txt", {{"exit door stair", 1}}},
        // Crouch under the low ceiling, fail to stand, stand outside.
        {"crouch.txt", {}},
        // Walk off the ledge and land; walk over the step.
        {"ledge.txt", {}},
        // Outline and note on focus, E logs the crate's name, blur undoes it.
        {"focus.txt", {{"Interact with:InfoCrate", 1}}},
        // Prompt texts on the shed and cellar, locked answers, the 3D button.
        {"prompts.txt", {{"DoorIsLocked", 2}, {"exit door stair", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameRun r = play(c.script);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        for (auto& [line, times] : c.logged) EXPECT_EQ(lines(r.log, line), times) << line;
        EXPECT_GT(lines(r.log, "can interact"), 100) << "the probe runs every frame";
    }
}

// A slow frame made a small drag swing the view, and the way the pointer came to a press
// counted as a drag: the same pixels now turn the same degrees at every frame rate.
TEST(PlayerYardScripts, ADragTurnsAsFarAtEveryFrameRate) {
    for (const char* dt : {"0.0166667", "0.0769", "0.00694"}) {
        SCOPED_TRACE(dt);
        GameRun r = play("drag_look.txt", std::string("--dt ") + dt);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
    }
}

TEST(PlayerYardScripts, AFailedExpectationFailsTheRun) {
    // The door is not open at the start: a script saying so must fail, or the passes above
    // would prove nothing.
    std::string path = ::testing::TempDir() + "yard_wrong_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(path);
        out << "wait 5f\nexpect field Door/SmartDoor.isOpen == true\n";
    }
    const std::string game = PF_BINARY_DIR "/bin/game";
    std::string cmd = "'" + game + "' --headless --scene PlayerYard --script '" + path +
                      "' --log /dev/null > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    std::remove(path.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(PlayerYardScripts, TeleportPutsTheFeetOnTheMark) {
    struct Case {
        const char* mark;
        float centre;  // where the capsule's middle rests: a metre above the mark
    };
    const Case cases[] = {{"NorthYard", 0 + 1}, {"LedgeTop", 1.5f + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        std::string path =
            ::testing::TempDir() + "yard_teleport_" + std::to_string(getpid()) + ".txt";
        {
            std::ofstream out(path);
            out << "teleport to " << c.mark << "\nwait 1s\ndump Player\n";
        }
        const std::string game = PF_BINARY_DIR "/bin/game";
        std::string logFile = path + ".log";
        std::string cmd = "'" + game + "' --headless --scene PlayerYard --script '" + path +
                          "' --log '" + logFile + "' > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        std::string log = slurp(logFile);
        std::remove(path.c_str());
        std::remove(logFile.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << log;
        size_t at = log.find("position=[");
        ASSERT_NE(at, std::string::npos) << log;
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(log.c_str() + at, "position=[%f,%f,%f]", &x, &y, &z), 3);
        EXPECT_NEAR(y, c.centre, 0.1f);  // within the skin
        EXPECT_EQ(log.find("put back"), std::string::npos) << log;
    }
}
