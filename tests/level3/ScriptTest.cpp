// The second restaurant visit played by the game binary from content/scripts/level3.
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {
// The every-frame and per-line chatter left out: what the story did, in order.
bool chatter(const std::string& line) { return line == "IsSpaming?"; }
}  // namespace

TEST(Level3Script, FromTheStartToWarehouse2AsAPlayerPlaysIt) {
    Playthrough run = Playthrough::play("--script content/scripts/level3/visit.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    const std::vector<std::string> story = {
        "exit door stair", "INTRACTED", "burgerIsReady", "exit door stair", "Sit",
        // letting go of the E that sat him down
        "SppamingUP?", "SppamingHold?", "Eated", "PlayerCanStandUp",
        "no advert manager: rewarded advert skipped"};
    EXPECT_EQ(run.lines(chatter), story);
    // Three lines to cook, one to sit, the stand-up line, ten after the meal.
    EXPECT_EQ(run.count("IsSpaming?"), 15);
    // The bell 15 s after the patty went on, at 60 frames a second.
    EXPECT_EQ(run.frameOf("burgerIsReady") - run.frameOf("INTRACTED"), 900);
}
