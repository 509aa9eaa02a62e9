// The two jump scares in game time: the crab's leap and reveal, the pursuer's catch, the
// reloads with the player freed, and a paused game holding every one of them.
#include <gtest/gtest.h>

#include "game/threats/JumpscareManager.h"
#include "game/threats/enemy.h"
#include "tests/threats/Threats.h"

using namespace pf;

namespace {

// The crab's volume with the things it shows. Unlike ChaseRoom, this fixture does not hide them,
// because putting them away in the first frame is the script's job and is checked.
struct CrabRoom : ThreatLevel {
    JumpscareManager* crab = nullptr;
    FlagAnimator* shake = nullptr;
    GameObject *picture = nullptr, *leap = nullptr, *head = nullptr;
    CrabRoom() {
        shake = animator("CameraShake");
        picture = object("JumpScareUI");
        leap = object("CrabJump");
        head = object("HollamHead");
        crab = add<JumpscareManager>(object("CrabVolume"), "JumpscareManager");
        crab->CameraShake = shake;
        crab->JumpScareUI = picture;
        crab->CrabJump = leap;
        crab->HollamHead = head;
    }
};

// What a scare shows at one moment.
struct Seen {
    // The expected FirstPersonController statics: SpeedM, then CamSpeedM. During the leap and the
    // face walking is at 0 while the look keeps half its speed.
    float speed, look;
    bool leaping, head, picture, shaking;
    // In the "Warehouse" row the test compares this name and the arrival speeds and skips the
    // flags, since the room's objects belonged to the scene that was replaced.
    const char* scene;
};

}  // namespace

TEST(CrabScare, LeapThenFaceThenTheWarehouseAgainInGameTime) {
    struct Case {
        const char* name;
        float pauseAt;  // seconds after the entry at which 5 s of pause come in; < 0 none
    };
    const Case cases[] = {
        {"played straight", -1}, {"paused mid-leap", 0.3f}, {"paused on the face", 1.5f}};
    // Moments in game time after the step into the volume.
    struct Moment {
        float at;
        Seen seen;
    };
    // The rows bracket the two changes, the face at about 0.55 s and the reload about 2 s later,
    // at 2.55 s. They must stay in rising order, because the loop waits the difference between
    // neighbours.
    const Moment moments[] = {
        {0.00f, {0, 0.5f, true, false, false, false, "Level"}},
        {0.54f, {0, 0.5f, true, false, false, false, "Level"}},
        {0.56f, {0, 0.5f, false, true, true, true, "Level"}},
        {2.54f, {0, 0.5f, false, true, true, true, "Level"}},
        {2.56f, {1, 1, false, false, false, false, "Warehouse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrabRoom w;
        w.frame();
        // As the warehouse opens, everything of the scare is put away.
        EXPECT_FALSE(w.leap->activeSelf() || w.picture->activeSelf() || w.head->activeSelf());
        EXPECT_FALSE(w.shake->GetBool("Shake"));
        // Time zero. The first row is checked with no wait in between, so the freeze and the leap
        // have to happen within this call.
        w.crab->OnTriggerEnter(*w.player);
        float now = 0;
        bool paused = false;
        for (const Moment& m : moments) {
            // Slips the pause in before the first moment that lies beyond it. With 0.3 the test
            // waits 0.3 s, pauses, then waits 0.24 s to reach 0.54; with 1.5 it waits 0.94 s from
            // 0.56, pauses, then 1.04 s to reach 2.54.
            if (c.pauseAt >= 0 && !paused && m.at > c.pauseAt) {
                w.wait(c.pauseAt - now);
                now = c.pauseAt;
                // The 5 s are not added to now, as the moments count game time. They are longer
                // than the whole scare, so a timer running on through the pause would be caught by
                // the next row.
                w.pausedFor(5);
                paused = true;
            }
            w.wait(m.at - now);
            now = m.at;
            SCOPED_TRACE(m.at);
            EXPECT_EQ(w.sceneName(), m.seen.scene);
            if (w.sceneName() == "Warehouse") {
                // The reloaded warehouse woke with walking and look restored.
                EXPECT_EQ(ArrivalProbe::speedM, 1);
                EXPECT_EQ(ArrivalProbe::camSpeedM, 1);
                continue;
            }
            EXPECT_EQ(FirstPersonController::SpeedM, m.seen.speed);
            EXPECT_EQ(FirstPersonController::CamSpeedM, m.seen.look);
            EXPECT_EQ(w.leap->activeSelf(), m.seen.leaping);
            EXPECT_EQ(w.head->activeSelf(), m.seen.head);
            EXPECT_EQ(w.picture->activeSelf(), m.seen.picture);
            EXPECT_EQ(w.shake->GetBool("Shake"), m.seen.shaking);
        }
    }
}

TEST(CrabScare, OnlyThePlayerSetsItOffAndEachEntryLeapsAgain) {
    CrabRoom w;
    w.frame();
    w.crab->OnTriggerEnter(*w.crate);
    // Longer than the 2.55 s a scare takes, so one set off by the crate would have reloaded the
    // scene by now.
    w.wait(3);
    EXPECT_EQ(w.sceneName(), "Level");
    EXPECT_FALSE(w.leap->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 1);

    // A second entry after the face: the crab leaps again over the face, and the first
    // reload still comes 2.55 s after the first entry.
    w.crab->OnTriggerEnter(*w.player);
    w.wait(1);
    // One second in, the face has been up since 0.55 s. Counted from this entry alone, the reload
    // would come at 3.55 s.
    w.crab->OnTriggerEnter(*w.player);
    EXPECT_TRUE(w.leap->activeSelf());
    // The second leap has queued its own JumpScare, although the first one has already run.
    EXPECT_TRUE(w.crab->IsInvoking("JumpScare"));
    // 1 + 1.54 is 2.54 s after the first entry, just short of its reload; the next 0.02 s carry it
    // past 2.55.
    w.wait(1.54f);
    EXPECT_EQ(w.sceneName(), "Level");
    w.wait(0.02f);
    EXPECT_EQ(w.sceneName(), "Warehouse");
}

namespace {

// A pursuer with a recording agent, which does not move it: it stays at z = 10 and the tests make
// the contact themselves by calling OnTriggerEnter.
struct ChaseRoom : ThreatLevel {
    enemy* pursuer = nullptr;
    DestinationRecorder* agent = nullptr;
    FlagAnimator *body = nullptr, *shake = nullptr;
    SoundRecorder* step = nullptr;
    GameObject *flash = nullptr, *head = nullptr;
    explicit ChaseRoom(bool walker = false) {
        body = animator("PellixBody");
        shake = animator("CameraShake");
        step = sound("Footstep");
        flash = object("FlashUI");
        head = object("PellixHead");
        // The flash and the head start hidden here, so a test that finds them active knows the
        // catch showed them.
        flash->SetActive(false);
        head->SetActive(false);
        GameObject* p = object("Pellix", Vec3(0, 0, 10));
        agent = add<DestinationRecorder>(p, "DestinationRecorder");
        pursuer = add<enemy>(p, "enemy");
        // With IsEndAnimation set the same script is a cutscene walker: it sets off by itself and
        // its touch does not scare.
        pursuer->IsEndAnimation = walker;
        pursuer->_PathAgent = agent;
        pursuer->Player = &playerObject->transform();
        pursuer->FootstepSound = step;
        pursuer->PelixAnim = body;
        pursuer->CamShakeAnim = shake;
        pursuer->FlashUI = flash;
        pursuer->PellixHead = head;
    }
};

}  // namespace

TEST(PursuerCatch, FreezesAtOnceAndReloadsTheChaseTwoSecondsLaterWithTheHint) {
    struct Case {
        const char* name;
        float pauseAt;
    };
    const Case cases[] = {{"played straight", -1}, {"paused during the scare", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaseRoom w;
        // Set by hand in place of the chase volume, which this room does not have.
        w.pursuer->FollowPlayer = true;
        w.frame();
        // No frame follows before the checks, so the freeze, the pictures, the shake and DiedOnce
        // must all be done when the call returns.
        w.pursuer->OnTriggerEnter(*w.player);
        EXPECT_EQ(FirstPersonController::SpeedM, 0);
        EXPECT_EQ(FirstPersonController::CamSpeedM, 0);
        EXPECT_TRUE(w.flash->activeSelf());
        EXPECT_TRUE(w.head->activeSelf());
        EXPECT_TRUE(w.shake->GetBool("Shake"));
        EXPECT_TRUE(HelpPlayerToSprint::DiedOnce);
        if (c.pauseAt >= 0) {
            w.wait(c.pauseAt);
            // The pause outlasts the 0.99 s still to go, so a reload timed in real time would come
            // too early. Both branches add up to 1.99 s of game time.
            w.pausedFor(4);
            w.wait(1.99f - c.pauseAt);
        } else {
            w.wait(1.99f);
        }
        // It keeps walking to the frozen player all through the scare.
        EXPECT_TRUE(w.pursuer->FollowPlayer);
        EXPECT_EQ(w.sceneName(), "Level");
        EXPECT_EQ(FirstPersonController::SpeedM, 0);
        w.wait(0.02f);
        // Fatal, because the hint below is looked up in this scene.
        ASSERT_EQ(w.sceneName(), "Warehouse4");
        EXPECT_EQ(ArrivalProbe::speedM, 1);
        EXPECT_EQ(ArrivalProbe::camSpeedM, 1);
        EXPECT_TRUE(ArrivalProbe::diedOnce);
        // The reloaded chase shows the sprint hint for 3 s, then it is gone.
        GameObject* hint = w.engine.scene().findByPath("SprintHint");
        ASSERT_NE(hint, nullptr);
        w.frame();
        EXPECT_TRUE(hint->activeSelf());
        // With the frame above that is 2.98 s, and the hint must still exist; the last 0.03 s take
        // it past 3 s.
        w.wait(2.97f);
        EXPECT_TRUE(hint->alive());
        w.wait(0.03f);
        EXPECT_FALSE(hint->alive());
    }
}

TEST(PursuerCatch, OnlyTheChasingPursuerScaresAndOnlyThePlayer) {
    struct Case {
        const char* name;
        bool walker;
        bool byPlayer;
        bool scares;
    };
    const Case cases[] = {{"pursuer touches the player", false, true, true},
                          {"pursuer touches a crate", false, false, false},
                          {"cutscene walker touches the player", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaseRoom w(c.walker);
        w.frame();
        w.pursuer->OnTriggerEnter(c.byPlayer ? *w.player : *w.crate);
        EXPECT_EQ(w.head->activeSelf(), c.scares);
        EXPECT_EQ(FirstPersonController::SpeedM, c.scares ? 0 : 1);
        EXPECT_EQ(HelpPlayerToSprint::DiedOnce, c.scares);
        // Past the 2 s delay of a catch, so a row that must not scare also shows that no reload
        // was queued.
        w.wait(2.1f);
        EXPECT_EQ(w.sceneName(), c.scares ? "Warehouse4" : "Level");
    }
}

TEST(Pursuer, WalksToWhereThePlayerIsEveryFrameOnceLoose) {
    ChaseRoom w;
    w.frame(3);
    EXPECT_TRUE(w.agent->destinations.empty());  // held until released
    w.pursuer->FollowPlayer = true;
    w.frame();
    w.playerObject->transform().setLocalPosition(Vec3(2, 0, 3));
    w.frame();
    w.playerObject->transform().setLocalPosition(Vec3(-1, 0, 5));
    w.frame();
    ASSERT_EQ(w.agent->destinations.size(), 3u);
    EXPECT_EQ(w.agent->destinations[0], Vec3(0, 0, 0));
    EXPECT_EQ(w.agent->destinations[1], Vec3(2, 0, 3));
    EXPECT_EQ(w.agent->destinations[2], Vec3(-1, 0, 5));
    // Its walk's events thump.
    EXPECT_TRUE(w.pursuer->CallStep("FootStep"));
    EXPECT_EQ(w.step->plays, 1);
}

// Nothing here sets FollowPlayer from outside: the walker's own timer has to do it.
TEST(Pursuer, ACutsceneWalkerSetsOffOneSecondAfterItsSceneOpens) {
    ChaseRoom w(true);
    w.frame();
    // With the first frame this makes 0.99 s, one frame short of the second.
    w.wait(0.98f);
    EXPECT_FALSE(w.pursuer->FollowPlayer);
    EXPECT_FALSE(w.body->GetBool("Walk"));
    // Twice the delay, so a timer that ignored the pause would have fired; the 0.03 s of game time
    // after it are enough.
    w.pausedFor(2);
    EXPECT_FALSE(w.pursuer->FollowPlayer);
    w.wait(0.03f);
    EXPECT_TRUE(w.pursuer->FollowPlayer);
    EXPECT_TRUE(w.body->GetBool("Walk"));
    EXPECT_FALSE(w.agent->destinations.empty());
}
