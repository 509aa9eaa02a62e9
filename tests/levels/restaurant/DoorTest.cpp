// The back door: only from inside its volume, the fade and the frozen player, the warehouse one
// second later with the player free again.
#include "tests/levels/restaurant/Restaurant.h"

using namespace pf;

namespace {
void openDoorZone(Restaurant& r) {
    r.frame();
    r.door->gameObject().SetActive(true);  // as the counter's last talk leaves it
    r.frame();
}
}  // namespace

TEST(BackDoor, WakesWithTheFadeHidden) {
    Restaurant r;
    r.fade->SetActive(true);
    openDoorZone(r);
    EXPECT_FALSE(r.fade->activeSelf());
}

TEST(BackDoor, AnswersOnlyInsideItsVolume) {
    struct Case {
        const char* how;
        bool enter, leave;
        bool byControl;
        bool opens;
    };
    const Case cases[] = {
        {"E outside", false, false, false, false},
        {"control outside", false, false, true, false},
        {"E inside", true, false, false, true},
        {"control inside", true, false, true, true},
        {"E after leaving", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Restaurant r;
        openDoorZone(r);
        if (c.enter) r.door->OnTriggerEnter(*r.player);
        if (c.leave) r.door->OnTriggerExit(*r.player);
        EXPECT_EQ(r.ui.E->activeSelf(), c.enter && !c.leave);
        if (c.byControl) {
            r.door->unloackDoor();
            r.frame();
        } else {
            r.press(Key::E);
        }
        EXPECT_EQ(r.count("OpenTheDoor"), c.opens ? 1 : 0);
        EXPECT_EQ(r.fade->activeSelf(), c.opens);
        EXPECT_EQ(FirstPersonController::SpeedM, c.opens ? 0.f : 1.f);
        r.wait(1.1f);
        EXPECT_EQ(r.engine.scene().name(), c.opens ? "Warehouse" : "Restaurant");
    }
}

TEST(BackDoor, OthersWalkingByDoNotCount) {
    Restaurant r;
    openDoorZone(r);
    r.door->OnTriggerEnter(*r.crate);
    EXPECT_FALSE(r.ui.E->activeSelf());
    r.door->OnTriggerEnter(*r.player);
    r.door->OnTriggerExit(*r.crate);
    EXPECT_TRUE(r.ui.E->activeSelf());
    r.press(Key::E);
    EXPECT_EQ(r.count("OpenTheDoor"), 1);
}

TEST(BackDoor, LoadsTheWarehouseOneSecondLaterWithThePlayerFree) {
    Restaurant r;
    openDoorZone(r);
    r.door->OnTriggerEnter(*r.player);
    r.press(Key::E);
    EXPECT_FALSE(r.ui.E->activeSelf()) << "the door is on its way: nothing more to open";
    // Walking out of the volume during the fade changes nothing.
    r.door->OnTriggerExit(*r.player);
    r.wait(0.98f);
    EXPECT_EQ(r.engine.scene().name(), "Restaurant");
    EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
    r.frame(2);
    EXPECT_EQ(r.engine.scene().name(), "Warehouse");
    EXPECT_EQ(ArrivalProbe::speedAtAwake, 1.f);
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
}

TEST(BackDoor, ASecondPressDuringTheFadeStillLoadsOnce) {
    Restaurant r;
    openDoorZone(r);
    r.door->OnTriggerEnter(*r.player);
    r.press(Key::E);
    r.wait(0.3f);
    r.press(Key::E);
    EXPECT_EQ(r.count("OpenTheDoor"), 2);
    r.wait(1.5f);
    EXPECT_EQ(r.engine.scene().name(), "Warehouse");
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}
