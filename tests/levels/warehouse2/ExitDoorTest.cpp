// The checking exit door: its answer at each stage of the rescue, the silent unlock and the
// opening, the frozen player and how he is freed, and the zone that lets it answer again.
#include "tests/levels/warehouse2/Warehouse2.h"

using namespace pf;

namespace {
void atDoor(Warehouse2& w) { w.exitZone->OnTriggerEnter(*w.player); }
void leave(Warehouse2& w) { w.exitZone->OnTriggerExit(*w.player); }
}  // namespace

TEST(ExitDoor, AnswersWithTheRescuesProgress) {
    struct Case {
        const char* stage;
        int steps;         // 0 nothing, 1 tool taken, 2 lock broken (captive free), 3 tool put back
        const char* said;  // "" for the silent unlock
    };
    const Case cases[] = {
        {"nothing done", 0, "player: x01"},
        {"tool in hand, captive locked up", 1, "player: x01"},
        {"captive free, tool still in hand", 2, "player: x02"},
        {"captive free, tool back", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Warehouse2 w;
        w.buildExitDoor();
        w.frame();
        if (c.steps >= 1) w.takeTool();
        if (c.steps >= 2) w.breakLock();
        if (c.steps >= 3) w.putToolBack();
        atDoor(w);
        EXPECT_TRUE(w.ui.E->activeSelf());
        w.press(Key::E);
        EXPECT_EQ(w.ui.shown("other"), c.said);
        EXPECT_FALSE(w.exitDoor->isOpen);
        bool answered = *c.said != '\0';
        EXPECT_EQ(w.exitDoor->DoorIsLocked, answered);
        EXPECT_EQ(w.exitLocked->plays, answered ? 1 : 0);
        EXPECT_EQ(w.exitDoor->IsDone, answered);
        EXPECT_EQ(FirstPersonController::SpeedM, answered ? 0 : 1);
        EXPECT_EQ(w.ui.E->activeSelf(), !answered);
        if (!answered) {
            // The next E opens it, as an unlocked door.
            w.press(Key::E);
            EXPECT_TRUE(w.exitDoor->isOpen);
            EXPECT_TRUE(w.exitDoor->IsDone);
            EXPECT_EQ(w.exitOpening->plays, 1);
        }
    }
}

TEST(ExitDoor, TheLockedAnswerHoldsThePlayerUntilSpaceAndIsNotRepeatedUntilHeComesBack) {
    for (bool bySkip : {false, true}) {
        SCOPED_TRACE(bySkip ? "skip" : "Space");
        Warehouse2 w;
        w.buildExitDoor();
        w.frame();
        atDoor(w);
        w.press(Key::E);
        w.wait(1);
        EXPECT_EQ(FirstPersonController::SpeedM, 0);
        if (bySkip) {
            w.exitDoor->skipit();
            w.frame();
        } else {
            w.press(Key::Space);
        }
        EXPECT_EQ(w.ui.shown("other"), "");
        EXPECT_EQ(FirstPersonController::SpeedM, 1);
        EXPECT_FALSE(w.exitDoor->skippit);
        w.press(Key::E);
        EXPECT_EQ(w.exitLocked->plays, 1);  // not again while he stays
        leave(w);
        EXPECT_FALSE(w.exitDoor->IsDone);
        EXPECT_FALSE(w.ui.E->activeSelf());
        atDoor(w);
        w.press(Key::E);
        EXPECT_EQ(w.exitLocked->plays, 2);
        EXPECT_EQ(w.ui.shown("other"), "player: x01");
    }
}

TEST(ExitDoor, SpaceAfterOpeningOnlyHidesTheSubtitleAndFreesThePlayer) {
    Warehouse2 w;
    w.buildExitDoor();
    w.exitDoor->DoorIsLocked = false;
    w.frame();
    atDoor(w);
    w.press(Key::E);
    ASSERT_TRUE(w.exitDoor->isOpen && w.exitDoor->IsDone);
    w.ui.Subtitle->SetActive(true);
    FirstPersonController::SpeedM = 0;
    w.press(Key::Space);
    EXPECT_FALSE(w.ui.Subtitle->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_TRUE(w.exitDoor->isOpen);
    EXPECT_EQ(w.exitOpening->plays, 1);
}

TEST(ExitDoor, ClosesBehindThePlayerOnceHeHasLeftItsZone) {
    Warehouse2 w;
    w.buildExitDoor();
    w.exitDoor->DoorIsLocked = false;
    w.frame();
    atDoor(w);
    w.press(Key::E);
    w.frame(10);
    EXPECT_TRUE(w.exitDoor->isOpen);
    leave(w);
    w.frame();
    EXPECT_FALSE(w.exitDoor->isOpen);
    EXPECT_EQ(w.exitDoor->targetYRotation, 0);
    EXPECT_EQ(w.exitOpening->plays, 2);
    // Something else leaving the zone (the captive following) leaves it open for the player
    // still in the doorway.
    atDoor(w);
    w.press(Key::E);
    w.exitZone->OnTriggerExit(*w.crate);
    EXPECT_TRUE(w.exitZone->IsInside);
    w.frame();
    EXPECT_TRUE(w.exitDoor->isOpen);
}

TEST(ExitDoor, ItsStepsCheckTheirOwnGuardsForAnOnScreenControl) {
    Warehouse2 w;
    w.buildExitDoor();
    w.frame();
    w.exitDoor->doorLocked();  // outside: nothing
    w.exitDoor->ulockmydoor();
    EXPECT_EQ(w.ui.shown("other"), "");
    atDoor(w);
    w.exitDoor->ulockmydoor();  // locked: nothing
    EXPECT_FALSE(w.exitDoor->isOpen);
    w.exitDoor->doorLocked();
    EXPECT_EQ(w.ui.shown("other"), "player: x01");
    w.exitDoor->doorLocked();  // answered: not twice
    EXPECT_EQ(w.exitLocked->plays, 1);
}

// Space at the door frees only a player its own answer froze: before it has said anything a
// line of someone else's and the freeze that goes with it stay.
TEST(ExitDoor, SpaceBeforeItsAnswerLeavesAnotherLineAlone) {
    Warehouse2 w;
    w.buildExitDoor();
    w.frame();
    atDoor(w);
    w.ui.Subtitle->SetActive(true);
    FirstPersonController::SpeedM = 0;
    w.press(Key::Space);
    EXPECT_TRUE(w.ui.Subtitle->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 0);
    EXPECT_FALSE(w.exitDoor->IsDone);
}
