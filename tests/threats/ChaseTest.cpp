// The chase volume that lets the pursuer loose once, the sprint hint across loads, the walking
// crab of the corridor with its thumping steps, the head that turns to the player, and the
// figure in the warehouse door.
#include <gtest/gtest.h>

#include "engine/navigation/AimConstraint.h"
#include "game/conversation/Trigger.h"
#include "game/cutscenes/AnimationManager.h"
#include "game/cutscenes/FlashingAlarm.h"
#include "game/levels/restaurant/PattyPickUp.h"
#include "game/player/SmartDoor.h"
#include "game/threats/DorvaneTriggerLook.h"
#include "game/threats/PellixJumpManager.h"
#include "game/threats/StepFootHollamWalking.h"
#include "game/threats/TargetManegment.h"
#include "game/threats/TriggerForStartChase.h"
#include "game/threats/enemy.h"
#include "platform/postfx.h"
#include "tests/threats/Threats.h"

using namespace pf;

namespace {

// A pursuer and the chase volume that holds it, wired by hand in place of a scene file. The doors
// and the pursuer are left as object() makes them, so the state checked after the first frame is
// the volume's doing.
struct ChaseStart : ThreatLevel {
    TriggerForStartChase* volume = nullptr;
    enemy* pursuer = nullptr;
    FlagAnimator* body = nullptr;
    GameObject *pellix = nullptr, *oldDoors = nullptr, *newDoors = nullptr;
    ChaseStart() {
        body = animator("PellixBody");
        pellix = object("Pellix");
        pursuer = add<enemy>(pellix, "enemy");
        pursuer->_PathAgent = add<DestinationRecorder>(pellix, "DestinationRecorder");
        pursuer->Player = &playerObject->transform();
        pursuer->PelixAnim = body;
        pursuer->FollowPlayer = true;  // as a scene might store it: the volume holds it back
        oldDoors = object("OldDoors");
        newDoors = object("NewDoors");
        volume = add<TriggerForStartChase>(object("ChaseVolume"), "TriggerForStartChase");
        volume->EnemyOB = pellix;
        volume->_enemy = pursuer;
        volume->OldDoors = oldDoors;
        volume->NewDoors = newDoors;
        // The volume and the pursuer share one animator, so the test reads Walk from body
        // whichever of them sets it.
        volume->PelixAnim = body;
    }
};

}  // namespace

// The trigger methods are called directly, so no physics is needed; the frame after each call
// gives the scripts a turn before the checks.
TEST(ChaseStart, HoldsThePursuerThenReleasesItOnceAndShutsTheDoorsBehind) {
    ChaseStart w;
    // This frame is where the volume takes hold: FollowPlayer goes in true from the fixture and
    // must come out false, with the pursuer hidden.
    w.frame();
    EXPECT_FALSE(w.pellix->activeSelf());
    EXPECT_FALSE(w.pursuer->FollowPlayer);
    EXPECT_TRUE(w.oldDoors->activeSelf());
    EXPECT_FALSE(w.newDoors->activeSelf());

    // The crate stands for a collider that is not the player. Its entry must neither release the
    // pursuer nor use up the one release, which the player's entry below still gets.
    w.volume->OnTriggerEnter(*w.crate);
    w.frame();
    EXPECT_FALSE(w.pellix->activeSelf());

    w.volume->OnTriggerEnter(*w.player);
    w.frame();
    EXPECT_TRUE(w.pellix->activeSelf());
    EXPECT_TRUE(w.pursuer->FollowPlayer);
    EXPECT_FALSE(w.oldDoors->activeSelf());
    EXPECT_TRUE(w.newDoors->activeSelf());
    EXPECT_TRUE(w.body->GetBool("Walk"));

    // A second entry releases nothing more: what changed since stays changed.
    w.pursuer->FollowPlayer = false;
    // The effects of the release are undone by hand, so a second release would show as a value
    // turned back on. Three frames leave time for one that comes a little late.
    w.body->SetBool("Walk", false);
    w.newDoors->SetActive(false);
    w.volume->OnTriggerEnter(*w.player);
    w.frame(3);
    EXPECT_FALSE(w.pursuer->FollowPlayer);
    EXPECT_FALSE(w.body->GetBool("Walk"));
    EXPECT_FALSE(w.newDoors->activeSelf());
}

namespace {

// The cutscene before the chase, as far as the hint cares: its sequencer with an alarm.
void playTheCutscene(ThreatLevel& w) {
    // The alarm gets its volume and the sequencer gets its alarm before the frame below, the first
    // one in which these components can run.
    GameObject* o = w.object("Cutscene");
    auto* alarm = w.add<FlashingAlarm>(o, "FlashingAlarm");
    alarm->PPV = w.add<PostProcessVolume>(o, "PostProcessVolume");
    auto* seq = w.add<AnimationManager>(o, "AnimationManager");
    seq->_FlashingAlarm = alarm;
    // Running this frame is what clears DiedOnce: the second case of the test goes in with true
    // and must end with false, while the third skips the cutscene and keeps true.
    w.frame();
}

}  // namespace

TEST(SprintHint, ShowsOnlyOnReloadsAfterACatchAcrossLoads) {
    struct Case {
        const char* name;
        bool caughtBefore;     // an earlier run of the chase ended in a catch
        bool throughCutscene;  // then the cutscene before the chase played
        bool shown;
    };
    // The first two rows differ in the flag alone and must end alike, which shows that the
    // cutscene wipes an old catch. The last two differ in the cutscene alone and must end
    // differently.
    const Case cases[] = {
        {"first arrival, never caught", false, true, false},
        {"caught in an earlier playthrough, then the cutscene", true, true, false},
        {"reloaded after a catch", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreatLevel w;
        // DiedOnce is a static, so it outlives the scene change below; that is how a catch in one
        // load can be known in the next.
        HelpPlayerToSprint::DiedOnce = c.caughtBefore;
        if (c.throughCutscene) playTheCutscene(w);
        w.frame();
        // The chase level opens.
        w.engine.loadSceneNow("Warehouse4");
        // The hint settles whether it shows once the new scene runs, so a frame has to pass before
        // activeSelf means anything.
        w.frame();
        GameObject* hint = w.engine.scene().findByPath("SprintHint");
        // Fatal, since the next line dereferences the hint; a missing one ends the whole test,
        // later cases included.
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->activeSelf(), c.shown);
        // In the reload case the flag is still true here: showing the hint does not use it up, so
        // a further reload would find it set.
        EXPECT_EQ(HelpPlayerToSprint::DiedOnce, c.shown);
    }
}

namespace {

// The crab and its footsteps are two scripts on one object, while the camera, the sounds and the
// corridor trigger have objects of their own. Destroying the crab's object therefore takes the
// footsteps with it but leaves the recorders to be read.
struct Corridor : ThreatLevel {
    TargetManegment* crab = nullptr;
    Trigger* corridor = nullptr;
    SoundRecorder *creepy = nullptr, *thump = nullptr;
    FlagAnimator *crabAnim = nullptr, *camera = nullptr;
    StepFootHollamWalking* steps = nullptr;
    Corridor() {
        creepy = sound("Creepy");
        crabAnim = animator("CrabBody");
        corridor = add<Trigger>(object("Corridor"), "Trigger");
        GameObject* c = object("WalkingCrab");
        crab = add<TargetManegment>(c, "TargetManegment");
        crab->creepySound = creepy;
        crab->CrabAnim = crabAnim;
        crab->CorridorTrigger = corridor;
        camera = animator("PlayerCamera");
        thump = sound("Thump");
        steps = add<StepFootHollamWalking>(c, "StepFootHollamWalking");
        steps->CamAnim = camera;
        steps->FootstepSound = thump;
    }
};

}  // namespace

// The three rows cover both conditions for setting off: a trigger has to be assigned, and the
// player has to be inside it.
TEST(WalkingCrab, SetsOffOnceWhenThePlayerReachesTheCorridor) {
    struct Case {
        const char* name;
        bool withCorridor;
        bool playerInside;
        bool goes;
    };
    const Case cases[] = {{"player in the corridor", true, true, true},
                          {"player elsewhere", true, false, false},
                          {"no corridor in the scene", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Corridor w;
        // Cleared before the first frame, so the crab meets the missing reference from its start.
        // The test still sets IsInside on the trigger, which the crab can no longer reach.
        if (!c.withCorridor) w.crab->CorridorTrigger = nullptr;
        w.frame();
        w.corridor->IsInside = c.playerInside;
        // IsInside stays true for all five frames, so a crab that set off anew in each would give
        // five plays and five log lines instead of one.
        w.frame(5);
        EXPECT_EQ(w.creepy->plays, c.goes ? 1 : 0);
        EXPECT_EQ(w.crabAnim->GetBool("Go"), c.goes);
        EXPECT_EQ(w.count("Isinside"), c.goes ? 1 : 0);
    }
}

TEST(WalkingCrab, EachStepJoltsTheCameraForAThirdOfASecondAndTheWalkEndsItself) {
    Corridor w;
    w.frame();
    // CallStep finds the method by its name in a string, so renaming the method compiles and then
    // fails here.
    EXPECT_TRUE(w.steps->CallStep("_FootStepSound"));
    EXPECT_TRUE(w.camera->GetBool("Shake2"));
    EXPECT_EQ(w.thump->plays, 1);
    // The two waits bracket the end of the jolt: Shake2 is still on after 0.29 s and off after
    // 0.31 s.
    w.wait(0.29f);
    EXPECT_TRUE(w.camera->GetBool("Shake2"));
    w.wait(0.02f);
    EXPECT_FALSE(w.camera->GetBool("Shake2"));

    // The walk's last event, called by hand. The frame after it comes before the check that the
    // object is gone.
    EXPECT_TRUE(w.crab->CallStep("Destroy"));
    w.frame();
    EXPECT_EQ(w.count("sfgdsdfhgdfxg"), 1);
    EXPECT_FALSE(w.crab->gameObject().alive());
}

// Follows one weight up, over its top, down and below zero. The numbers rest on frames of 0.01 s:
// speedLooking 2 times 0.01 is 0.02 a frame.
TEST(HeadTurn, TurnsAsThePlayerComesAndHoldsBrieflyAfterHeLeaves) {
    ThreatLevel w;
    auto* aim = w.add<AimConstraint>(w.object("Head"), "AimConstraint");
    aim->setSource(&w.playerObject->transform());
    auto* look = w.add<DorvaneTriggerLook>(w.object("LookVolume"), "DorvaneTriggerLook");
    look->IkTargeter = aim;
    look->speedLooking = 2;  // 0.02 a frame
    w.frame();
    look->OnTriggerEnter(*w.crate);
    EXPECT_FALSE(look->IsClose);
    look->OnTriggerEnter(*w.player);
    EXPECT_TRUE(look->IsClose);
    // 25 frames of 0.02 make 0.5; the constraint is one frame behind, at 24 times 0.02, or 0.48.
    // The tolerance takes up the rounding of repeated float additions.
    w.wait(0.25f);
    EXPECT_NEAR(look->Weight, 0.5f, 1e-4f);
    EXPECT_NEAR(aim->weight(), 0.48f, 1e-4f);  // handed last frame's weight
    // Another 50 frames would bring the weight to 1.5 if nothing held it; 55 steps from zero
    // already reach 1.1. Rounding decides whether one more step is taken, hence the range below.
    w.wait(0.5f);
    // Stops at 1.1, or one step past it.
    EXPECT_GE(look->Weight, 1.1f - 1e-4f);
    EXPECT_LE(look->Weight, 1.12f + 1e-4f);
    look->OnTriggerExit(*w.player);
    EXPECT_FALSE(look->IsClose);
    // The climb past 1 is what makes the head hold: four frames down from 1.1 leave 1.02, still
    // full aim.
    w.wait(0.04f);
    EXPECT_GE(aim->weight(), 1.f);  // full aim a moment after he left
    // With the four frames before, that is 64 steps or 1.28, more than the highest start of 1.12,
    // so the weight must have reached zero and stopped within one step below it.
    w.wait(0.6f);
    EXPECT_LE(look->Weight, 0.f);
    EXPECT_GE(look->Weight, -0.02f - 1e-4f);
    // A look volume without a head only moves its weight.
    look->IkTargeter = nullptr;
    // Starts again from exactly zero, because the descent may have ended at -0.02; ten frames then
    // give the 0.2 expected below.
    look->Weight = 0;
    look->OnTriggerEnter(*w.player);
    float before = aim->weight();
    w.wait(0.1f);
    EXPECT_NEAR(look->Weight, 0.2f, 1e-4f);
    EXPECT_EQ(aim->weight(), before);
}

// The figure needs both flags at once. Two rows give it one flag each, and the end of the loop
// adds the other to show that it was still waiting.
TEST(FlashFigure, ShowsForAThirdOfASecondOnlyWhenTheDoorOpensOnThePattyOnce) {
    struct Case {
        const char* name;
        bool doorOpen, hasPatty, shows;
    };
    const Case cases[] = {{"door opened carrying the patty", true, true, true},
                          {"door opened empty-handed", true, false, false},
                          {"patty carried, door shut", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreatLevel w;
        // The door and the patty only carry their flags here.
        auto* door = w.add<SmartDoor>(w.object("WarehouseDoor"), "SmartDoor");
        auto* patty = w.add<PattyPickUp>(w.object("Patty"), "PattyPickUp");
        // Both scripts are switched off before the first frame, so their own updates do not touch
        // the flags the test sets.
        door->setEnabled(false);
        patty->setEnabled(false);
        GameObject* figure = w.object("Pellix");
        auto* flash = w.add<PellixJumpManager>(w.object("Flash"), "PellixJumpManager");
        flash->Pellix = figure;
        flash->WarehouseDoor = door;
        flash->_PattyPickUp = patty;
        w.frame();
        EXPECT_FALSE(figure->activeSelf());
        door->isOpen = c.doorOpen;
        patty->HasPatty = c.hasPatty;
        w.frame();
        EXPECT_EQ(figure->activeSelf(), c.shows);
        // Brackets the figure's time: still there 0.28 s after the frame that showed it, gone at
        // 0.31 s. A figure not yet shown is hidden but alive, so the first check holds in all
        // rows.
        w.wait(0.28f);
        EXPECT_TRUE(figure->alive());
        w.wait(0.03f);
        EXPECT_EQ(figure->alive(), !c.shows);
        // Both at once later on: the figure has had its moment, or comes now.
        door->isOpen = patty->HasPatty = true;
        w.frame();
        // alive is asked first, so a destroyed figure is not asked for activeSelf. In the first
        // row it is gone for good; in the other two it now appears.
        EXPECT_EQ(figure->alive() && figure->activeSelf(), !c.shows);
    }
}
