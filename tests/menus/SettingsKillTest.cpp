// The game killed a hundred times while the settings screen saves, over and over: whenever the
// kill lands, the preference file is one whole save (the one before or the one being made),
// and the next start leaves no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Files.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> tempsBeside(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(file.parent_path()))
        if (e.path().filename().string().rfind(file.filename().string() + ".tmp.", 0) == 0)
            found.push_back(e.path());
    return found;
}

// The game, headless, on `script` with its preferences in `prefs`; not waited for.
pid_t startGame(const fs::path& script, const fs::path& prefs, const fs::path& log) {
    const std::string game = PF_BINARY_DIR "/bin/game";
    std::vector<std::string> args = {game,      "--headless",   "--script", script.string(),
                                     "--prefs", prefs.string(), "--log",    log.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

// Waits until the game's first save has replaced `before` (or the game has ended): the moment
// the saving starts, so that the kills below land among the saves and not in the start-up.
void waitForFirstSave(pid_t game, const fs::path& prefs, const std::string& before) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pf::testing::ReadFile(prefs) == before && std::chrono::steady_clock::now() < giveUp) {
        int status = 0;
        if (::waitpid(game, &status, WNOHANG) == game) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

TEST(SettingsKill, AKilledSaveLeavesAWholeFileAndTheNextStartClearsItsTemp) {
    const fs::path dir =
        fs::temp_directory_path() / ("settings_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path prefs = dir / "prefs.json";
    const fs::path log = dir / "game.log";

    // The look slider moved back and forth: every move is a save of the whole store.
    const fs::path script = dir / "churn.txt";
    {
        std::ofstream s(script);
        s << "expect scene MainMenu\nwait 1f\nui click MenuUI/MainMenuSC/Settings\n";
        for (int i = 0; i < 40; ++i)
            s << "ui set Settings/Panel/Sensitivity " << (i % 2 ? 50 : 150) << "\nwait 1f\n";
    }
    const std::string before = "{\n  \"MouseSensitivity\": 100.0,\n  \"QualityLevel\": 1\n}\n";
    const std::set<std::string> whole = {
        before,
        "{\n  \"MouseSensitivity\": 150.0,\n  \"QualityLevel\": 1\n}\n",
        "{\n  \"MouseSensitivity\": 50.0,\n  \"QualityLevel\": 1\n}\n",
    };

    // One run left alone: it ends on the last move, and tells how long the saving lasts.
    std::ofstream(prefs) << before;
    pid_t full = startGame(script, prefs, log);
    waitForFirstSave(full, prefs, before);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(::waitpid(full, &status, 0), full);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << pf::testing::ReadFile(log);
    const auto runTime = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(pf::testing::ReadFile(prefs),
              "{\n  \"MouseSensitivity\": 50.0,\n  \"QualityLevel\": 1\n}\n");
    EXPECT_TRUE(tempsBeside(prefs).empty());

    std::mt19937 random(7);
    // Within the first three quarters of the saving, so that most kills find the game still at it.
    std::uniform_int_distribution<long> when(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count() * 3 / 4);
    int killedMidway = 0, killedWithTemp = 0;
    std::set<std::string> killed;
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        std::ofstream(prefs) << before;
        pid_t game = startGame(script, prefs, log);
        waitForFirstSave(game, prefs, before);
        std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
        ::kill(game, SIGKILL);
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        killedMidway += WIFSIGNALED(status);

        EXPECT_EQ(whole.count(pf::testing::ReadFile(prefs)), 1u) << pf::testing::ReadFile(prefs);
        // What is left beside the file is the temp of a killed save, never of a finished one:
        // this run's, or one before it that this run was killed too early to clear.
        killed.insert("prefs.json.tmp." + std::to_string(game));
        for (const fs::path& t : tempsBeside(prefs)) {
            EXPECT_EQ(killed.count(t.filename().string()), 1u) << t;
            killedWithTemp += t.filename().string() == "prefs.json.tmp." + std::to_string(game);
        }
    }
    // The kills fell all over the saving, some of them inside a save.
    RecordProperty("killedMidway", killedMidway);
    RecordProperty("killedBetweenWriteAndRename", killedWithTemp);
    // However busy the machine, some kills must have come between a temp's write and its
    // rename, or this harness has not tested what it is for.
    EXPECT_GT(killedWithTemp, 0);

    // The next start clears what the last kill left, and the game saves as before.
    std::ofstream(script) << "expect scene MainMenu\nwait 1f\nui click MenuUI/MainMenuSC/Settings\n"
                             "ui set Settings/Panel/Sensitivity 150\nwait 1f\n";
    pid_t last = startGame(script, prefs, log);
    ASSERT_EQ(::waitpid(last, &status, 0), last);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << pf::testing::ReadFile(log);
    EXPECT_TRUE(tempsBeside(prefs).empty());
    EXPECT_EQ(pf::testing::ReadFile(prefs),
              "{\n  \"MouseSensitivity\": 150.0,\n  \"QualityLevel\": 1\n}\n");
    fs::remove_all(dir);
}
