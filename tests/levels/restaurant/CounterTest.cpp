// The counter: what the level looks like when it opens, the prompt, the order talk with its
// menu, the last talk after the fish, the variant a short stand-up leaves behind, the skip.
#include <string>
#include <vector>

#include "tests/levels/restaurant/Restaurant.h"

using namespace pf;

TEST(Counter, OpensTheLevelLitAndLocked) {
    Restaurant r;
    for (GameObject* o : {r.doorHighlight, r.seatHighlight, r.exitRemark, r.listUI})
        o->SetActive(true);
    r.tableHighlight->SetActive(false);
    r.counter->SpeackN = 3;
    r.counter->subN = 4;
    r.counter->PlayerCanSit = true;
    r.counter->DoNothing = true;
    r.counter->youCanSkip = true;
    r.frame();
    EXPECT_TRUE(r.tableHighlight->activeSelf());
    for (GameObject* o :
         {r.doorHighlight, r.seatHighlight, r.exitRemark, r.listUI, r.ui.E, r.ui.Subtitle,
          r.ui.DorvyTextGB, r.ui.PlayerTextGB, &r.door->gameObject(), &r.seat->gameObject()})
        EXPECT_FALSE(o->activeSelf()) << o->path();
    EXPECT_TRUE(r.bubbleEmitter->isPlaying());  // the soda machine fizzes once
    EXPECT_FALSE(r.bubbleEmitter->main().loop);
    EXPECT_EQ(r.counter->SpeackN, 1);
    EXPECT_EQ(r.counter->subN, 0);
    EXPECT_FALSE(r.counter->PlayerCanSit);
    EXPECT_FALSE(r.counter->DoNothing);
    EXPECT_FALSE(r.counter->youCanSkip);
}

TEST(Counter, WalkingInAlwaysLogsButPromptsOnlyAnIdleCounter) {
    struct Case {
        bool player, isClose, isDone, doNothing;
        bool prompt;
    };
    const Case cases[] = {
        {true, false, false, false, true},   {true, true, false, false, false},
        {true, false, true, false, false},   {true, false, false, true, false},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " close " << c.isClose
                                        << " done " << c.isDone << " nothing " << c.doNothing);
        Restaurant r;
        r.frame();
        r.counter->IsInside = c.isClose;
        r.counter->IsDone = c.isDone;
        r.counter->DoNothing = c.doNothing;
        r.counter->OnTriggerEnter(c.player ? *r.player : *r.crate);
        EXPECT_EQ(r.count("PlayerInside"), c.player ? 1 : 0);
        EXPECT_EQ(r.ui.E->activeSelf(), c.prompt);
        EXPECT_EQ(r.counter->IsInside, c.prompt || c.isClose);
    }
}

TEST(Counter, OnlyThePlayerLeavingClearsThePrompt) {
    Restaurant r;
    r.atCounter();
    r.counter->OnTriggerExit(*r.crate);
    EXPECT_TRUE(r.counter->IsInside);
    EXPECT_TRUE(r.ui.E->activeSelf());
    r.counter->OnTriggerExit(*r.player);
    EXPECT_FALSE(r.counter->IsInside);
    EXPECT_FALSE(r.ui.E->activeSelf());
}

TEST(Counter, TheOrderTalkFromGreetingToTheSeat) {
    Restaurant r;
    r.withPlayerController();
    r.atCounter();
    r.press(Key::E);
    EXPECT_EQ(r.shown(), "dorvane: t01");
    EXPECT_FALSE(r.ui.E->activeSelf());
    EXPECT_TRUE(r.exitRemark->activeSelf());  // the exit remark is armed from the greeting on
    EXPECT_FALSE(r.bubbles->gameObject().activeSelf());
    EXPECT_FALSE(r.steam->activeSelf());
    EXPECT_FALSE(r.tableHighlight->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
    r.stick->SetActive(false);  // as the frozen player's own step hides it

    r.wait(0.5f);
    r.press(Key::Space);
    EXPECT_EQ(r.counter->subN, 2);
    EXPECT_TRUE(r.listUI->activeSelf());
    EXPECT_EQ(r.shown(), "");
    EXPECT_EQ(FirstPersonController::CamSpeedM, 0.f);
    EXPECT_TRUE(r.counter->IsDone);

    // Nothing but an order leaves the menu.
    for (int i = 0; i < 4; ++i) {
        r.wait(0.5f);
        r.press(Key::Space);
        r.counter->enableskip();
    }
    EXPECT_EQ(r.counter->subN, 2);
    EXPECT_TRUE(r.listUI->activeSelf());
    EXPECT_EQ(FirstPersonController::CamSpeedM, 0.f);

    r.counter->HollambyPattySelected();
    r.frame();
    EXPECT_EQ(r.shown(), "player: t02");
    EXPECT_FALSE(r.listUI->activeSelf());
    EXPECT_EQ(FirstPersonController::CamSpeedM, 1.f);

    r.wait(0.5f);
    r.press(Key::Space);
    EXPECT_EQ(r.shown(), "dorvane: t03");
    EXPECT_TRUE(r.seatHighlight->activeSelf());
    EXPECT_FALSE(r.counter->PlayerCanSit);

    r.wait(0.5f);
    r.press(Key::Space);
    EXPECT_EQ(r.counter->subN, 0);
    EXPECT_EQ(r.shown(), "");
    EXPECT_FALSE(r.ui.PlayerTextGB->activeSelf());
    EXPECT_FALSE(r.ui.DorvyTextGB->activeSelf());
    EXPECT_TRUE(r.counter->IsDone);
    EXPECT_TRUE(r.counter->PlayerCanSit);
    EXPECT_TRUE(r.seat->gameObject().activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    EXPECT_TRUE(r.stick->activeSelf());  // given back as Dorvane's last line is passed
    EXPECT_EQ(r.count("IsSpaming?"), 3);

    // Closed: E does nothing, walking in again logs but offers nothing.
    r.press(Key::E);
    EXPECT_EQ(r.counter->subN, 0);
    r.counter->OnTriggerExit(*r.player);
    r.counter->OnTriggerEnter(*r.player);
    EXPECT_EQ(r.count("PlayerInside"), 2);
    EXPECT_FALSE(r.ui.E->activeSelf());
}

TEST(Counter, AnOrderPickedOnTheMenuShowsTheNextLineAtTheNextFrame) {
    Restaurant r;
    r.atCounter();
    r.press(Key::E);
    r.wait(0.5f);
    r.press(Key::Space);
    r.wait(0.1f);
    r.counter->HollambyPattySelected();
    EXPECT_EQ(r.counter->subN, 3);
    EXPECT_EQ(r.shown(), "");
    r.frame();
    EXPECT_EQ(r.shown(), "player: t02");
    // The new line has its own gate.
    r.wait(0.2f);
    r.press(Key::Space);
    EXPECT_EQ(r.counter->subN, 3);
}

TEST(Counter, TheLastTalkAfterTheFishOpensTheBackDoor) {
    Restaurant r;
    r.withPlayerController();
    r.frame();
    r.counter->SpeackN = 3;  // as the seat leaves it
    r.exitRemark->SetActive(true);
    r.counter->OnTriggerEnter(*r.player);
    r.press(Key::E);
    EXPECT_EQ(r.shown(), "player: t05");
    EXPECT_TRUE(r.exitRemark->activeSelf());
    r.stick->SetActive(false);
    // The player's opening line is shown afresh each frame: it leaves IsDone clear and logs
    // nothing, and E on it just opens the talk again.
    r.wait(0.2f);
    EXPECT_FALSE(r.counter->IsDone);
    EXPECT_EQ(r.count("IsSpaming?"), 0);
    r.press(Key::E);
    EXPECT_EQ(r.shown(), "player: t05");
    EXPECT_EQ(r.counter->subN, 1);

    const std::vector<std::string> lines = {"dorvane: t06", "player: t07", "dorvane: t08",
                                            "dorvane: t09", "dorvane: t10"};
    r.wait(0.5f);
    for (size_t i = 0; i < lines.size(); ++i) {
        r.press(Key::Space);
        EXPECT_EQ(r.shown(), lines[i]) << i;
        // The exit remark, armed since the order, is disarmed at Dorvane's first line.
        EXPECT_FALSE(r.exitRemark->activeSelf()) << i;
        // The stick comes back as Dorvane's line at 4 is passed, in this talk too.
        EXPECT_EQ(r.stick->activeSelf(), i >= 3) << i;
        r.wait(0.5f);
    }
    r.stick->SetActive(false);
    r.press(Key::Space);
    EXPECT_EQ(r.counter->subN, 0);
    EXPECT_EQ(r.shown(), "");
    EXPECT_TRUE(r.counter->IsDone);
    EXPECT_FALSE(r.counter->PlayerCanSit);
    EXPECT_TRUE(r.seat->gameObject().activeSelf());
    EXPECT_TRUE(r.door->gameObject().activeSelf());
    EXPECT_TRUE(r.doorHighlight->activeSelf());
    EXPECT_TRUE(r.stick->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
    EXPECT_EQ(r.count("IsSpaming?"), 5);
}

TEST(Counter, ADoubleSpaceAfterThePlayersOpeningLinePassesTheNextOneAFrameLater) {
    // The opening line arms the gate every frame it is up; those calls keep arriving for 0.4 s
    // after it is passed, so Dorvane's answer can be passed almost at once.
    Restaurant r;
    r.frame();
    r.counter->SpeackN = 3;
    r.counter->OnTriggerEnter(*r.player);
    r.press(Key::E);
    r.wait(0.5f);
    r.press(Key::Space);
    EXPECT_EQ(r.shown(), "dorvane: t06");
    r.frame();
    r.press(Key::Space);
    EXPECT_EQ(r.shown(), "player: t07");
    // The next gate opens on time again once those calls have run out.
    r.wait(0.45f);
    r.press(Key::Space);
    EXPECT_EQ(r.shown(), "dorvane: t08");
    r.wait(0.2f);
    r.press(Key::Space);
    EXPECT_EQ(r.shown(), "dorvane: t08");
}

TEST(Counter, WhateverVariantItIsOpenedInItTellsAWholeTalk) {
    // Variant 2 is only the seat's step from 1 to 3; a stand-up too short to get past it must
    // not leave the counter silent (and the story stuck at the seat).
    struct Case {
        int variant;
        std::string first;
        int lines;  // spoken lines up to the close
    };
    const Case cases[] = {{1, "dorvane: t01", 3}, {2, "player: t05", 6}, {3, "player: t05", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        Restaurant r;
        r.frame();
        r.counter->SpeackN = c.variant;
        r.counter->OnTriggerEnter(*r.player);
        r.press(Key::E);
        EXPECT_EQ(r.shown(), c.first);
        EXPECT_EQ(FirstPersonController::SpeedM, 0.f);
        for (int i = 0; i < 12 && r.counter->subN != 0; ++i) {
            r.wait(0.5f);
            if (r.listUI->activeSelf())
                r.counter->HollambyPattySelected();
            else
                r.press(Key::Space);
        }
        EXPECT_EQ(r.counter->subN, 0);
        EXPECT_EQ(FirstPersonController::SpeedM, 1.f);
        EXPECT_EQ(r.counter->PlayerCanSit, c.variant == 1);
        EXPECT_EQ(r.door->gameObject().activeSelf(), c.variant != 1);
        EXPECT_EQ(r.count("IsSpaming?") + (c.variant == 1 ? 0 : 1), c.lines);
    }
}

TEST(Counter, TheOnScreenSkipCountsOnlyOnceTheGateIsOpen) {
    Restaurant r;
    r.atCounter();
    r.counter->startInteracting();
    r.frame();
    EXPECT_EQ(r.shown(), "dorvane: t01");
    r.counter->enableskip();
    EXPECT_EQ(r.count("eable skip"), 1);
    r.wait(0.5f);
    EXPECT_EQ(r.counter->subN, 1);  // asked too early: dropped when the gate opened
    r.counter->enableskip();
    r.frame();
    EXPECT_EQ(r.counter->subN, 2);
    EXPECT_EQ(r.count("eable skip"), 2);
}

TEST(Counter, StartingNeedsThePlayerAtAnIdleCounter) {
    struct Case {
        bool inside, done;
        bool starts;
    };
    const Case cases[] = {
        {true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inside " << c.inside << " done " << c.done);
        Restaurant r;
        r.frame();
        r.counter->IsInside = c.inside;
        r.counter->IsDone = c.done;
        r.press(Key::E);
        EXPECT_EQ(r.counter->subN, c.starts ? 1 : 0);
        EXPECT_EQ(FirstPersonController::SpeedM, c.starts ? 0.f : 1.f);
        EXPECT_EQ(r.tableHighlight->activeSelf(), !c.starts);
    }
}

TEST(Counter, KeepsTheCursorFreeEveryFrameMenuIncluded) {
    Restaurant r;
    r.atCounter();
    r.press(Key::E);
    r.wait(0.5f);
    r.press(Key::Space);
    ASSERT_TRUE(r.listUI->activeSelf());
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    r.frame();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
}

// "E Talk" is up at the counter exactly while E would start a talk: not once the talk is over
// with the player still at the counter's edge, back when the seat re-arms it while he stands
// there, and not for a player who walked in while it was closed (the counter answers him only
// once he has stepped out and in again).
TEST(Counter, ItsPromptIsUpExactlyWhileETalks) {
    struct Case {
        const char* how;
        bool closedOnEntry;  // the talk was over as he walked in
        bool rearmed;        // the seat has cleared IsDone since (variant 3)
        bool prompt;
    };
    const Case cases[] = {
        {"talked out, still at the edge", false, false, false},
        {"re-armed while he stands there", false, true, true},
        {"walked in while closed, then re-armed", true, true, false},
        {"walked in while closed", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Restaurant r;
        r.frame();
        r.counter->SpeackN = 3;
        r.counter->IsDone = c.closedOnEntry;
        r.counter->OnTriggerEnter(*r.player);
        r.frame();
        r.counter->IsDone = !c.rearmed;  // the talk has been told, or the seat re-armed it
        r.frame();
        EXPECT_EQ(r.ui.E->activeSelf(), c.prompt);
        r.press(Key::E);
        EXPECT_EQ(r.counter->subN, c.prompt ? 1 : 0) << "E does what the prompt says";
    }
}
