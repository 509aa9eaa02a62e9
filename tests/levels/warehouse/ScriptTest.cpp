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
         {"exit door stair", "Isinside", "exit door stair", "Spaming?", "sfgdsdfhgdfxg",
          "Spaming?"}},
        {"--touch --script content/scripts/warehouse/patty_touch.txt",
         {"exit door stair", "Isinside", "exit door stair", "Spaming?", "sfgdsdfhgdfxg",
          "no advert manager: interstitial skipped", "Spaming?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Playthrough run = Playthrough::play(c.args);
        // The scripts also hold the load to one second after the last E, give or take a frame.
        EXPECT_EQ(run.exitCode, 0) << run.said;
        EXPECT_EQ(run.said, "");
        EXPECT_EQ(run.lines(chatter), c.story);
    }
}

TEST(WarehouseScript, TheExitRefusesWithoutThePatty) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse/no_patty.txt");
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    // The walking crab sets off as the player reaches the corridor and is gone at its walk's end.
    const std::vector<std::string> story = {"exit door stair", "Isinside",      "exit door stair",
                                            "Spaming?",        "sfgdsdfhgdfxg", "IsSpaming?"};
    EXPECT_EQ(run.lines(chatter), story);
}

TEST(WarehouseScript, TheValetRoomLockedDoorLogsAndTheOpenOneGoesToWarehouse3) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse/valet.txt");
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(run.count("DoorIsLocked"), 2);
}
