// The warehouse scenes played by the game binary from content/scripts/warehouse, with the
// keyboard and with touch only.
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {
bool chatter(const std::string& line) { return line.rfind("error: ", 0) == 0; }
}  // namespace

TEST(WarehouseScript, ThePattyRunFromTheBackDoorToLevel3) {
    struct Case {
        const char* args;
        std::vector<std::string> story;
    };
    const Case cases[] = {
        {"--script content/scripts/warehouse/patty.txt",
         {"exit door stair", "exit door stair", "Spaming?", "Spaming?"}},
        {"--touch --script content/scripts/warehouse/patty_touch.txt",
         {"exit door stair", "exit door stair", "Spaming?",
          "no advert manager: interstitial skipped", "Spaming?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Playthrough run = Playthrough::play(c.args);
        // Until "level3" is built, arriving there is the engine's unknown-scene error.
        EXPECT_EQ(run.exitCode, 1) << run.said;
        EXPECT_NE(run.said.find("unknown scene \"level3\""), std::string::npos) << run.said;
        EXPECT_EQ(run.lines(chatter), c.story);
        // The load is asked for one second after the last E, at 60 frames a second.
        long left = -1, loaded = -1;
        for (const auto& l : run.story) {
            if (l.text == "Spaming?") left = l.frame;
            if (loaded < 0 && l.text.rfind("error: unknown scene \"level3\"", 0) == 0)
                loaded = l.frame;
        }
        EXPECT_EQ(loaded - left, 60);
    }
}

TEST(WarehouseScript, TheExitRefusesWithoutThePatty) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse/no_patty.txt");
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    const std::vector<std::string> story = {"exit door stair", "exit door stair", "Spaming?",
                                            "IsSpaming?"};
    EXPECT_EQ(run.lines(chatter), story);
}

TEST(WarehouseScript, TheValetRoomLockedDoorLogsAndTheOpenOneGoesToWarehouse3) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse/valet.txt");
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.count("arrived in Warehouse3"), 1);
    EXPECT_EQ(run.count("DoorIsLocked"), 2);
}
