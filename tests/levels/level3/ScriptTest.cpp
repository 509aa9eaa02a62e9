// The second restaurant visit played by the game binary from content/scripts/level3: as a
// player plays it with the keyboard, on a phone, and in a wrong order.
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {
// Every spoken line logs "IsSpaming?"; they are counted apart.
bool spoken(const std::string& line) { return line == "IsSpaming?"; }
}  // namespace

TEST(Level3Script, FromTheStartToWarehouse2) {
    struct Case {
        const char* args;
        std::vector<std::string> story;
    };
    const std::vector<std::string> cooking = {"exit door stair", "INTRACTED", "burgerIsReady",
                                              "exit door stair", "Sit"};
    const std::vector<std::string> meal = {"SppamingHold?", "Eated", "PlayerCanStandUp",
                                           "no advert manager: rewarded advert skipped"};
    auto story = [&](std::vector<std::string> before, std::vector<std::string> between) {
        std::vector<std::string> s = before;
        s.insert(s.end(), cooking.begin(), cooking.end());
        s.insert(s.end(), between.begin(), between.end());
        s.insert(s.end(), meal.begin(), meal.end());
        return s;
    };
    const Case cases[] = {
        // Letting go of the E that sat him down ends a hold that never started.
        {"--script content/scripts/level3/visit.txt", story({}, {"SppamingUP?"})},
        {"--touch --script content/scripts/level3/visit_touch.txt", story({}, {})},
        // The locked kitchen door; the seat, the bread and the stove out of turn say no
        // without a log line of their own.
        {"--script content/scripts/level3/wrong_order.txt",
         story({"DoorIsLocked"}, {"SppamingUP?"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Playthrough run = Playthrough::play(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.said;
        EXPECT_EQ(run.said, "");
        EXPECT_EQ(run.lines(spoken), c.story);
        // Three lines to cook, one to sit, the stand-up line, ten after the meal.
        EXPECT_EQ(run.count("IsSpaming?"), 15);
        // The bell 15 s after the patty went on, at 60 frames a second.
        EXPECT_EQ(run.frameOf("burgerIsReady") - run.frameOf("INTRACTED"), 900);
    }
}

// The kitchen door swinging shut over the cook as he walks on toward the bread table: he
// stays in the kitchen, on its floor, and nothing had to put him back.
TEST(Level3Script, TheClosingKitchenDoorLeavesTheCookInTheKitchen) {
    Playthrough run = Playthrough::play("--script content/scripts/level3/door_swing.txt");
    EXPECT_EQ(run.exitCode, 0) << run.everything;
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(run.everything.find("put back"), std::string::npos) << run.everything;
}
