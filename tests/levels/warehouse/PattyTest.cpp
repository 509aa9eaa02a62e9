// The patty: taken with E or the on-screen pick-up only from inside its volume, once; only the
// on-screen pick-up asks for an advert; the way out lights up as it is taken.
#include "tests/levels/warehouse/Warehouse.h"

using namespace pf;

namespace {
const char* kNoAdvert = "no advert manager: interstitial skipped";
}

TEST(Patty, WakesOnItsTableWithTheWayOutDark) {
    FirstWarehouse w;
    w.handPatty->SetActive(true);
    w.exitLight->SetActive(true);
    w.pattyLight->SetActive(false);
    w.patty->HasPatty = true;
    w.frame();
    EXPECT_TRUE(w.pattyLight->activeSelf());
    EXPECT_FALSE(w.exitLight->activeSelf());
    EXPECT_FALSE(w.handPatty->activeSelf());
    EXPECT_FALSE(w.patty->HasPatty);
}

TEST(Patty, IsTakenOnlyFromInsideItsVolume) {
    struct Case {
        const char* how;
        bool playerEnters, crateEnters, leaves, byControl;
        bool taken;
        int adverts;
    };
    const Case cases[] = {
        {"E inside", true, false, false, false, true, 0},
        {"control inside", true, false, false, true, true, 1},
        {"E outside", false, false, false, false, false, 0},
        {"control outside", false, false, false, true, false, 0},
        {"E with a crate inside", false, true, false, false, false, 0},
        {"E after leaving", true, false, true, false, false, 0},
        {"control after leaving", true, false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FirstWarehouse w;
        w.frame();
        if (c.playerEnters) w.patty->OnTriggerEnter(*w.player);
        if (c.crateEnters) w.patty->OnTriggerEnter(*w.crate);
        if (c.leaves) w.patty->OnTriggerExit(*w.player);
        if (c.byControl) {
            w.patty->pickupPatty();
            w.frame();
        } else {
            w.press(Key::E);
        }
        EXPECT_EQ(w.patty->HasPatty, c.taken);
        EXPECT_EQ(w.handPatty->activeSelf(), c.taken);
        EXPECT_EQ(w.pickUpSound->plays, c.taken ? 1 : 0);
        EXPECT_EQ(w.pattyLight->activeSelf(), !c.taken);
        EXPECT_EQ(w.exitLight->activeSelf(), c.taken);
        EXPECT_FALSE(w.patty->IsInside);
        EXPECT_EQ(w.count(kNoAdvert), c.adverts);
    }
}

// Taken, the patty offers nothing more: its prompt goes at once, though the player still
// stands by the table (facing away from it or not), and nothing more happens there.
TEST(Patty, OnceTakenThePromptGoesAndNothingMoreHappens) {
    FirstWarehouse w;
    w.frame();
    w.patty->OnTriggerEnter(*w.player);
    w.frame();
    EXPECT_TRUE(w.ui.E->activeSelf()) << "E takes it, whichever way the player looks";
    w.press(Key::E);
    EXPECT_FALSE(w.ui.E->activeSelf());
    w.press(Key::E);
    w.patty->pickupPatty();
    w.frame();
    EXPECT_EQ(w.pickUpSound->plays, 1);
    EXPECT_EQ(w.count(kNoAdvert), 0);
    w.patty->OnTriggerExit(*w.player);
    EXPECT_FALSE(w.ui.E->activeSelf());
    // Back at the empty table: no prompt, nothing to take.
    w.patty->OnTriggerEnter(*w.player);
    EXPECT_FALSE(w.ui.E->activeSelf());
    EXPECT_FALSE(w.patty->IsInside);
    w.patty->pickupPatty();
    w.press(Key::E);
    EXPECT_EQ(w.pickUpSound->plays, 1);
    EXPECT_EQ(w.count(kNoAdvert), 0);
}
