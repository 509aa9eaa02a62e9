// The window seat: offered only once the order is in, the blink, Tumbrel, the fish seven
// seconds later, standing up with Space held or the on-screen control, and how the repeated
// stand-up runs carry the counter from its first talk to its last.
#include <string>

#include "tests/levels/restaurant/Restaurant.h"

using namespace pf;

TEST(Seat, WakesWithEverythingOfTheVisitPutAway) {
    Restaurant r;
    for (GameObject* o :
         {r.returnHighlight, r.sitCam, r.deadFish, r.standHint, r.tumbrel, r.dorvyWantsTalk})
        o->SetActive(true);
    r.order();  // the seat wakes when the counter shows it
    r.frame();
    for (GameObject* o :
         {r.returnHighlight, r.sitCam, r.deadFish, r.standHint, r.tumbrel, r.dorvyWantsTalk})
        EXPECT_FALSE(o->activeSelf()) << o->path();
    EXPECT_TRUE(r.normalFish->activeSelf());
    EXPECT_EQ(r.counter->SpeackN, 1);
}

TEST(Seat, IsOfferedOnlyOnceTheOrderIsIn) {
    struct Case {
        bool canSit, player, alreadyClose;
        bool offered;
    };
    const Case cases[] = {{true, true, false, true},
                          {false, true, false, false},
                          {true, false, false, false},
                          {true, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "can sit " << c.canSit << " player " << c.player
                                        << " close " << c.alreadyClose);
        Restaurant r;
        r.withPlayerController();
        r.frame();
        r.counter->PlayerCanSit = c.canSit;
        r.seat->IsClose = c.alreadyClose;
        r.seat->OnTriggerEnter(c.player ? *r.player : *r.crate);
        EXPECT_EQ(r.ui.E->activeSelf(), c.offered);
        EXPECT_EQ(r.seat->IsClose, c.offered || c.alreadyClose);
        // The stick goes while the seat is offered, so a tap on the prompt is not a step.
        EXPECT_EQ(r.stick->activeSelf(), !c.offered);
    }
}

TEST(Seat, SittingBeforeOrderingDoesNothing) {
    Restaurant r;
    r.frame();
    r.seat->OnTriggerEnter(*r.player);
    r.press(Key::E);
    r.seat->setSitDown();
    r.wait(1);
    EXPECT_EQ(r.count("Sit"), 0);
    EXPECT_FALSE(r.blink->activeSelf());
    EXPECT_TRUE(r.playerObject->activeSelf());
    EXPECT_FALSE(r.seat->IsClose);
}

TEST(Seat, SitBlinkTumbrelAndTheFishOnTheirTimes) {
    struct Moment {
        float at;  // seconds after E
        bool blink, seated, tumbrel, fishDead, mayStand;
    };
    const Moment moments[] = {
        {0.05f, true, false, false, false, false}, {0.125f, true, false, false, false, false},
        {0.135f, true, true, true, false, false},  {0.255f, true, true, true, false, false},
        {0.265f, false, true, true, false, false}, {7.125f, false, true, true, false, false},
        {7.135f, false, true, true, true, true},   {12.f, false, true, true, true, true},
    };
    Restaurant r;
    r.order();
    r.frame();
    r.seat->OnTriggerEnter(*r.player);
    r.seatHighlight->SetActive(true);
    r.press(Key::E);
    float t = kDt;
    EXPECT_EQ(r.count("Sit"), 1);
    EXPECT_FALSE(r.seatHighlight->activeSelf());
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        r.wait(m.at - t);
        t = m.at;
        EXPECT_EQ(r.blink->activeSelf(), m.blink);
        EXPECT_EQ(r.sitCam->activeSelf(), m.seated);
        EXPECT_EQ(!r.playerObject->activeSelf(), m.seated);
        EXPECT_EQ(r.tumbrel->activeSelf(), m.tumbrel);
        EXPECT_EQ(r.deadFish->activeSelf(), m.fishDead);
        EXPECT_EQ(!r.normalFish->activeSelf(), m.fishDead);
        EXPECT_EQ(r.seat->FishIsDead, m.fishDead);
        EXPECT_EQ(r.seat->IsDone, m.fishDead);
        EXPECT_EQ(r.seat->PlayerCanStandUp, m.mayStand);
        EXPECT_EQ(r.standHint->activeSelf(), m.mayStand);
        EXPECT_EQ(r.standButton->activeSelf(), m.mayStand);
        EXPECT_EQ(r.returnHighlight->activeSelf(), m.mayStand);
        EXPECT_EQ(r.count("PlayerCanStandUp"), m.mayStand ? 1 : 0);
    }
    EXPECT_FALSE(r.ui.E->activeSelf());
}

TEST(Seat, SpaceBeforeTheFishHasDiedDoesNothing) {
    Restaurant r;
    r.order();
    r.frame();
    r.seat->OnTriggerEnter(*r.player);
    r.press(Key::E);
    r.wait(1);
    r.hold(Key::Space, 100);
    r.seat->canStand();  // the on-screen control too: remembered, not acted on yet
    r.wait(2);
    EXPECT_EQ(r.count("Yoooo SKIP"), 0);
    EXPECT_EQ(r.count("Stand|Up"), 0);
    EXPECT_TRUE(r.sitCam->activeSelf());
    EXPECT_EQ(r.counter->SpeackN, 1);
    // Once the fish dies, the remembered request stands the player up.
    r.wait(5);
    EXPECT_GE(r.count("Stand|Up"), 2);
    EXPECT_EQ(r.counter->SpeackN, 3);
}

TEST(Seat, RepeatedStandUpRunsCarryTheCounterFromItsFirstTalkToItsLast) {
    // A stand request is made on every frame the key is held (or the control has been used),
    // and StandUp runs 0.13 s after each, after the frame's per-frame steps. The seat only
    // clears IsSit when the first run comes, so at 10 ms a frame up to 14 runs are scheduled.
    struct Case {
        const char* how;
        int holdFrames;  // 0: the on-screen control
        int runs;
        int variant;
    };
    const Case cases[] = {
        {"one frame of Space", 1, 1, 2}, {"two frames", 2, 2, 3},   {"three frames", 3, 3, 3},
        {"Space held", 40, 14, 3},       {"the control", 0, 14, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Restaurant r;
        r.sitUntilTheFishDies();
        ASSERT_TRUE(r.seat->PlayerCanStandUp);
        if (c.holdFrames > 0) {
            r.hold(Key::Space, c.holdFrames);
        } else {
            r.seat->canStand();
            r.frame();
        }
        r.wait(0.5f);
        EXPECT_EQ(r.count("Stand|Up"), c.runs);
        EXPECT_EQ(r.count("Yoooo SKIP"), c.runs);
        EXPECT_EQ(r.counter->SpeackN, c.variant);
        EXPECT_FALSE(r.counter->IsDone);
        EXPECT_FALSE(r.counter->PlayerCanSit);
        EXPECT_TRUE(r.playerObject->activeSelf());
        EXPECT_FALSE(r.sitCam->activeSelf());
        EXPECT_FALSE(r.tumbrel->activeSelf());
        EXPECT_FALSE(r.standHint->activeSelf());
        EXPECT_FALSE(r.standButton->activeSelf());
        EXPECT_FALSE(r.fishZone->activeSelf());
        EXPECT_FALSE(r.dorvyWantsTalk->activeSelf());
        EXPECT_FALSE(r.blink->activeSelf());  // lifted 0.13 s after the last run
        EXPECT_FALSE(r.seat->IsClose);
    }
}

TEST(Seat, WhileTheStandIsOfferedTheCounterVariantIsLoggedEveryFrame) {
    Restaurant r;
    r.sitUntilTheFishDies();
    int before = r.count("1");
    r.frame(25);
    EXPECT_EQ(r.count("1") - before, 25);
    r.hold(Key::Space, 30);
    r.wait(0.3f);
    before = r.count("1") + r.count("2") + r.count("3");
    r.frame(10);
    EXPECT_EQ(r.count("1") + r.count("2") + r.count("3"), before);  // stood up: silent
}

TEST(Seat, TumbrelStaysAwayWhenTheSceneSaysThePlayerCanSeeHim) {
    Restaurant r;
    r.seat->PlayerCanSeeTumbrel = true;
    r.standUp();
    EXPECT_FALSE(r.tumbrel->activeSelf());
    EXPECT_EQ(r.counter->SpeackN, 3);
}

TEST(Seat, WorksWithoutASeatHighlight) {
    Restaurant r;
    r.seat->Highlighter = nullptr;
    r.counter->Highlighter = nullptr;
    r.standUp();
    EXPECT_EQ(r.counter->SpeackN, 3);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}

TEST(Seat, IsNotOfferedAgainAfterTheFirstStandUp) {
    Restaurant r;
    r.standUp();
    r.seat->OnTriggerExit(*r.player);
    r.seat->OnTriggerEnter(*r.player);
    EXPECT_FALSE(r.seat->IsClose);
    r.press(Key::E);
    EXPECT_EQ(r.count("Sit"), 1);
    // Nor after the last talk, which shows the seat object again with PlayerCanSit clear.
    r.counter->OnTriggerEnter(*r.player);
    r.press(Key::E);
    for (int i = 0; i < 8 && r.counter->subN != 0; ++i) {
        r.wait(0.5f);
        r.press(Key::Space);
    }
    ASSERT_EQ(r.counter->subN, 0);
    EXPECT_TRUE(r.seat->gameObject().activeSelf());
    r.seat->OnTriggerExit(*r.player);
    r.seat->OnTriggerEnter(*r.player);
    r.seat->setSitDown();
    EXPECT_FALSE(r.seat->IsClose);
    EXPECT_EQ(r.count("Sit"), 1);
}

TEST(Seat, ALaterSittingLetsThePlayerUpAgain) {
    // Not offered in this level; if a scene ever re-arms the seat, the player sits, the blink
    // lifts and, the fish being dead already, may stand again at once.
    Restaurant r;
    r.standUp();
    r.counter->PlayerCanSit = true;
    r.seat->OnTriggerEnter(*r.player);
    ASSERT_TRUE(r.seat->IsClose);
    r.press(Key::E);
    r.wait(0.3f);
    EXPECT_TRUE(r.sitCam->activeSelf());
    EXPECT_FALSE(r.playerObject->activeSelf());
    EXPECT_FALSE(r.blink->activeSelf());
    EXPECT_FALSE(r.tumbrel->activeSelf());
    EXPECT_TRUE(r.seat->PlayerCanStandUp);
    r.hold(Key::Space, 30);
    r.wait(0.3f);
    EXPECT_TRUE(r.playerObject->activeSelf());
    EXPECT_FALSE(r.sitCam->activeSelf());
    EXPECT_FALSE(r.blink->activeSelf());
    EXPECT_EQ(r.counter->SpeackN, 3);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}
