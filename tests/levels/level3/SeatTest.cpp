// The seat on the second visit: offered only once Dorvane lets the player sit, the eating hold
// (released early, held to the end, paused), the rewarded advert, standing up with Space held
// or the on-screen control, the line after it, and the re-armed table talk.
#include <string>

#include "game/player/Accessibility.h"
#include "tests/levels/level3/Level3.h"

using namespace pf;

namespace {
const char* kNoRewarded = "no advert manager: rewarded advert skipped";
}

TEST(Seat3, IsOfferedOnlyIfDorvaneLetTheSeatBeUsedBeforeThePlayerCameIn) {
    struct Case {
        const char* how;
        bool canSitBefore, canSitAfter, player;
        bool offered;
    };
    const Case cases[] = {{"allowed, player", true, true, true, true},
                          {"not allowed", false, false, true, false},
                          {"allowed after the player came in", false, true, true, false},
                          {"allowed, crate", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Level3 w;
        w.frame();
        w.seat->gameObject().SetActive(true);  // as the table talk's close leaves it
        w.frame();
        w.talk->PlayerCanSit = c.canSitBefore;
        w.seat->OnTriggerEnter(c.player ? *w.player : *w.crate);
        w.talk->PlayerCanSit = c.canSitAfter;
        w.frame();
        EXPECT_EQ(w.ui.E->activeSelf(), c.offered);
        w.press(Key::E);
        EXPECT_EQ(w.count("Sit"), c.offered ? 1 : 0);
        EXPECT_EQ(w.sitCam->activeSelf(), c.offered);
        EXPECT_EQ(w.playerObject->activeSelf(), !c.offered);
        EXPECT_EQ(w.hand->activeSelf(), !c.offered);
        EXPECT_EQ(w.holdE->activeSelf(), c.offered);
    }
}

TEST(Seat3, TheEatingHold) {
    struct Case {
        const char* how;
        int holdFrames;  // frames with E down after the sitting press
        bool pausedHalfway;
        bool eaten;
        float timeAfter;  // EatingTime once E is let go
    };
    // The hold starts in the frame E goes down; the count runs from the next frame up to the
    // one in which the release is seen (the count comes first in a frame). So a key down for
    // 96 frames of 1/64 s is held exactly 1.5 s, and 97 is the first that eats.
    const Case cases[] = {
        {"released early", 50, false, false, 0},
        {"exactly 1.5 s", 96, false, false, 0},
        {"just over 1.5 s", 97, false, true, 1.5f + 1.f / 64},
        {"held long", 300, false, true, 1.5f + 1.f / 64},
        {"paused halfway, held long", 300, true, true, 1.5f + 1.f / 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Level3 w;
        w.seated();
        ASSERT_EQ(w.count("Sit"), 1);
        w.input->keyDown(Key::E);
        if (c.pausedHalfway) {
            w.frame(40);
            w.engine.time().timeScale = 0;  // the game paused: the count stands still
            w.frame(500);
            EXPECT_FALSE(w.seat->Eated);
            w.engine.time().timeScale = 1;
            w.frame(c.holdFrames - 40);
        } else {
            w.frame(c.holdFrames);
        }
        w.input->keyUp(Key::E);
        w.frame();
        EXPECT_EQ(w.seat->Eated, c.eaten);
        EXPECT_EQ(w.count("Eated"), c.eaten ? 1 : 0);
        EXPECT_EQ(w.count(kNoRewarded), c.eaten ? 1 : 0);
        EXPECT_EQ(w.seat->PlayerCanStandUp, c.eaten);
        EXPECT_EQ(w.standHint->activeSelf(), c.eaten);
        EXPECT_FLOAT_EQ(w.seat->EatingTime, c.timeAfter);
        EXPECT_EQ(w.count("SppamingUP?"), c.eaten ? 0 : 1);
        EXPECT_EQ(w.onHand->activeSelf(), !c.eaten);
        EXPECT_FALSE(w.eatingBurger->activeSelf());
        EXPECT_EQ(w.holdE->activeSelf(), !c.eaten);
    }
}

TEST(Seat3, AHoldLetGoStartsTheNextFromZeroAndAfterTheMealESleeps) {
    Level3 w;
    w.seated();
    w.hold(Key::E, 90);  // 1.39 s
    w.frame();
    EXPECT_EQ(w.seat->EatingTime, 0.f);
    EXPECT_FALSE(w.seat->Eated);
    w.hold(Key::E, 90);
    w.frame();
    EXPECT_FALSE(w.seat->Eated);
    w.hold(Key::E, 120);
    w.frame();
    EXPECT_TRUE(w.seat->Eated);
    EXPECT_EQ(w.count("SppamingHold?"), 3);
    EXPECT_EQ(w.count("SppamingUP?"), 2);
    // Eaten: more holds start nothing and the advert was asked for once.
    w.hold(Key::E, 120);
    w.frame();
    EXPECT_EQ(w.count("SppamingHold?"), 3);
    EXPECT_EQ(w.count(kNoRewarded), 1);
}

TEST(Seat3, OneLongPressSitsAndEats) {
    Level3 w;
    w.cook();
    w.talkThrough();
    w.seat->OnTriggerEnter(*w.player);
    w.hold(Key::E, 120);
    w.frame();
    EXPECT_EQ(w.count("Sit"), 1);
    EXPECT_TRUE(w.seat->Eated);
}

TEST(Seat3, StandingUpArmsDorvanesSecondTalk) {
    struct Case {
        const char* how;
        bool spaceHeldWhileEating, control;
    };
    const Case cases[] = {{"Space held after", false, false},
                          {"Space already held as it ends", true, false},
                          {"on-screen control made while seated", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Level3 w;
        w.seated();
        w.bubble->SetActive(true);
        if (c.control) w.seat->skipit();
        if (c.spaceHeldWhileEating) w.input->keyDown(Key::Space);
        w.input->keyDown(Key::E);
        w.frame(100);
        w.input->keyUp(Key::E);
        if (!c.spaceHeldWhileEating && !c.control) w.hold(Key::Space, 3);
        w.input->keyUp(Key::Space);
        w.frame();
        EXPECT_FALSE(w.seat->IsSit);
        EXPECT_TRUE(w.playerObject->activeSelf());
        EXPECT_FALSE(w.sitCam->activeSelf());
        EXPECT_FALSE(w.standHint->activeSelf());
        EXPECT_TRUE(w.tableLight->activeSelf());
        EXPECT_FALSE(w.bubble->activeSelf());
        EXPECT_EQ(w.talk->SpeackN, 2);
        EXPECT_FALSE(w.talk->IsDone);
        EXPECT_FALSE(w.talk->PlayerCanSit);
        EXPECT_EQ(w.shown(), "player: up");
        EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
        // The line is passed on with Space once its gate is open.
        w.wait(0.45f);
        w.press(Key::Space);
        EXPECT_EQ(w.shown(), "");
        EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
        // Up for good: the seat is not used again.
        w.seat->OnTriggerExit(*w.player);
        w.talk->PlayerCanSit = true;
        w.seat->OnTriggerEnter(*w.player);
        w.press(Key::E);
        EXPECT_EQ(w.count("Sit"), 1);
    }
}

TEST(Seat3, ASkipLeftFromAnEarlierLineDoesNotStandThePlayerUp) {
    Level3 w;
    w.cook();
    w.talkThrough();
    w.seat->skipit();  // the shared skip control, pressed for Dorvane's line
    w.seat->OnTriggerEnter(*w.player);
    w.press(Key::E);
    w.hold(Key::E, 100);
    w.frame(10);
    EXPECT_TRUE(w.seat->Eated);
    EXPECT_TRUE(w.seat->IsSit);
    EXPECT_EQ(w.talk->SpeackN, 1);
    w.seat->skipit();  // made while seated: it counts
    w.frame();
    EXPECT_FALSE(w.seat->IsSit);
    EXPECT_EQ(w.talk->SpeackN, 2);
}

TEST(Seat3, PressToEatStartsWithOnePressAndStopsWithTheNext) {
    struct Case {
        const char* how;
        int framesToSecond;  // frames from the first press to the second; 0 for none
        bool eaten;
    };
    const Case cases[] = {
        {"one press, then waiting", 0, true},
        {"pressed again before the meal is done", 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Level3 w;
        Accessibility::pressToEat = true;
        w.seated();
        w.press(Key::E);
        EXPECT_EQ(w.count("SppamingHold?"), 1);
        if (c.framesToSecond) {
            w.frame(c.framesToSecond);
            w.press(Key::E);
            EXPECT_EQ(w.count("SppamingUP?"), 1);
            EXPECT_FLOAT_EQ(w.seat->EatingTime, 0);
        }
        w.frame(120);  // 1.9 s, the key up all along
        EXPECT_EQ(w.seat->Eated, c.eaten);
        EXPECT_EQ(w.count("Eated"), c.eaten ? 1 : 0);
        EXPECT_EQ(w.holdE->activeSelf(), !c.eaten);
    }
}
