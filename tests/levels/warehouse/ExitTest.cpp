// The warehouse exit: the player's line without the patty, dismissed with Space and spent until
// the player steps off; with the patty, the fade and "level3" one second after E with the
// player free again; the door sound as the scene starts and as he leaves.
#include "tests/levels/warehouse/Warehouse.h"

using namespace pf;

namespace {
void atExit(FirstWarehouse& w, bool withPatty) {
    w.frame();
    w.patty->HasPatty = withPatty;
    w.exit->OnTriggerEnter(*w.player);
}
}  // namespace

TEST(Exit, WakesWithTheFadeHiddenAndTheDoorHeardOnce) {
    FirstWarehouse w;
    w.fade->SetActive(true);
    w.frame(10);
    EXPECT_FALSE(w.fade->activeSelf());
    EXPECT_EQ(w.doorSound->plays, 1);
}

TEST(Exit, AnswersOnlyInsideItsVolume) {
    struct Case {
        const char* how;
        bool enter, leave, byControl, withPatty;
        const char* line;
        float speed;
    };
    const Case cases[] = {
        {"E outside", false, false, false, false, "", 1},
        {"control outside", false, false, true, true, "", 1},
        {"E inside, no patty", true, false, false, false, "player: no patty", 0},
        {"control inside, no patty", true, false, true, false, "player: no patty", 0},
        {"E inside, patty", true, false, false, true, "", 0},
        {"control inside, patty", true, false, true, true, "", 0},
        {"E after leaving", true, true, false, true, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FirstWarehouse w;
        w.frame();
        w.patty->HasPatty = c.withPatty;
        if (c.enter) w.exit->OnTriggerEnter(*w.player);
        if (c.leave) w.exit->OnTriggerExit(*w.player);
        if (c.byControl) {
            w.exit->exitDoor();
            w.frame();
        } else {
            w.press(Key::E);
        }
        bool leaving = c.enter && !c.leave && c.withPatty;
        EXPECT_EQ(w.shown(), c.line);
        EXPECT_EQ(FirstPersonController::SpeedM, c.speed);
        EXPECT_EQ(w.fade->activeSelf(), leaving);
        EXPECT_EQ(w.count("Spaming?"), leaving ? 1 : 0);
        EXPECT_EQ(w.doorSound->plays, leaving ? 2 : 1);
        EXPECT_FALSE(w.ui.E->activeSelf());
        w.wait(1.1f);
        EXPECT_EQ(w.engine.scene().name(), leaving ? "level3" : "Warehouse");
    }
}

TEST(Exit, WithoutThePattyTheLineGoesWithSpaceAndESleepsUntilTheStepOff) {
    FirstWarehouse w;
    atExit(w, false);
    EXPECT_TRUE(w.ui.E->activeSelf());
    w.press(Key::E);
    EXPECT_EQ(w.shown(), "player: no patty");
    EXPECT_FALSE(w.ui.E->activeSelf());
    // No gate: Space in the very next frame passes it.
    w.press(Key::Space);
    EXPECT_EQ(w.shown(), "");
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    w.press(Key::E);
    w.exit->exitDoor();
    w.frame();
    EXPECT_EQ(w.shown(), "");
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    // Off and back on: it answers again.
    w.exit->OnTriggerExit(*w.player);
    w.exit->OnTriggerEnter(*w.player);
    w.press(Key::E);
    EXPECT_EQ(w.shown(), "player: no patty");
    EXPECT_EQ(w.engine.scene().name(), "Warehouse");
}

TEST(Exit, WithThePattyLevel3LoadsOneSecondLaterWithThePlayerFree) {
    FirstWarehouse w;
    atExit(w, true);
    w.press(Key::E);
    // Walking out of the volume during the fade changes nothing.
    w.exit->OnTriggerExit(*w.player);
    w.wait(0.98f);
    EXPECT_EQ(w.engine.scene().name(), "Warehouse");
    EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
    w.frame(2);
    EXPECT_EQ(w.engine.scene().name(), "level3");
    EXPECT_EQ(ArrivalProbe::speedAtAwake, 1.f);
}

TEST(Exit, SpaceInTheFadeFreesThePlayerButTheLoadStillComes) {
    FirstWarehouse w;
    atExit(w, true);
    w.press(Key::E);
    w.wait(0.3f);
    w.press(Key::Space);
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    w.wait(0.8f);
    EXPECT_EQ(w.engine.scene().name(), "level3");
}

TEST(Exit, AnOnScreenSkipOutsideWaitsForThePlayerToStepIn) {
    FirstWarehouse w;
    w.frame();
    w.exit->skip();
    w.frame(5);
    EXPECT_TRUE(w.exit->skippit);
    FirstPersonController::SpeedM = 0;  // frozen by something else meanwhile
    w.exit->OnTriggerEnter(*w.player);
    w.frame();
    EXPECT_FALSE(w.exit->skippit);
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
}

// Walking off with the "no patty" line still up takes the line away with him.
TEST(Exit, LeavingTakesItsLineAway) {
    FirstWarehouse w;
    atExit(w, false);
    w.press(Key::E);
    ASSERT_EQ(w.shown(), "player: no patty");
    w.exit->OnTriggerExit(*w.player);
    w.frame();
    EXPECT_EQ(w.shown(), "");
    EXPECT_FALSE(w.ui.E->activeSelf());
}
