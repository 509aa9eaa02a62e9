// The whole story played by the game itself, headless, from the input scripts beside this file:
// from the main menu to the quit of the last screen, by the chase outrun and by the pursuit
// keypad. Each script checks its scenes, statics and lines as it goes; here the runs end well,
// the story's landmark lines come in their order, the quit is the game's own, every road played
// twice logs the same bytes; adverts filled, unfilled or failing to show change nothing of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {

const std::string kDir = "tests/story/";

// The lines of `run` that are among `landmarks`, in the order logged.
std::vector<std::string> landmarksOf(const Playthrough& run,
                                     const std::vector<std::string>& landmarks) {
    return run.lines([&](const std::string& text) {
        for (const std::string& l : landmarks)
            if (l == text) return false;
        return true;
    });
}

// The road's last line, and everything after, told apart from the script's dumps.
std::string lastStoryLine(const Playthrough& run) {
    for (auto it = run.story.rbegin(); it != run.story.rend(); ++it)
        if (it->text.rfind("dump ", 0) != 0 && it->text.rfind("[ads]", 0) != 0) return it->text;
    return "";
}

}  // namespace

TEST(StoryRoad, EachRoadPlaysFromTheMainMenuToTheQuit) {
    const std::vector<std::string> landmarks = {
        "Show Inter Ads",        "PlayerInside", "Sit",        "OpenTheDoor",
        "burgerIsReady",         "Eated",        "Break lock", "arrived in Warehouse3",
        "arrived in Warehouse4", "Are You Sure?"};
    struct Case {
        const char* script;
        std::vector<std::string> seen;  // the landmarks, in order
    };
    const Case cases[] = {
        {"main_road.txt",
         {"Show Inter Ads", "Show Inter Ads", "PlayerInside", "Sit", "PlayerInside", "OpenTheDoor",
          "burgerIsReady", "Sit", "Eated", "Break lock", "arrived in Warehouse3",
          "arrived in Warehouse4", "Are You Sure?"}},
        // The pursuit keypad asks for the interstitial as the chase cutscene loads.
        {"pursuit_road.txt",
         {"Show Inter Ads", "Show Inter Ads", "PlayerInside", "Sit", "PlayerInside", "OpenTheDoor",
          "burgerIsReady", "Sit", "Eated", "Break lock", "arrived in Warehouse3",
          "arrived in Warehouse4", "Show Inter Ads", "Are You Sure?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Playthrough run = Playthrough::play("--script " + kDir + c.script);
        ASSERT_EQ(run.exitCode, 0) << run.everything.substr(
            run.everything.size() > 2000 ? run.everything.size() - 2000 : 0);
        EXPECT_EQ(run.said, "");
        EXPECT_EQ(landmarksOf(run, landmarks), c.seen);
        EXPECT_EQ(lastStoryLine(run), "Are You Sure?");
        for (const Playthrough::Line& l : run.story)
            EXPECT_NE(l.text.rfind("error", 0), 0u) << l.frame << ": " << l.text;
    }
}

TEST(StoryRoad, TheLastYesQuitsTheGameItself) {
    // A road's script ends at the last "Yes"; one more command after it must find the game
    // gone, so the exit code above is the game quitting, not the script running out.
    struct Case {
        const char* script;
        const char* said;
    };
    const Case cases[] = {
        {"main_road.txt", "wait 1s: the game quit before the script ended"},
        {"pursuit_road.txt", "wait 1s: the game quit before the script ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ifstream in(kDir + c.script);
        std::stringstream text;
        text << in.rdbuf();
        const std::filesystem::path longer =
            std::filesystem::temp_directory_path() /
            ("story_" + std::to_string(::getpid()) + "_" + c.script);
        std::ofstream(longer) << text.str() << "wait 1s\n";
        Playthrough run = Playthrough::play("--script " + longer.string());
        std::filesystem::remove(longer);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.said.find(c.said), std::string::npos) << run.said;
        EXPECT_EQ(run.count("Are You Sure?"), 1);
    }
}

// Every road, with the advert settings it is played with, played twice.
struct Road {
    const char* name;
    const char* script;
    const char* flags;
};

class StoryRoadTwice : public testing::TestWithParam<Road> {};

TEST_P(StoryRoadTwice, LogsTheSameBytes) {
    const Road road = GetParam();
    const std::string args = std::string(road.flags) + " --script " + kDir + road.script;
    Playthrough first = Playthrough::play(args);
    Playthrough second = Playthrough::play(args);
    ASSERT_EQ(first.exitCode, 0) << first.said;
    ASSERT_EQ(second.exitCode, 0) << second.said;
    // A long log: the whole road, every frame's "can interact" with it.
    EXPECT_GT(first.everything.size(), 100000u);
    EXPECT_TRUE(first.everything == second.everything) << "the two runs' logs differ";
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoad, StoryRoadTwice,
    testing::Values(Road{"MainRoad", "main_road.txt", ""},
                    Road{"PursuitRoad", "pursuit_road.txt", ""},
                    Road{"Restarts", "restarts_road.txt", ""},
                    Road{"MenuReturn", "menu_return_road.txt", ""},
                    Road{"NoFill", "main_road_no_fill.txt", "--ads sim:fill=0"},
                    Road{"ShowFailures", "main_road_no_fill.txt", "--ads sim:showfail=9"}),
    [](const testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

TEST(StoryRoad, TheMainRoadWithNoAdvertsWithBothRestartsAndBackToTheMenu) {
    struct Case {
        const char* script;
        const char* flags;
        int arrivalsInTheChase;  // "arrived in Warehouse4"
        int crabEntries;         // "Isinside": the crab's corner, caught or passed
        int interstitialsShown;
        int rewardedShown;
        int noFills;       // loads that came back "204 No fill"
        int showFailures;  // shows that came back "failed to show"
        const char* last;  // the last line of the story
    };
    const Case cases[] = {
        {"main_road.txt", "", 1, 1, 1, 2, 0, 0, "Are You Sure?"},
        {"main_road_no_fill.txt", "--ads sim:fill=0", 1, 1, 0, 0, 8, 0, "Are You Sure?"},
        // Every show fails (the first nine of each kind): the menu's interstitial and both
        // rewarded adverts are asked for, none shows, and the story goes on as at no fill.
        {"main_road_no_fill.txt", "--ads sim:showfail=9", 1, 1, 0, 0, 0, 3, "Are You Sure?"},
        {"restarts_road.txt", "", 2, 2, 1, 2, 0, 0, "Are You Sure?"},
        // The menu reached again from the end screens starts the story again, advert and all.
        {"menu_return_road.txt", "", 1, 1, 2, 2, 0, 0, "Show Inter Ads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Playthrough run = Playthrough::play(std::string(c.flags) + " --script " + kDir + c.script);
        ASSERT_EQ(run.exitCode, 0) << run.said;
        EXPECT_EQ(run.said, "");
        EXPECT_EQ(lastStoryLine(run), c.last);
        EXPECT_EQ(run.count("arrived in Warehouse4"), c.arrivalsInTheChase);
        EXPECT_EQ(run.count("Isinside"), c.crabEntries);
        EXPECT_EQ(run.count("[ads] interstitial shown hs-i****"), c.interstitialsShown);
        EXPECT_EQ(run.count("[ads] rewarded shown hs-r****"), c.rewardedShown);
        int noFills = 0, showFailures = 0;
        for (const Playthrough::Line& l : run.story) {
            noFills += l.text.find(": 204 No fill") != std::string::npos;
            showFailures += l.text.find(" failed to show hs-") != std::string::npos;
        }
        EXPECT_EQ(noFills, c.noFills);
        EXPECT_EQ(showFailures, c.showFailures);
    }
}
