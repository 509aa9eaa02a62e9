// The chase level and its endings played by the game itself, headless, from the input scripts
// in content/scripts: caught and started again with the sprint hint, outrun to the way out and
// on through both endings, and the pursuit lock with its advert and the other ending.
#include <string>

#include "tests/support/Playthrough.h"

namespace {

Playthrough play(const std::string& script) {
    return Playthrough::play("--content content --script content/scripts/" + script);
}

// The frame of the nth line `text`, or -1.
long frameOfNth(const Playthrough& run, const std::string& text, int nth) {
    for (const Playthrough::Line& l : run.story)
        if (l.text == text && --nth == 0) return l.frame;
    return -1;
}

}  // namespace

TEST(ChaseScripts, CaughtTheLevelStartsAgainTwoSecondsLaterWithTheSprintHint) {
    Playthrough run = play("threats/caught_in_chase.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    const std::string hidden =
        "dump GameUI/SprintHint = object \"GameUI/SprintHint\" active=false position=[0,0,0] "
        "components=[RectTransform,Text,InputHint]";
    const std::string shown =
        "dump GameUI/SprintHint = object \"GameUI/SprintHint\" active=true position=[0,0,0] "
        "components=[RectTransform,Text,InputHint]";
    EXPECT_EQ(run.count(hidden), 1);  // the first arrival, from the cutscene's side
    EXPECT_EQ(run.count(shown), 1);   // after the catch
    long caught = -1;
    for (const Playthrough::Line& l : run.story)
        if (l.text.rfind("dump Scare/Head = object \"Scare/Head\" active=true", 0) == 0)
            caught = l.frame;
    ASSERT_GT(caught, 0);
    // The head is up in the frame of the catch; the level is back 2 s (120 frames) later.
    EXPECT_EQ(frameOfNth(run, "arrived in Warehouse4", 2) - caught, 121);
}

TEST(ChaseScripts, OutrunToTheWayOutAndThroughBothEndings) {
    Playthrough run = play("endings/escape.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(run.count("arrived in Warehouse4"), 1);  // never caught
}

TEST(ChaseScripts, ThePursuitLockAsksForTheAdvertAndLoadsTheOtherEndingInOneStep) {
    // With the keys, and on a phone with the lock's step buttons.
    for (const char* args : {"endings/pursuit_keypad.txt", "endings/pursuit_keypad_touch.txt"}) {
        SCOPED_TRACE(args);
        bool touch = std::string(args).find("touch") != std::string::npos;
        Playthrough run = touch ? Playthrough::play(
                                      "--touch --content content --script "
                                      "content/scripts/" +
                                      std::string(args))
                                : play(args);
        ASSERT_EQ(run.exitCode, 0) << run.said;
        EXPECT_EQ(run.said, "");
        long asked = run.frameOf("Show Inter Ads");
        ASSERT_GT(asked, 0);
        EXPECT_EQ(run.frameOf("[ads] interstitial shown hs-i****"), asked);
        EXPECT_EQ(run.count("Show Inter Ads"), 1);
    }
}

namespace {

// The chase level from the doorway on: the player walks in with W held until the pursuer is
// loose, then does what `after` says.
Playthrough meet(const std::string& after) {
    return Playthrough::playText(
        "scene load Warehouse4\n"
        "expect log \"arrived in Warehouse4\" within 1s\n"
        "watch Pellix\n"
        "key down W\n"
        "expect field Pellix/enemy.FollowPlayer == true within 10s\n"
        "dump Pellix/enemy.FollowPlayer\n" +
            after,
        "--content content");
}

}  // namespace

// The first meeting is fair and still a threat: the player hears it the moment it is loose and
// has seconds to understand before a walker is caught; standing and walking are caught, running
// the length of the hall or to the lock escapes, even after turning round to look at it first.
TEST(ChaseScripts, ThePursuerIsHeardAtOnceAndAWalkerHasTimeToRunBeforeTheCatch) {
    struct Case {
        const char* player;
        const char* after;
        double atLeast;  // seconds from the first sound to the catch; 0: never caught
        int seen = -1;   // it came into view: 1 yes, 0 never, -1 either
    };
    const Case cases[] = {
        {"stands still", "key up W\nexpect field @FirstPersonController.SpeedM == 0 within 20s\n",
         1.8},
        {"walks on up the hall", "expect field @FirstPersonController.SpeedM == 0 within 20s\n", 5},
        {"walks to the lock",
         "key up W\nwalk to PursuitKeyPad/Spot within 20s\n"
         "expect field @FirstPersonController.SpeedM == 0 within 5s\n",
         5},
        {"runs at once", "key down LeftShift\nexpect scene EndAnimationWarehouse within 15s\n", 0,
         0},
        {"turns to look, then runs",
         "key up W\nlook at Pellix within 3s\nwait 0.3s\nlook at ExitApproach within 3s\n"
         "key down LeftShift\nkey down W\nexpect scene EndAnimationWarehouse within 15s\n",
         0, 1},
        {"runs to the lock",
         "key up W\nkey down LeftShift\nwalk to PursuitKeyPad/Spot within 20s\n"
         "key up LeftShift\nkey tap T\nwait 1f\nkey tap T\nwait 1f\nkey tap Y\nwait 1f\n"
         "key tap U\nwait 1f\nkey tap U\nwait 1f\nkey tap U\n"
         "expect scene AnimationChaseScene within 1s\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        // The catch holds the player still: the frame it does.
        Playthrough run = meet(
            c.after + std::string(c.atLeast > 0 ? "dump @FirstPersonController.SpeedM\n" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.everything;
        const long loose = run.frameOf("dump Pellix/enemy.FollowPlayer = true");
        const long heard = run.frameOf("watch Pellix: heard ScareSting");
        ASSERT_GT(loose, 0);
        EXPECT_EQ(heard, loose) << "its cry comes as it is let loose";
        EXPECT_EQ(run.frameOf("watch Pellix: heard Bang"), loose) << "and the door bangs shut";
        if (c.seen >= 0) {
            EXPECT_EQ(run.count("watch Pellix: in view"), c.seen);
        }
        if (c.atLeast > 0) {
            const long caught = run.frameOf("dump @FirstPersonController.SpeedM = 0");
            ASSERT_GT(caught, 0);
            EXPECT_GE(double(caught - heard) / 60, c.atLeast);
        } else {
            EXPECT_EQ(run.count("arrived in Warehouse4"), 1) << "never caught";
        }
    }
}

TEST(CrabScripts, CaughtInTheCornerTheWarehouseStartsAgainFreeToMove) {
    Playthrough run = play("threats/crab_caught.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    // The look at half in the frame of the entry, full again at the reload.
    long entry = run.frameOf("dump @FirstPersonController.CamSpeedM = 0.5");
    long reload = run.frameOf("dump @FirstPersonController.CamSpeedM = 1");
    ASSERT_GT(entry, 0);
    EXPECT_EQ(reload - entry, 153);  // 2.55 s at 60 frames a second
    // The face is up 34 frames after the entry, the crab's leap over.
    EXPECT_EQ(run.frameOf("dump Scare/Head = object \"Scare/Head\" active=true position=[0,0,0] "
                          "components=[RectTransform]"),
              entry + 34);
    // The walking crab set off in the corridor both times round.
    EXPECT_EQ(run.count("Isinside"), 2);
}
