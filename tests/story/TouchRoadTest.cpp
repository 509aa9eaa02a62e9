// The main road on a phone, by touch alone: the same script played at a wide screen's 16:9 and
// at a phone's 20:9 goes the same way, from the main menu through the chase (outrun with the
// run control) to the quit of the last screen by its touch chord, and no key or mouse command
// is in it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {

const std::string kRoad = "tests/story/main_road_touch.txt";

}  // namespace

TEST(TouchRoad, TheMainRoadByTouchAloneAtSixteenNineAndTwentyNine) {
    const std::vector<std::string> landmarks = {
        "Show Inter Ads",        "PlayerInside", "Sit",        "OpenTheDoor",
        "burgerIsReady",         "Eated",        "Break lock", "arrived in Warehouse3",
        "arrived in Warehouse4", "Are You Sure?"};
    // The on-screen patty pick-up asks for an interstitial, as the E key does not.
    // Three fingers are down for two frames (a lift is seen a frame after it), and each frame
    // of the chord asks again.
    const std::vector<std::string> seen = {"Show Inter Ads",
                                           "Show Inter Ads",
                                           "PlayerInside",
                                           "Sit",
                                           "PlayerInside",
                                           "OpenTheDoor",
                                           "Show Inter Ads",
                                           "burgerIsReady",
                                           "Sit",
                                           "Eated",
                                           "Break lock",
                                           "arrived in Warehouse3",
                                           "arrived in Warehouse4",
                                           "Are You Sure?",
                                           "Are You Sure?"};
    struct Case {
        const char* size;
    };
    const Case cases[] = {{"--width 1280 --height 720"}, {"--width 2400 --height 1080"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Playthrough run =
            Playthrough::play(std::string("--touch ") + c.size + " --script " + kRoad);
        ASSERT_EQ(run.exitCode, 0) << run.everything.substr(
            run.everything.size() > 2000 ? run.everything.size() - 2000 : 0);
        EXPECT_EQ(run.said, "");
        EXPECT_EQ(run.lines([&](const std::string& text) {
            for (const std::string& l : landmarks)
                if (l == text) return false;
            return true;
        }),
                  seen);
        // Caught nowhere on the way, the chase included: one arrival in each warehouse.
        EXPECT_EQ(run.count("arrived in Warehouse4"), 1);
        EXPECT_EQ(run.count("[ads] interstitial shown hs-i****"), 2);
        EXPECT_EQ(run.count("[ads] rewarded shown hs-r****"), 2);
        for (const Playthrough::Line& l : run.story)
            EXPECT_NE(l.text.rfind("error", 0), 0u) << l.frame << ": " << l.text;
    }
}

TEST(TouchRoad, NoKeyOrMouseIsUsed) {
    std::ifstream in(kRoad);
    ASSERT_TRUE(in) << kRoad;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        EXPECT_NE(line.rfind("key ", 0), 0u) << n << ": " << line;
        EXPECT_NE(line.rfind("pointer ", 0), 0u) << n << ": " << line;
        EXPECT_NE(line.rfind("teleport ", 0), 0u) << n << ": " << line;
        EXPECT_NE(line.rfind("scene load", 0), 0u) << n << ": " << line;
    }
}
