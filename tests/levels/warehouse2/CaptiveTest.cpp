// Freeing the captive: the talk through the bars, the tool's cycle, the broken lock with its
// thanks and advert a second later, both thank-you talks, and the captive following.
#include "tests/levels/warehouse2/Warehouse2.h"

using namespace pf;

namespace {
std::string shown(const Warehouse2& w) { return w.ui.shown("grivel"); }

// Space once the gate is open, as often as asked; what each line said, in order.
std::vector<std::string> listen(Warehouse2& w, int lines) {
    std::vector<std::string> said = {shown(w)};
    for (int i = 1; i < lines; ++i) {
        w.wait(0.45f);
        w.press(Key::Space);
        said.push_back(shown(w));
    }
    return said;
}
}  // namespace

TEST(Captive, WithoutTheToolTheCellTellsItsTalkOnceThenKeepsQuiet) {
    Warehouse2 w;
    w.buildRescue();
    w.frame();
    w.cell->OnTriggerEnter(*w.player);
    EXPECT_TRUE(w.ui.E->activeSelf());
    w.press(Key::E);
    EXPECT_EQ(FirstPersonController::SpeedM, 0);
    const std::vector<std::string> talk = {"player: g01", "grivel: g02", "grivel: g03",
                                           "player: g04", "grivel: g05", "player: g06",
                                           "grivel: g07"};
    EXPECT_EQ(listen(w, 7), talk);
    w.wait(0.45f);
    w.press(Key::Space);
    EXPECT_EQ(shown(w), "");
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_EQ(w.cell->SpeackN, 2);
    EXPECT_TRUE(w.cell->IsDone);
    EXPECT_EQ(w.count("IsSpaming?"), 7);
    // Silent until the tool is taken: no prompt on the way back, E does nothing.
    w.cell->OnTriggerExit(*w.player);
    w.cell->OnTriggerEnter(*w.player);
    EXPECT_FALSE(w.ui.E->activeSelf());
    w.press(Key::E);
    EXPECT_EQ(w.cell->subN, 0);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
}

TEST(Captive, TheToolCycleAsTheExitDoorSeesIt) {
    Warehouse2 w;
    w.buildRescue();
    w.frame();
    struct Moment {
        const char* what;
        bool hasTool, isDone;
        bool inHand;
    };
    auto check = [&](const Moment& m) {
        SCOPED_TRACE(m.what);
        EXPECT_EQ(w.tool->HasTool, m.hasTool);
        EXPECT_EQ(w.tool->IsDone, m.isDone);
        EXPECT_EQ(w.toolInHand->activeSelf(), m.inHand);
        EXPECT_EQ(w.toolInPlace->activeSelf(), !m.inHand);
    };
    check({"scene start", false, false, false});
    w.takeTool();
    check({"tool taken", true, true, true});
    EXPECT_FALSE(w.cell->IsDone);
    // Before the lock is broken the tool cannot go back.
    w.putToolBack();
    check({"tool kept: the lock is whole", true, true, true});
    w.breakLock();
    check({"lock broken", true, false, true});
    w.putToolBack();
    check({"tool put back", false, true, false});
    EXPECT_EQ(w.pickUp->plays, 2);
    // And that is the end of it: E at the tool does nothing more.
    w.putToolBack();
    check({"put back again", false, true, false});
    EXPECT_EQ(w.pickUp->plays, 2);
}

TEST(Captive, TakingTheToolSaysOneUngatedLineThatSpaceInsideTheVolumeDismisses) {
    struct Case {
        const char* how;
        bool bySkip;
        bool lineUp;  // the line still showing when dismissed
    };
    const Case cases[] = {{"Space", false, true},
                          {"on-screen skip", true, true},
                          {"Space with nothing showing", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Warehouse2 w;
        w.buildRescue();
        w.frame();
        w.tool->OnTriggerEnter(*w.player);
        EXPECT_TRUE(w.ui.E->activeSelf());
        w.press(Key::E);
        EXPECT_EQ(shown(w), "player: p01");
        EXPECT_FALSE(w.ui.E->activeSelf());
        EXPECT_EQ(FirstPersonController::SpeedM, 0);
        if (!c.lineUp) w.ui.Subtitle->SetActive(false);
        if (c.bySkip) {
            w.tool->skipit();
            w.frame();
        } else {
            w.press(Key::Space);  // the very next frame: there is no gate
        }
        EXPECT_EQ(shown(w), "");
        EXPECT_EQ(FirstPersonController::SpeedM, 1);
        EXPECT_FALSE(w.tool->skippit);
        // A skip request is used once: with a line up again it stays up.
        w.ui.Subtitle->SetActive(true);
        w.frame();
        EXPECT_TRUE(w.ui.Subtitle->activeSelf());
    }
}

TEST(Captive, TheToolBreaksTheLockAtOnceWhetherOrNotThePlayerTalkedFirst) {
    for (bool talkedFirst : {false, true}) {
        SCOPED_TRACE(talkedFirst ? "after the talk" : "straight away");
        Warehouse2 w;
        w.buildRescue();
        w.frame();
        if (talkedFirst) {
            w.cell->OnTriggerEnter(*w.player);
            w.press(Key::E);
            listen(w, 7);
            w.wait(0.45f);
            w.press(Key::Space);
            w.cell->OnTriggerExit(*w.player);
        }
        w.takeTool();
        w.log.clear();
        w.cell->OnTriggerEnter(*w.player);
        EXPECT_TRUE(w.ui.E->activeSelf());
        w.press(Key::E);
        EXPECT_EQ(w.log, std::vector<std::string>{"Break lock"});
        EXPECT_EQ(FirstPersonController::SpeedM, 1);  // free at once
        EXPECT_EQ(w.cell->subN, 1);                   // though the beat stays where it was
        EXPECT_TRUE(w.cell->IsDone);
        EXPECT_EQ(w.shatter->plays, 1);
        EXPECT_TRUE(w.toolSwing->GetBool("Hit"));
        for (GameObject* gone : {w.oldDoor, w.oldLock, w.normalGrivel})
            EXPECT_FALSE(gone->activeSelf()) << gone->name;
        for (GameObject* there : {w.newDoor, w.newLock, w.animGrivel})
            EXPECT_TRUE(there->activeSelf()) << there->name;
        EXPECT_FALSE(w.tool->IsDone);
        // The swing is over after 0.2 s; the thanks and the advert come after 1 s, together.
        w.wait(0.21f);
        EXPECT_FALSE(w.toolSwing->GetBool("Hit"));
        w.wait(0.77f);
        EXPECT_FALSE(w.thanksObject->activeSelf());
        EXPECT_EQ(w.count("no advert manager: rewarded advert skipped"), 0);
        w.wait(0.03f);
        EXPECT_TRUE(w.thanksObject->activeSelf());
        EXPECT_EQ(w.count("no advert manager: rewarded advert skipped"), 1);
        // Never again: E, Space and the skip leave the cell as it is.
        w.press(Key::E);
        w.wait(1);
        w.press(Key::Space);
        w.cell->skipit();
        w.frame();
        EXPECT_EQ(w.count("Break lock"), 1);
        EXPECT_EQ(w.cell->subN, 1);
        EXPECT_EQ(shown(w), "");
    }
}

TEST(Captive, TheThanksSwapTheStandingCaptiveForTheOneThatFollows) {
    Warehouse2 w;
    w.buildRescue();
    w.frame();
    w.takeTool();
    w.breakLock();
    EXPECT_TRUE(w.thankyou->GrivelIsFree);  // marked when the thanks first wake
    EXPECT_FALSE(w.cell->gameObject().activeSelf());
    EXPECT_FALSE(w.followingGrivel->activeSelf());
    w.thankyou->OnTriggerEnter(*w.player);
    EXPECT_TRUE(w.ui.E->activeSelf());
    w.press(Key::E);
    EXPECT_EQ(listen(w, 2), (std::vector<std::string>{"grivel: y01", "grivel: y03"}));
    EXPECT_TRUE(w.animGrivel->activeSelf());
    w.wait(0.45f);
    w.press(Key::Space);
    EXPECT_EQ(shown(w), "");
    EXPECT_FALSE(w.animGrivel->activeSelf());
    EXPECT_TRUE(w.followingGrivel->activeSelf());
    EXPECT_FALSE(w.thanksMarker->activeSelf());
    EXPECT_EQ(w.thankyou->SpeackN, 2);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    // The gate opens 0.4 s after the close with nothing to pass on.
    w.wait(0.38f);
    EXPECT_FALSE(w.thankyou->youCanSkip);
    w.wait(0.03f);
    EXPECT_TRUE(w.thankyou->youCanSkip);
    // Closed until the safe re-arms it; then the second talk.
    w.press(Key::E);
    EXPECT_EQ(shown(w), "");
    w.thankyou->IsDone = false;
    w.thankyou->SpeackN = 2;
    w.press(Key::E);
    const std::vector<std::string> second = {"player: y02", "grivel: y04", "grivel: y05",
                                             "player: y06"};
    EXPECT_EQ(listen(w, 4), second);
    w.wait(0.45f);
    w.press(Key::Space);
    EXPECT_EQ(shown(w), "");
    EXPECT_EQ(w.thankyou->SpeackN, 2);
    EXPECT_TRUE(w.thankyou->IsDone);
    w.wait(0.41f);
    EXPECT_TRUE(w.thankyou->youCanSkip);
}

TEST(Captive, TheFollowerHeadsForThePlayerEveryFrameAndWalksWhileFarOff) {
    Warehouse2 w;
    w.buildRescue();
    w.followingGrivel->SetActive(true);
    w.frame();
    EXPECT_FALSE(w.animGrivel->activeSelf());  // the one at the cell is put away
    struct Case {
        float remaining, stopping;
        bool walks;
    };
    const Case cases[] = {{6, 1.5f, true},
                          {1.6f, 1.5f, true},
                          {1.5f, 1.5f, false},
                          {0.4f, 1.5f, false},
                          {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        w.agent->remaining = c.remaining;
        w.agent->stopping = c.stopping;
        w.playerObject->transform().setLocalPosition({c.remaining, 1, -2});
        size_t before = w.agent->destinations.size();
        w.frame(2);
        EXPECT_EQ(w.agent->destinations.size(), before + 2);
        EXPECT_EQ(w.agent->destination(), (Vec3{c.remaining, 1, -2}));
        EXPECT_EQ(w.walk->GetBool("walk"), c.walks);
    }
}
