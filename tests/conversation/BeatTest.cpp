// The conversation beat: opening, the 0.4 s gate, Space and the on-screen skip, variants and
// re-arming, freezing, the trigger volume, and the rows a story table can hold.
#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "game/conversation/ConversationBeat.h"
#include "game/conversation/DevConversation.h"
#include "tests/conversation/Yard.h"

using namespace pf;

namespace {

// A beat whose table the test writes; effects leave a trace.
class TestBeat : public ConversationBeat {
  public:
    // Owns the strings that the rows from tell() point to, so it must live as long as the table
    // and must not reallocate once rows exist.
    std::vector<std::string> texts;
    std::vector<std::string> trace;
    // Counts openings: 0 means the beat refused to start, and 2 means E ran the opening again, as
    // the repeating-line test expects.
    int opened = 0;

    // n lines in variant `variant`, alternating Dorvane and the player, then a close.
    void tell(int n, int variant = 1) {
        // Past 16 strings a push_back may move them all and leave earlier rows with dangling
        // pointers. The longest script here has 6 lines, and tell() runs once per Talk.
        texts.reserve(16);  // rows keep pointers to the texts
        // Cursors start at 1, since 0 stands for a closed beat. With n = 3 the rows are 1 other, 2
        // player, 3 other, and the close sits at cursor 4, where passing the last line lands.
        for (int i = 1; i <= n; ++i) {
            texts.push_back("v" + std::to_string(variant) + " line " + std::to_string(i));
            table.push_back(Line(i, {variant}, i % 2 ? Other : Player, texts.back()));
        }
        table.push_back(
            Close(n + 1, {variant}).hidingSpeakers().after([this] { trace.push_back("closed"); }));
    }
    void onOpened() override { ++opened; }

    using ConversationBeat::Close;
    using ConversationBeat::leaving;
    using ConversationBeat::Line;
    using ConversationBeat::RepeatingLine;
    using ConversationBeat::Step;
    using ConversationBeat::table;
    // True once the row at the cursor has been performed, and false again after the cursor moves.
    // This is what keeps an ordinary line from being shown and logged again each frame.
    bool latch() const { return SpamStoperSubNumber; }
};

}  // namespace

// The step name given here is the one CallStep("open") looks up, so the two strings must stay
// equal.
PF_REGISTER(TestBeat, [](ClassBuilder<TestBeat>& c) {
    ConversationBeat::describeBeat(c, {.openStep = "open"});
});

namespace {

// A yard with one beat, its table told and the player already standing in the trigger volume, so a
// test can start with the E press. The player enters through a direct call to OnTriggerEnter, with
// no movement to simulate.
struct Talk {
    Yard yard;
    TestBeat* beat = nullptr;
    explicit Talk(int lines = 3) {
        beat = yard.script<TestBeat>("TestBeat", "Counter");
        beat->tell(lines);
        yard.frame();
        beat->OnTriggerEnter(*yard.player);
    }
};

}  // namespace

TEST(Beat, SpaceIsIgnoredUntilTheGateOpensThenPassesOneLine) {
    struct Case {
        float after;  // seconds between the line appearing and the press
        bool passes;
    };
    // The values lie on both sides of the 0.4 s gate: 0.35 is the last refused and 0.45 the first
    // accepted, which leaves room for the gate opening on a frame boundary.
    const Case cases[] = {{0.1f, false}, {0.2f, false}, {0.35f, false},
                          {0.45f, true}, {0.5f, true},  {2.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        Talk t;
        t.yard.press(Key::E);
        ASSERT_EQ(t.yard.shown(), "other: v1 line 1");
        // The press takes a frame of its own, so the wait stops one kDt short and Space lands
        // c.after seconds after the line appeared.
        t.yard.wait(c.after - kDt);
        t.yard.press(Key::Space);
        EXPECT_EQ(t.yard.shown(), c.passes ? "player: v1 line 2" : "other: v1 line 1");
        EXPECT_EQ(t.beat->subN, c.passes ? 2 : 1);
    }
}

TEST(Beat, StepsThroughNLinesAtTheRateOfTheGate) {
    struct Case {
        int lines;
        float interval;  // seconds between Space presses
        int presses;
        int shownLines;  // "IsSpaming?" lines after the presses
        bool closed;
    };
    // With presses 0.1 s apart, a line's first four come at 0.1 to 0.4 s and are refused, and the
    // fifth at 0.5 s passes it. Three lines therefore go at presses 5, 10 and 15: after 14 the
    // third line is still up, after 15 the beat is closed.
    const Case cases[] = {
        // Presses 0.1 s apart: only every fifth one finds the gate open.
        {3, 0.1f, 4, 1, false},
        {3, 0.1f, 5, 2, false},
        {3, 0.1f, 14, 3, false},
        {3, 0.1f, 15, 3, true},
        // Presses 0.5 s apart: each one passes a line.
        {1, 0.5f, 1, 1, true},
        {3, 0.5f, 2, 3, false},
        {3, 0.5f, 3, 3, true},
        {6, 0.5f, 6, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lines << " lines, " << c.interval << " s x " << c.presses);
        Talk t(c.lines);
        t.yard.press(Key::E);
        for (int i = 0; i < c.presses; ++i) {
            t.yard.wait(c.interval - kDt);
            t.yard.press(Key::Space);
        }
        // A line logs "IsSpaming?" once when it is shown and the close row logs nothing, so the
        // count equals the number of lines reached.
        EXPECT_EQ(t.yard.count("IsSpaming?"), c.shownLines);
        EXPECT_EQ(t.beat->subN == 0, c.closed);
        EXPECT_EQ(t.yard.shown().empty(), c.closed);
        // SpeedM is static, so it is read from the class: 0 holds the player still and 1 lets them
        // walk.
        EXPECT_EQ(FirstPersonController::SpeedM, c.closed ? 1.f : 0.f);
    }
}

TEST(Beat, FreezesThePlayerFromTheOpeningToTheClose) {
    Talk t(2);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    t.yard.press(Key::E);
    std::vector<float> speeds;
    for (int i = 0; i < 2; ++i) {
        t.yard.wait(0.3f);
        speeds.push_back(FirstPersonController::SpeedM);
        t.yard.wait(0.2f);
        t.yard.press(Key::Space);
        speeds.push_back(FirstPersonController::SpeedM);
    }
    EXPECT_EQ(speeds, (std::vector<float>{0, 0, 0, 1}));
    EXPECT_TRUE(t.beat->IsDone);
    EXPECT_EQ(t.beat->trace, std::vector<std::string>{"closed"});
    // The closed beat does not start again.
    t.yard.press(Key::E);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_EQ(t.beat->subN, 0);
}

TEST(Beat, EAndSpaceInOneFrameOnlyOpen) {
    Talk t;
    t.yard.press(Key::E, Key::Space);
    EXPECT_EQ(t.beat->subN, 1);
    EXPECT_EQ(t.yard.shown(), "other: v1 line 1");
    // The gate opens during this wait. Had the Space from the opening frame been stored, the
    // cursor would move to 2 here without a new press.
    t.yard.wait(0.5f);
    EXPECT_EQ(t.beat->subN, 1) << "the early press is not remembered";
    t.yard.press(Key::Space);
    EXPECT_EQ(t.beat->subN, 2);
}

TEST(Beat, ALineIsNeverPassedInTheFrameItAppears) {
    // A gate left open before the opening (as after the captive's thanks) still does not let
    // the opening frame's Space pass the first line.
    Talk t;
    // Opens the gate by hand, so the shut gate can't be what stops Space in the next frame. The
    // rule that a line stays up in its own first frame has to do it.
    t.beat->YouCanSkip();
    t.yard.press(Key::E, Key::Space);
    EXPECT_EQ(t.yard.shown(), "other: v1 line 1");
    EXPECT_EQ(t.yard.count("IsSpaming?"), 1);
}

TEST(Beat, HoldingSpacePassesOneLine) {
    Talk t;
    t.yard.press(Key::E);
    t.yard.wait(0.5f);
    t.yard.input->keyDown(Key::Space);
    // Two seconds is room for several gate openings. If the held key counted in each frame, and
    // not just the press, all three lines would pass and the cursor would be back at 0.
    t.yard.wait(2);
    EXPECT_EQ(t.beat->subN, 2);
    t.yard.input->keyUp(Key::Space);
}

TEST(Beat, OnScreenSkipCountsOnlyWhileTheGateIsOpen) {
    struct Case {
        const char* name;
        float pressAt;  // seconds after the line appears
        int subNAfterASecond;
    };
    // Opening the gate clears a request made before it, so the one at 0.2 s is lost at 0.4 s. The
    // one at 0.6 s finds the gate open and moves the cursor from 1 to 2.
    const Case cases[] = {
        {"before the gate opens: dropped when it opens", 0.2f, 1},
        {"while it is open: one line", 0.6f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Talk t;
        t.yard.press(Key::E);
        t.yard.wait(c.pressAt - kDt);
        t.beat->CallStep("skipit");
        t.yard.wait(1.f);
        EXPECT_EQ(t.beat->subN, c.subNAfterASecond);
        // One request never passes two lines, though the flag stays set after the advance.
        t.yard.wait(1.f);
        EXPECT_EQ(t.beat->subN, c.subNAfterASecond);
    }
}

TEST(Beat, YouCanNotSkipShutsAnOpenGate) {
    Talk t;
    t.yard.press(Key::E);
    t.yard.wait(0.5f);
    t.beat->CallStep("YouCanNotSkip");
    t.yard.press(Key::Space);
    t.beat->CallStep("skipit");
    t.yard.wait(1);
    EXPECT_EQ(t.beat->subN, 1);
    t.beat->CallStep("YouCanSkip");
    t.yard.press(Key::Space);
    EXPECT_EQ(t.beat->subN, 2);
}

TEST(Beat, ATimeScaleOfZeroHoldsAShutGateButNotAnOpenOne) {
    struct Case {
        const char* name;
        float before;  // game seconds between the line and the pause
        bool passes;   // a Space press during the pause
    };
    const Case cases[] = {
        {"paused before the gate opened", 0.2f, false},
        {"paused with the gate open", 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Talk t;
        t.yard.press(Key::E);
        t.yard.wait(c.before);
        // The gate is timed in game seconds, so a pause stops its countdown but doesn't shut a
        // gate that has already opened.
        Time::setTimeScale(0);
        t.yard.wait(3);  // real time passes, game time stands still
        t.yard.press(Key::Space);
        EXPECT_EQ(t.beat->subN, c.passes ? 2 : 1);
        // The time scale is global, so it goes back to 1 in both cases and doesn't leak into the
        // next one.
        Time::setTimeScale(1);
        if (!c.passes) {
            // The 0.2 s before the pause count on: with these 0.3 s the line has been up for 0.5
            // game seconds, past the 0.4 s gate.
            t.yard.wait(0.3f);
            t.yard.press(Key::Space);
            EXPECT_EQ(t.beat->subN, 2) << "the gate opens once the game runs again";
        }
    }
}

TEST(Beat, ShowsEachLineInItsSpeakersPanelAndLogsOncePerLine) {
    Talk t(3);
    t.yard.press(Key::E);
    std::vector<std::string> seen{t.yard.shown()};
    for (int i = 0; i < 3; ++i) {
        t.yard.wait(0.5f);
        t.yard.press(Key::Space);
        seen.push_back(t.yard.shown());
    }
    // One entry from the opening and one per press. The last is empty because the close row was
    // built with hidingSpeakers(), which turns both speaker panels off.
    EXPECT_EQ(seen, (std::vector<std::string>{"other: v1 line 1", "player: v1 line 2",
                                              "other: v1 line 3", ""}));
    EXPECT_EQ(t.yard.count("IsSpaming?"), 3);
    EXPECT_FALSE(t.yard.ui.PlayerTextGB->activeSelf());
    EXPECT_FALSE(t.yard.ui.DorvyTextGB->activeSelf());
}

TEST(Beat, ASecondVariantAfterReArming) {
    Yard yard;
    auto* beat = yard.script<DevConversation>("DevConversation", "Counter");
    beat->Text01 = "a1", beat->Text02 = "a2", beat->Text03 = "a3";
    beat->Text04 = "b1", beat->Text05 = "b2";
    yard.frame();
    beat->OnTriggerEnter(*yard.player);
    // Opens with E and passes lines until the cursor is back at 0. A beat that refuses to open
    // gives an empty list, and the limit of 10 ends the loop if the beat never closes.
    auto playThrough = [&] {
        std::vector<std::string> seen;
        yard.press(Key::E);
        while (beat->subN != 0 && seen.size() < 10) {
            seen.push_back(yard.shown());
            yard.wait(0.5f);
            yard.press(Key::Space);
        }
        return seen;
    };
    EXPECT_EQ(playThrough(), (std::vector<std::string>{"other: a1", "player: a2", "other: a3"}));
    // Closing variant 1 selects variant 2 by itself, but IsDone still blocks it. Clearing IsDone
    // is enough to play it, without the player leaving and entering the volume again.
    EXPECT_EQ(beat->SpeackN, 2);
    EXPECT_TRUE(playThrough().empty()) << "closed until another script re-arms it";
    // What the seat does to the counter: clear IsDone, choose the variant.
    beat->IsDone = false;
    EXPECT_EQ(playThrough(), (std::vector<std::string>{"player: b1", "other: b2"}));
    beat->IsDone = false;
    beat->SpeackN = 1;
    EXPECT_EQ(playThrough().size(), 3u);
}

TEST(Beat, LeavingTheVolumeMidBeatChangesNothing) {
    Talk t;
    t.yard.press(Key::E);
    t.yard.wait(0.5f);
    t.beat->OnTriggerExit(*t.yard.player);
    EXPECT_FALSE(t.beat->IsInside);
    EXPECT_FALSE(t.yard.ui.E->activeSelf());
    EXPECT_EQ(t.yard.shown(), "other: v1 line 1");
    EXPECT_EQ(FirstPersonController::SpeedM, 0);
    // The open gate stays open: Space still passes the line from outside.
    t.yard.press(Key::Space);
    EXPECT_EQ(t.yard.shown(), "player: v1 line 2");
    // Back inside while IsDone is set: no prompt, and E does not restart it.
    t.beat->OnTriggerEnter(*t.yard.player);
    // The shown line has set IsDone, and entering the volume with it set neither arms the beat nor
    // shows the prompt. That keeps E from restarting a running conversation.
    EXPECT_FALSE(t.beat->IsInside);
    EXPECT_FALSE(t.yard.ui.E->activeSelf());
    t.yard.press(Key::E);
    EXPECT_EQ(t.beat->subN, 2);
    EXPECT_EQ(t.beat->opened, 1);
}

TEST(Beat, TriggerVolumeRules) {
    // Only the player's leaving counts: the captive or a crate walking out of the volume leaves
    // the talk armed, and its prompt up, for a player still standing there.
    struct Case {
        const char* name;
        bool crateLeaves;  // else the player leaves
        bool insideAfter;
    };
    const Case cases[] = {
        {"player leaves", false, false},
        {"something else leaves", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Talk t;
        EXPECT_TRUE(t.beat->IsInside);
        EXPECT_TRUE(t.yard.ui.E->activeSelf());
        t.beat->OnTriggerExit(c.crateLeaves ? *t.yard.crate : *t.yard.player);
        t.yard.frame();
        EXPECT_EQ(t.beat->IsInside, c.insideAfter);
        EXPECT_EQ(t.yard.ui.E->activeSelf(), c.insideAfter);
    }
    Talk t;
    t.beat->OnTriggerExit(*t.yard.player);
    t.beat->OnTriggerEnter(*t.yard.crate);
    EXPECT_FALSE(t.beat->IsInside) << "only the player arms it";
    t.yard.press(Key::E);
    EXPECT_EQ(t.beat->subN, 0);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
}

TEST(Beat, OpeningStepFromAnOnScreenControl) {
    Talk t;
    t.beat->CallStep("open");
    // The opening happens inside the CallStep call: cursor, prompt and freeze have changed before
    // a frame runs. The line itself is checked after the next frame.
    EXPECT_EQ(t.beat->subN, 1);
    EXPECT_FALSE(t.yard.ui.E->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 0);
    EXPECT_EQ(t.beat->opened, 1);
    t.yard.frame();
    EXPECT_EQ(t.yard.shown(), "other: v1 line 1");
    // Outside the volume the control does nothing.
    Talk outside;
    outside.beat->OnTriggerExit(*outside.yard.player);
    outside.beat->CallStep("open");
    EXPECT_EQ(outside.beat->subN, 0);
    EXPECT_EQ(outside.beat->opened, 0);
}

TEST(Beat, AStepRowHoldsUntilTheScriptMovesTheCursor) {
    Yard yard;
    auto* beat = yard.script<TestBeat>("TestBeat");
    // Named locals, because the rows keep pointers to their text and a temporary string would be
    // gone before the row is shown.
    std::string hello = "hello", thanks = "thanks";
    beat->table = {
        TestBeat::Line(1, {1}, TestBeat::Other, hello),
        TestBeat::Step(2, {1}, [beat] { beat->trace.push_back("menu"); }),
        TestBeat::Line(3, {1}, TestBeat::Player, thanks),
        TestBeat::Close(4, {1}),
    };
    yard.frame();
    beat->OnTriggerEnter(*yard.player);
    yard.press(Key::E);
    yard.wait(0.5f);
    yard.press(Key::Space);
    EXPECT_EQ(beat->subN, 2);
    EXPECT_TRUE(beat->latch());
    EXPECT_EQ(beat->trace, std::vector<std::string>{"menu"});
    // Neither Space nor the skip control leaves it.
    beat->CallStep("skipit");
    for (int i = 0; i < 3; ++i) {
        yard.wait(0.5f);
        yard.press(Key::Space);
    }
    EXPECT_EQ(beat->subN, 2);
    EXPECT_EQ(beat->trace.size(), 1u) << "performed once";
    // The order control jumps on; the next frame shows the line.
    beat->jumpTo(3);
    yard.frame();
    EXPECT_EQ(yard.shown(), "player: thanks");
}

TEST(Beat, RowEffectsRunInTheirPlaceAndLeavingEffectsAtTheAdvance) {
    Yard yard;
    auto* beat = yard.script<TestBeat>("TestBeat");
    std::string one = "one", two = "two";
    // Records the cursor and the latch at the moment an effect runs, which shows where in the
    // advance it happened. The label is copied into the inner lambda because that outlives this
    // call.
    auto mark = [beat](std::string what) {
        return [beat, what] {
            beat->trace.push_back(what + " subN=" + std::to_string(beat->subN) +
                                  " latch=" + std::to_string(beat->latch()));
        };
    };
    beat->table = {
        TestBeat::Line(1, {}, TestBeat::Other, one).before(mark("before 1")).after(mark("after 1")),
        TestBeat::Line(2, {}, TestBeat::Player, two).after(mark("after 2")),
        TestBeat::Close(3, {}).after(mark("closed")),
    };
    beat->leaving(1, mark("leaving 1"));
    yard.frame();
    beat->OnTriggerEnter(*yard.player);
    yard.press(Key::E);
    for (int i = 0; i < 2; ++i) {
        yard.wait(0.5f);
        yard.press(Key::Space);
    }
    // A row's before effect runs with the latch clear, its after effect with it set. The leaving
    // effect for cursor 1 runs when the cursor is already 2 and the latch cleared, ahead of row
    // 2's effects. The close resets the cursor to 0 before its own after effect.
    EXPECT_EQ(beat->trace,
              (std::vector<std::string>{"before 1 subN=1 latch=0", "after 1 subN=1 latch=1",
                                        "leaving 1 subN=2 latch=0", "after 2 subN=2 latch=1",
                                        "closed subN=0 latch=0"}));
}

TEST(Beat, ConditionsAreTestedWhenTheRowIsPerformed) {
    Yard yard;
    auto* beat = yard.script<TestBeat>("TestBeat");
    bool burger = false;
    std::string noBurger = "go and cook", withBurger = "sit down", more = "the stove is there";
    // Two rows share cursor 1 and two share cursor 2. Their conditions exclude each other, so one
    // row fits at a time; bool burger is captured by reference so that a later change is seen.
    beat->table = {
        TestBeat::Line(1, {1}, TestBeat::Other, noBurger).when([&] { return !burger; }),
        TestBeat::Line(1, {1}, TestBeat::Other, withBurger).when([&] { return burger; }),
        TestBeat::Line(2, {1}, TestBeat::Other, more).when([&] { return !burger; }),
        TestBeat::Close(2, {1}).when([&] { return burger; }),
    };
    yard.frame();
    beat->OnTriggerEnter(*yard.player);
    yard.press(Key::E);
    EXPECT_EQ(yard.shown(), "other: go and cook");
    burger = true;  // completed while the first line is up
    yard.wait(0.5f);
    yard.press(Key::Space);
    EXPECT_EQ(beat->subN, 0) << "cursor 2 takes the burger branch: close";
    beat->IsDone = false;
    yard.press(Key::E);
    EXPECT_EQ(yard.shown(), "other: sit down");
}

TEST(Beat, RepeatingLineIsShownEveryFrameWithoutLatchOrLog) {
    Yard yard;
    auto* beat = yard.script<TestBeat>("TestBeat");
    std::string first = "I'm back", second = "Already?", third = "Yes";
    beat->table = {
        TestBeat::RepeatingLine(1, {3}, TestBeat::Player, first),
        TestBeat::Line(2, {3}, TestBeat::Other, second),
        TestBeat::Line(3, {3}, TestBeat::Player, third),
        TestBeat::Close(4, {3}),
    };
    // The rows exist for variant 3 alone, so it has to be chosen before E, or the beat would find
    // nothing to say and not open.
    beat->SpeackN = 3;
    yard.frame();
    beat->OnTriggerEnter(*yard.player);
    yard.press(Key::E);
    EXPECT_EQ(yard.shown(), "player: I'm back");
    EXPECT_FALSE(beat->latch());
    EXPECT_FALSE(beat->IsDone);
    EXPECT_EQ(yard.count("IsSpaming?"), 0);
    // E again re-runs the opening: the line leaves IsDone clear.
    yard.press(Key::E);
    EXPECT_EQ(beat->opened, 2);
    yard.wait(0.5f);
    yard.press(Key::Space);
    EXPECT_EQ(yard.shown(), "other: Already?") << "the next line in the frame of the advance";
    EXPECT_EQ(yard.count("IsSpaming?"), 1);
    // Gate calls scheduled by the repeated line keep arriving: the second line can be passed
    // at once.
    yard.frame();
    // Each frame of the repeated line scheduled a gate opening 0.4 s later. Those from its last
    // 0.4 s are still arriving after the advance, so this press passes without the usual wait.
    yard.press(Key::Space);
    EXPECT_EQ(yard.shown(), "player: Yes");
}

TEST(Beat, NothingToSayInTheVariantDoesNotFreezeThePlayer) {
    Talk t;  // variant 1 only
    t.beat->SpeackN = 2;
    t.yard.press(Key::E);
    EXPECT_EQ(t.beat->subN, 0);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_FALSE(t.yard.ui.E->activeSelf()) << "E would do nothing: no prompt";
    EXPECT_FALSE(t.beat->IsDone);
    t.beat->SpeackN = 1;
    t.yard.frame();
    EXPECT_TRUE(t.yard.ui.E->activeSelf()) << "still armed for a variant with something to say";
}

TEST(Beat, ARunningBeatWithAHoleInItsTableClosesWithAWarning) {
    Yard yard;
    auto* beat = yard.script<TestBeat>("TestBeat", "Broken");
    std::string one = "one";
    beat->table = {TestBeat::Line(1, {1}, TestBeat::Other, one), TestBeat::Close(3, {1})};
    yard.frame();
    beat->OnTriggerEnter(*yard.player);
    yard.press(Key::E);
    yard.wait(0.5f);
    yard.press(Key::Space);
    EXPECT_EQ(beat->subN, 0);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_EQ(yard.shown(), "");
    // One warning and not one per frame. The assertion also guards the index below.
    ASSERT_EQ(yard.warnings.size(), 1u);
    EXPECT_EQ(yard.warnings[0],
              "Broken: conversation has no row at cursor 2 for variant 1; closing it");
}

TEST(Beat, RegisteredUnderTheScriptsOwnNames) {
    const ClassInfo* info = Registry::find("DevConversation");
    ASSERT_NE(info, nullptr);
    // Names are matched as plain strings, odd spelling included: the field is "skippit" while the
    // step is "skipit".
    for (const char* field : {"IsInside", "IsDone", "subN", "SpeackN", "skippit", "E", "Subtitle",
                              "PlayerTextGB", "PlayerText", "DorvyTextGB", "DorvyText", "Text01"})
        EXPECT_NE(info->field(field), nullptr) << field;
    for (const char* step : {"startTalking", "YouCanSkip", "YouCanNotSkip", "skipit"})
        EXPECT_NE(info->step(step), nullptr) << step;
    EXPECT_FALSE(info->field("E")->optional) << "a missing panel is a content error";
}
