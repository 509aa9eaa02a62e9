// The stove and the bread table: the burger in its right order, every out-of-order visit with
// its line and no story flag moved, the gate on those lines, and what leaving does.
#include <functional>
#include <string>

#include "tests/levels/level3/Level3.h"

using namespace pf;

TEST(Cooking, TheLevelOpensWithTheRawPattyInHand) {
    Level3 w;
    for (GameObject* o : {w.breadLight, w.pattyOnStove, w.cookedPatty, w.bunBottom, w.bunTop})
        o->SetActive(true);
    w.rawPatty->SetActive(false);
    w.frame();
    for (GameObject* o : {w.breadLight, w.pattyOnStove, w.cookedPatty, w.bunBottom, w.bunTop})
        EXPECT_FALSE(o->activeSelf()) << o->path();
    EXPECT_TRUE(w.rawPatty->activeSelf());
    EXPECT_TRUE(w.stove->PlayerHasBurger);
    EXPECT_FALSE(w.stove->Baked);
    EXPECT_FALSE(w.stove->HasBread);
}

TEST(Cooking, InItsOrder) {
    struct Step {
        const char* name;
        std::function<void(Level3&)> act;
        bool inHandRaw, onStove, inHandCooked, firstBun, secondBun;
        bool hasBread, burgerReady, baked, completed, doorLocked;
        const char* line;
    };
    const Step steps[] = {
        {"patty on the stove", [](Level3& w) { w.useStove(); }, false, true, false, false, false,
         false, false, false, false, true, ""},
        {"first bun", [](Level3& w) { w.stepOff(), w.useBread(); }, false, true, false, true, false,
         true, false, false, false, true, ""},
        {"the bell", [](Level3& w) { w.stepOff(), w.wait(15); }, false, true, false, true, false,
         true, true, false, false, true, ""},
        {"cooked patty", [](Level3& w) { w.useStove(); }, false, false, true, true, false, true,
         true, true, false, true, ""},
        {"burger", [](Level3& w) { w.stepOff(), w.useBread(); }, false, false, true, true, true,
         true, true, true, true, false, ""},
    };
    Level3 w;
    w.frame();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(w);
        EXPECT_EQ(w.rawPatty->activeSelf(), s.inHandRaw);
        EXPECT_EQ(w.pattyOnStove->activeSelf(), s.onStove);
        EXPECT_EQ(w.cookedPatty->activeSelf(), s.inHandCooked);
        EXPECT_EQ(w.bunBottom->activeSelf(), s.firstBun);
        EXPECT_EQ(w.bunTop->activeSelf(), s.secondBun);
        EXPECT_EQ(w.smallBread->activeSelf(), !s.firstBun);
        EXPECT_EQ(w.bigBread->activeSelf(), !s.secondBun);
        EXPECT_EQ(w.stove->HasBread, s.hasBread);
        EXPECT_EQ(w.stove->BurgerIsReady, s.burgerReady);
        EXPECT_EQ(w.stove->Baked, s.baked);
        EXPECT_EQ(w.bread->BurgerIsCompleated, s.completed);
        EXPECT_EQ(w.door->DoorIsLocked, s.doorLocked);
        EXPECT_EQ(w.shown(), s.line);
        EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    }
    EXPECT_EQ(w.count("INTRACTED"), 1);
    EXPECT_EQ(w.count("burgerIsReady"), 1);
    EXPECT_EQ(w.bell->plays, 1);
    EXPECT_TRUE(w.doorLight->activeSelf());
    EXPECT_FALSE(w.breadLight->activeSelf());
    EXPECT_TRUE(w.stove->IsDoneCompleatly);
    EXPECT_FALSE(w.talk->IsDone);
}

TEST(Cooking, OutOfOrderSaysALineAndMovesNothing) {
    struct Case {
        const char* when;
        std::function<void(Level3&)> before;
        bool atStove;  // else at the bread table
        const char* line;
    };
    auto placed = [](Level3& w) {
        w.useStove();
        w.stepOff();
    };
    auto placedAndBread = [placed](Level3& w) {
        placed(w);
        w.useBread();
        w.stepOff();
    };
    const Case cases[] = {
        {"bread before the stove", [](Level3&) {}, false, "player: patty raw"},
        {"stove again while it cooks", [](Level3& w) { w.useStove(); }, true,
         "player: raw, no bread"},
        {"stove after leaving, cooking", placed, true, "player: raw, no bread"},
        {"stove with bread, cooking", placedAndBread, true, "player: raw, bread"},
        {"bread again, cooking", placedAndBread, false, "player: bread again"},
        {"stove cooked, no bread",
         [placed](Level3& w) {
             placed(w);
             w.wait(15);
         },
         true, "player: cooked, no bread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Level3 w;
        w.frame();
        c.before(w);
        bool hasBread = w.stove->HasBread, ready = w.stove->BurgerIsReady;
        bool inHand = w.stove->PlayerHasBurger;
        if (c.atStove)
            w.useStove();
        else
            w.useBread();
        EXPECT_EQ(w.shown(), c.line);
        EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
        EXPECT_FALSE(w.ui.E->activeSelf());
        EXPECT_EQ(w.stove->HasBread, hasBread);
        EXPECT_EQ(w.stove->BurgerIsReady, ready);
        EXPECT_EQ(w.stove->PlayerHasBurger, inHand);
        EXPECT_FALSE(w.stove->Baked);
        EXPECT_FALSE(w.bread->BurgerIsCompleated);
        // Behind its gate: Space at once does nothing; after 0.4 s it frees the player, and
        // the object answers again only after a step off and back.
        w.press(Key::Space);
        EXPECT_EQ(w.shown(), c.line);
        w.wait(0.4f);
        w.press(Key::Space);
        EXPECT_EQ(w.shown(), "");
        EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
        EXPECT_FALSE(c.atStove ? w.stove->IsInside : w.bread->IsInside);
        w.press(Key::E);
        EXPECT_EQ(w.shown(), "");
    }
}

TEST(Cooking, TheBellEndsALineStillShowingButLeavesItsGate) {
    Level3 w;
    w.frame();
    w.useStove();
    w.wait(14.8f);
    w.press(Key::E);  // still at the stove: the raw-patty line
    EXPECT_EQ(w.shown(), "player: raw, no bread");
    EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
    w.wait(0.3f);
    EXPECT_EQ(w.count("burgerIsReady"), 1);
    EXPECT_EQ(w.shown(), "");
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    EXPECT_TRUE(w.stoveLight->activeSelf());
    // The gate opens on its own time, and Space then closes the line that is already gone:
    // the stove wants a step off and back, as after any line.
    EXPECT_TRUE(w.stove->IsInside);
    w.wait(0.15f);
    w.press(Key::Space);
    EXPECT_FALSE(w.stove->IsInside);
}

// Only the player stepping off counts: a crate sliding out leaves the visit as it was.
TEST(Cooking, LeavingClearsTheVisitWhenThePlayerLeaves) {
    struct Case {
        const char* who;
        FakeCollider* Level3::*leaver;
        bool atStove;
        bool cleared;
    };
    const Case cases[] = {{"player, stove", &Level3::player, true, true},
                          {"crate, stove", &Level3::crate, true, false},
                          {"player, bread", &Level3::player, false, true},
                          {"crate, bread", &Level3::crate, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        Level3 w;
        w.frame();
        if (c.atStove) {
            w.useStove();  // the patty goes on: IsDone, still inside
            w.stove->OnTriggerExit(*(w.*c.leaver));
            EXPECT_EQ(w.stove->IsInside, !c.cleared);
            EXPECT_EQ(w.stove->IsDone, !c.cleared);
        } else {
            w.useBread();  // the raw-patty line
            w.bread->OnTriggerExit(*(w.*c.leaver));
            EXPECT_EQ(w.bread->IsInside, !c.cleared);
            EXPECT_FALSE(w.bread->IsDone);
            // The line goes with the player, even before its gate opened.
            EXPECT_EQ(w.ui.Subtitle->activeSelf(), !c.cleared);
        }
        w.frame();
        EXPECT_FALSE(w.ui.E->activeSelf()) << "gone, cooking, or under the line";
    }
}

// The patty on the stove lights the bread table: the bun is the next thing to fetch.
TEST(Cooking, ThePattyOnTheStoveLightsTheBreadTable) {
    Level3 w;
    w.frame();
    ASSERT_FALSE(w.breadLight->activeSelf());
    w.useStove();
    EXPECT_TRUE(w.breadLight->activeSelf());
    EXPECT_FALSE(w.stoveLight->activeSelf());
}
