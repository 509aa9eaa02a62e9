// The shutter that stays shut: the locked sound and one gated line from inside its zone, Space
// only after 0.4 s, and E again only after the player has left the zone and come back.
#include "engine/core/ClassTable.h"
#include "tests/levels/warehouse/Warehouse.h"

using namespace pf;

TEST(Shutter, RattlesAndSaysItsLineBehindTheGate) {
    FirstWarehouse w;
    w.ui.DorvyTextGB->SetActive(true);
    w.frame();
    w.shutterZone->OnTriggerEnter(*w.player);
    EXPECT_TRUE(w.ui.E->activeSelf());
    w.press(Key::E);
    EXPECT_EQ(w.lockedSound->plays, 1);
    EXPECT_EQ(w.shown(), "player: shut");
    EXPECT_FALSE(w.ui.E->activeSelf());
    EXPECT_EQ(w.shutter->subN, 1);
    EXPECT_TRUE(w.shutter->IsDone);
    EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
    EXPECT_EQ(w.count("IsSpaming?"), 1);
    // Before the gate: Space does nothing, nor does a second E.
    w.wait(0.3f);
    w.press(Key::Space);
    w.press(Key::E);
    EXPECT_EQ(w.shown(), "player: shut");
    EXPECT_EQ(w.lockedSound->plays, 1);
    w.wait(0.1f);
    w.press(Key::Space);
    EXPECT_EQ(w.shown(), "");
    EXPECT_EQ(w.shutter->subN, 0);
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    EXPECT_FALSE(w.shutterZone->IsInside);
    EXPECT_EQ(w.count("IsSpaming?"), 1);
}

TEST(Shutter, AnswersAgainOnlyAfterTheZoneIsLeft) {
    struct Case {
        const char* how;
        bool leaveAndReturn;
        FakeCollider* FirstWarehouse::*leaver;
        int plays;
    };
    const Case cases[] = {
        {"still standing there", false, &FirstWarehouse::player, 1},
        {"left and came back", true, &FirstWarehouse::player, 2},
        {"a crate slid out, the player stayed", true, &FirstWarehouse::crate, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FirstWarehouse w;
        w.frame();
        w.shutterZone->OnTriggerEnter(*w.player);
        w.press(Key::E);
        w.wait(0.5f);
        w.press(Key::Space);
        if (c.leaveAndReturn) {
            w.shutterZone->OnTriggerExit(*(w.*c.leaver));
            EXPECT_EQ(w.shutter->IsDone, c.plays == 1) << "only the player's leaving re-arms it";
            w.shutterZone->OnTriggerEnter(*w.player);
        }
        w.press(Key::E);
        EXPECT_EQ(w.lockedSound->plays, c.plays);
        EXPECT_EQ(w.shutter->subN, c.plays == 2 ? 1 : 0);
    }
}

// On a phone the prompt tries the door and the skip passes its line on once the gate is open.
TEST(Shutter, ThePromptAndTheSkipWorkItOnAPhone) {
    FirstWarehouse w;
    w.frame();
    w.shutterZone->OnTriggerEnter(*w.player);
    EXPECT_TRUE(w.shutter->CallStep("tryTheDoor"));
    w.frame();
    EXPECT_EQ(w.shutter->subN, 1);
    EXPECT_EQ(w.lockedSound->plays, 1);
    EXPECT_TRUE(w.shutter->CallStep("skipit"));
    w.frame();
    EXPECT_EQ(w.shutter->subN, 1) << "not before the gate is open";
    w.wait(0.5f);
    EXPECT_TRUE(w.shutter->CallStep("skipit"));
    w.frame();
    EXPECT_EQ(w.shutter->subN, 0);
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
}
