// Room hiding in the restaurant: the side the player is not on goes 0.4 s after he is seen on
// the other side of the closed kitchen door, and comes back at once when the door is open.
#include <string>

#include "tests/levels/level3/Level3.h"

using namespace pf;

namespace {
// "K" kitchen shown, "O" outside shown, "-" hidden.
std::string rooms(const Level3& w) {
    return std::string(1, w.kitchenRoom->activeSelf() ? 'K' : '-') +
           (w.diningRoom->activeSelf() ? 'O' : '-');
}
}  // namespace

TEST(KitchenOptimization, TheLevelStartsOutside) {
    Level3 w;
    w.diningRoom->SetActive(false);
    w.frame();
    EXPECT_EQ(rooms(w), "-O");
}

TEST(KitchenOptimization, ClosedDoorHidesTheOtherSideAfterAPause) {
    struct Case {
        const char* where;
        bool inKitchen, outside;
        const char* atOnce;
        const char* at039;
        const char* at041;
    };
    const Case cases[] = {
        {"in the kitchen", true, false, "KO", "KO", "K-"},
        {"outside", false, true, "KO", "KO", "-O"},
        {"nowhere", false, false, "KO", "KO", "KO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Level3 w;
        w.frame();
        w.kitchenRoom->SetActive(true);
        w.kitchen->IsInside = c.inKitchen;
        w.outside->IsInside = c.outside;
        w.frame();
        EXPECT_EQ(rooms(w), c.atOnce);
        w.wait(0.38f);
        EXPECT_EQ(rooms(w), c.at039);
        w.wait(0.03f);
        EXPECT_EQ(rooms(w), c.at041);
    }
}

TEST(KitchenOptimization, AnOpenDoorShowsTheOtherSideAtOnce) {
    struct Case {
        const char* where;
        bool inKitchen;
        const char* hidden;
    };
    const Case cases[] = {{"in the kitchen", true, "K-"}, {"outside", false, "-O"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Level3 w;
        w.frame();
        w.kitchen->IsInside = c.inKitchen;
        w.outside->IsInside = !c.inKitchen;
        // Past the hide and the tail of hide calls asked for on the frames before it ran.
        w.wait(1);
        ASSERT_EQ(rooms(w), c.hidden);
        w.door->isOpen = true;
        w.frame();
        EXPECT_EQ(rooms(w), "KO");
        w.wait(1);
        EXPECT_EQ(rooms(w), "KO");
        // Shut again: the same pause before the other side goes.
        w.door->isOpen = false;
        w.wait(0.38f);
        EXPECT_EQ(rooms(w), "KO");
        w.wait(0.05f);
        EXPECT_EQ(rooms(w), c.hidden);
    }
}

TEST(KitchenOptimization, ADoorOpenedWithinThePauseHidesNothing) {
    Level3 w;
    w.frame();
    w.kitchenRoom->SetActive(true);
    w.kitchen->IsInside = true;
    w.frame();  // shut, in the kitchen: the dining room is to go in 0.4 s
    w.wait(0.2f);
    w.door->isOpen = true;
    for (int i = 0; i < int(1 / kDt); ++i) {
        w.frame();
        ASSERT_EQ(rooms(w), "KO") << "frame " << i << " after the door opened";
    }
}

TEST(KitchenOptimization, TheSideThePlayerStandsInComesBackBehindTheShutDoor) {
    struct Case {
        const char* where;
        bool fromKitchen;
        const char* before;
        const char* after;
    };
    // Shoved through the doorway as the door shuts: he stands in the hidden side.
    const Case cases[] = {{"kitchen to dining room", true, "K-", "-O"},
                          {"dining room to kitchen", false, "-O", "K-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Level3 w;
        w.frame();
        w.kitchenRoom->SetActive(true);
        w.kitchen->IsInside = c.fromKitchen;
        w.outside->IsInside = !c.fromKitchen;
        w.wait(1);
        ASSERT_EQ(rooms(w), c.before);
        // In the doorway he is on both sides: both show, and nothing goes while he is there.
        w.kitchen->IsInside = w.outside->IsInside = true;
        w.frame();
        EXPECT_EQ(rooms(w), "KO");
        w.wait(1);
        EXPECT_EQ(rooms(w), "KO");
        w.kitchen->IsInside = !c.fromKitchen;
        w.outside->IsInside = c.fromKitchen;
        w.wait(0.38f);
        EXPECT_EQ(rooms(w), "KO");
        w.wait(0.05f);
        EXPECT_EQ(rooms(w), c.after);
    }
}
