// Dorvane's table talk on the second visit: sent to cook or, with the burger made, to the
// seat; both end by unlocking the kitchen door and switching the seat on. After the meal, ten
// lines and the scare, on its timeline, with "Warehouse2" and a free player at the end.
#include <string>
#include <vector>

#include "tests/levels/level3/Level3.h"

using namespace pf;

namespace {
// The lines shown from E to the close, one per advance.
std::vector<std::string> talkLines(Level3& w) {
    std::vector<std::string> seen;
    w.talk->OnTriggerExit(*w.player);
    w.talk->OnTriggerEnter(*w.player);
    w.press(Key::E);
    for (int i = 0; i < 12 && w.talk->subN != 0; ++i) {
        seen.push_back(w.shown());
        w.wait(0.45f);
        w.press(Key::Space);
    }
    return seen;
}
}  // namespace

TEST(Talk3, WakesWithOnlyTheTableLit) {
    Level3 w;
    for (GameObject* o : {w.stoveLight, w.doorLight, w.jumpScare, w.tableCam, w.head, w.boss,
                          w.ui.E, w.ui.Subtitle, w.seatLight, &w.seat->gameObject()})
        o->SetActive(true);
    w.tableLight->SetActive(false);
    w.frame();
    for (GameObject* o : {w.stoveLight, w.doorLight, w.jumpScare, w.tableCam, w.head, w.boss,
                          w.ui.E, w.ui.Subtitle, w.seatLight, &w.seat->gameObject()})
        EXPECT_FALSE(o->activeSelf()) << o->path();
    EXPECT_TRUE(w.tableLight->activeSelf());
    EXPECT_EQ(w.talk->SpeackN, 1);
    EXPECT_FALSE(w.talk->PlayerCanSit);
}

TEST(Talk3, TheFirstTalkSendsThePlayerToCookOrToTheSeat) {
    struct Case {
        const char* when;
        bool burger;
        std::vector<std::string> lines;
        bool canSit, seatLit, kitchenHints;
    };
    const Case cases[] = {
        {"no burger", false, {"dorvane: t01", "dorvane: t02", "dorvane: t03"}, false, false, true},
        {"burger made", true, {"dorvane: t04"}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Level3 w;
        w.frame();
        w.bread->BurgerIsCompleated = c.burger;
        EXPECT_EQ(talkLines(w), c.lines);
        // Ending A.
        EXPECT_EQ(w.talk->subN, 0);
        EXPECT_TRUE(w.talk->IsDone);
        EXPECT_EQ(w.shown(), "");
        EXPECT_FALSE(w.ui.PlayerTextGB->activeSelf());
        EXPECT_FALSE(w.ui.DorvyTextGB->activeSelf());
        EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
        EXPECT_FALSE(w.door->DoorIsLocked);
        EXPECT_TRUE(w.seat->gameObject().activeSelf());
        EXPECT_FALSE(w.tableLight->activeSelf());
        EXPECT_EQ(w.talk->PlayerCanSit, c.canSit);
        EXPECT_EQ(w.seatLight->activeSelf(), c.seatLit);
        EXPECT_EQ(w.doorLight->activeSelf(), c.kitchenHints);
        EXPECT_EQ(w.stoveLight->activeSelf(), c.kitchenHints);
        // Closed until the cooking or the seat re-arms it.
        w.talk->OnTriggerExit(*w.player);
        w.talk->OnTriggerEnter(*w.player);
        EXPECT_FALSE(w.ui.E->activeSelf());
        w.press(Key::E);
        EXPECT_EQ(w.talk->subN, 0);
    }
}

TEST(Talk3, TalkingBeforeCookingGoesThroughTheCloseTwice) {
    Level3 w;
    w.frame();
    EXPECT_EQ(talkLines(w).size(), 3u);
    w.door->DoorIsLocked = true;  // the stove locks it while the patty cooks
    w.cook();
    EXPECT_FALSE(w.talk->IsDone);
    EXPECT_EQ(talkLines(w), std::vector<std::string>{"dorvane: t04"});
    EXPECT_FALSE(w.door->DoorIsLocked);
    EXPECT_TRUE(w.talk->PlayerCanSit);
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
}

TEST(Talk3, TheFirstAdvanceWaitsForTheGate) {
    Level3 w;
    w.frame();
    w.talk->OnTriggerEnter(*w.player);
    w.press(Key::E);
    EXPECT_EQ(w.shown(), "dorvane: t01");  // in the frame of the press
    w.wait(0.36f);
    w.press(Key::Space);
    EXPECT_EQ(w.talk->subN, 1);
    w.wait(0.05f);
    w.press(Key::Space);
    EXPECT_EQ(w.talk->subN, 2);
}

TEST(Talk3, ThePattyMenuStepJumpsToTheKitchenHints) {
    Level3 w;
    w.frame();
    w.talk->OnTriggerEnter(*w.player);
    w.press(Key::E);
    w.talk->HollambyPattySelected();
    w.frame();
    EXPECT_EQ(w.shown(), "dorvane: t03");
    EXPECT_TRUE(w.doorLight->activeSelf());
    EXPECT_TRUE(w.stoveLight->activeSelf());
}

TEST(Talk3, AfterTheMealTenLinesThenTheScareAndWarehouse2) {
    Level3 w;
    w.frame();
    w.talk->SpeackN = 2;  // as the seat leaves it
    w.seat->gameObject().SetActive(true);
    w.frame();
    w.talk->SpeackN = 2;
    const std::vector<std::string> lines = {
        "dorvane: t05", "player: t06",  "dorvane: t07", "player: t08",  "dorvane: t09",
        "player: t10",  "dorvane: t11", "player: t12",  "dorvane: t13", "player: t14"};
    EXPECT_EQ(talkLines(w), lines);
    // Ending B: frozen, behind the table camera, the door locked, the seat gone.
    EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
    EXPECT_FALSE(w.playerObject->activeSelf());
    EXPECT_TRUE(w.tableCam->activeSelf());
    EXPECT_TRUE(w.door->DoorIsLocked);
    EXPECT_FALSE(w.seat->gameObject().activeSelf());
    EXPECT_TRUE(w.talk->PlayerCanSit);
    struct Moment {
        float at;  // seconds after the close
        bool boss, head, scareUI, shaking;
        const char* scene;
    };
    const Moment moments[] = {
        {1.98f, false, false, false, false, "level3"},
        {2.02f, true, false, false, false, "level3"},
        {5.98f, true, false, false, false, "level3"},
        {6.02f, false, true, true, true, "level3"},
        {7.98f, false, true, true, true, "level3"},
        {8.03f, false, true, true, true, "Warehouse2"},
    };
    float t = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        w.wait(m.at - t);
        t = m.at;
        // A load come early has freed the objects read below: stop here, failed, not crashed.
        ASSERT_EQ(w.engine.scene().name(), m.scene);
        if (std::string(m.scene) != "level3") break;
        EXPECT_EQ(w.boss->activeSelf(), m.boss);
        EXPECT_EQ(w.head->activeSelf(), m.head);
        EXPECT_EQ(w.jumpScare->activeSelf(), m.scareUI);
        EXPECT_EQ(w.shake->lastFlag == "Shake" && w.shake->lastValue, m.shaking);
        EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
    }
    EXPECT_EQ(ArrivalProbe::speedAtAwake, 1.f);
}

TEST(Talk3, TheMusicWindsDownToItsFloorAndStaysThere) {
    Level3 w;
    w.frame();
    w.talk->SpeackN = 2;
    talkLines(w);
    w.wait(1);
    EXPECT_NEAR(w.music->pitch_, 0.75f, 0.01f);
    w.wait(2.5f);  // 3.5 s
    EXPECT_GT(w.music->pitch_, 0.1f);
    w.wait(0.2f);  // 3.7 s: at or just under the floor, not below one frame's fall
    EXPECT_LE(w.music->pitch_, 0.1f);
    EXPECT_GT(w.music->pitch_, 0.1f - 0.25f / 64);
    float settled = w.music->pitch_;
    w.wait(2);
    EXPECT_EQ(w.music->pitch_, settled);
}
