// Every sequencer step as the timelines call it by name, and the steps the sequencers time for
// themselves: the chase cutscene's splash, the first ending's 13 s, the other ending's 1.3 s
// after its fade, and the growl of the second ending.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/cutscenes/AnimationManager.h"
#include "game/cutscenes/EndDeathAnimationManager.h"
#include "game/cutscenes/FlashingAlarm.h"
#include "game/cutscenes/SmashSoundWithAnimation.h"
#include "game/cutscenes/StartFadeOutScreenAndDestroy.h"
#include "game/cutscenes/VantleAnimationManager.h"
#include "game/cutscenes/VantleAnimationManager2.h"
#include "game/cutscenes/playDeathSound.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/postfx.h"
#include "tests/cutscenes/Cutscenes.h"

using namespace pf;

namespace {

// What a step did to the recorders, by their names: "Metal played", "Door.Open", ...
struct Recorded {
    // The maps are sorted by name, which fixes the order of the lists from happened() whatever the
    // order of creation. The recorders belong to the world; these are plain pointers to them.
    std::map<std::string, SoundRecorder*> sounds;
    std::map<std::string, FlagAnimator*> animators;
    std::map<std::string, GameObject*> objects;  // with their state at the start
    // The state that happened() compares with. Tests rewrite it once a sequencer has started, so
    // that only later changes are told.
    std::map<std::string, bool> wasActive;

    SoundRecorder* sound(Cutscene& w, const std::string& name) {
        return sounds[name] = w.sound(name);
    }
    FlagAnimator* animator(Cutscene& w, const std::string& name) {
        return animators[name] = w.animator(name);
    }
    GameObject* object(Cutscene& w, const std::string& name, bool active) {
        wasActive[name] = active;
        return objects[name] = w.shown(name, active);
    }
    // Lists sounds first, then animators, then objects, each group by name. An expected list has
    // to keep this order, not the order in which things happened.
    std::vector<std::string> happened() const {
        std::vector<std::string> out;
        for (auto& [name, s] : sounds) {
            // Only whether it played is told, so two plays read the same as one.
            if (s->plays) out.push_back(name + " played");
            if (s->pauses) out.push_back(name + " paused");
            if (s->stops) out.push_back(name + " stopped");
            if (s->muted) out.push_back(name + " muted");
            // A volume of 1 counts as untouched. Others are cut to whole numbers: 3 reads "volume
            // 3" but 0.5 reads "volume 0", so fades are checked on the recorder itself.
            if (s->vol != 1) out.push_back(name + " volume " + std::to_string(int(s->vol)));
        }
        // A flag that was set to false is told as "off", which keeps a step that closes the door
        // apart from one that leaves it alone.
        for (auto& [name, a] : animators)
            for (auto& [flag, on] : a->flags) out.push_back(name + "." + flag + (on ? "" : " off"));
        for (auto& [name, o] : objects) {
            // Asked first, so a destroyed object is told as destroyed and not as hidden.
            if (!o->alive())
                out.push_back(name + " destroyed");
            else if (o->activeSelf() != wasActive.at(name))
                out.push_back(name + (o->activeSelf() ? " shown" : " hidden"));
        }
        return out;
    }
};

using Happened = std::vector<std::string>;

// The chase sequencer with a recorder on each sound and animator, and a real alarm and particle
// system. The world is declared first and so destroyed last, after the recorder maps that point
// into it.
struct ChaseCutscene {
    Cutscene w;
    Recorded r;
    AnimationManager* seq = nullptr;
    FlashingAlarm* alarm = nullptr;
    ParticleSystem* splash = nullptr;
    // Everything is wired before the first frame, in which the sequencer starts; tests run that
    // frame themselves.
    ChaseCutscene() {
        GameObject* o = w.object("Director");
        alarm = w.add<FlashingAlarm>(o, "FlashingAlarm");
        alarm->PPV = w.add<PostProcessVolume>(o, "PostProcessVolume");
        alarm->Alarm = true;  // as a scene might store it: the cutscene calms it first
        seq = w.add<AnimationManager>(o, "AnimationManager");
        seq->_FlashingAlarm = alarm;
        seq->WarningSFX = r.sound(w, "Warning");
        seq->GhrrrSFX = r.sound(w, "Ghrrr");
        seq->SquishSFX = r.sound(w, "Squish");
        seq->MetalHitSFX = r.sound(w, "MetalHit");
        seq->Smash2SFX = r.sound(w, "Smash2");
        seq->Walking2SFX = r.sound(w, "Walking2");
        seq->YESSFX = r.sound(w, "Yes");
        seq->FadeUpSFX = r.sound(w, "FadeUp");
        seq->AlarmSFX = r.sound(w, "Alarm");
        seq->Walking3SFX = r.sound(w, "Walking3");
        seq->FastDoorOpeningSFX = r.sound(w, "FastDoor");
        seq->VERYFastDoorgSFX = r.sound(w, "VeryFastDoor");
        seq->DoorAnim = r.animator(w, "Door");
        seq->PellixAnim = r.animator(w, "Pellix");
        GameObject* s = w.object("Splash");
        splash = w.add<ParticleSystem>(s, "ParticleSystem");
        // Off, so the splash plays only when the sequencer starts it.
        splash->main().playOnAwake = false;
        seq->SplashP = splash;
    }
};

}  // namespace

TEST(ChaseCutscene, EachTimelineStepDoesItsOneThing) {
    struct Case {
        const char* step;
        Happened happened;
        bool alarmFlashing;
    };
    // Step and sound names don't always match: "WalkingSFX" plays Walking2 while "Walking" plays
    // Walking3. "OpenDoor" and "PellixComeThrugh" share one sound and differ only in the animator
    // they set.
    const Case cases[] = {
        {"MetalHit", {"MetalHit played"}, false},
        {"Smashh2", {"Smash2 played"}, false},
        {"WalkingSFX", {"Walking2 played"}, false},
        {"MuteWalking", {"Walking2 muted"}, false},
        {"YESSS", {"Yes played"}, false},
        {"FadeUp", {"FadeUp played"}, false},
        {"Alarm", {"Alarm played"}, true},
        {"Walking", {"Walking3 played"}, false},
        {"Walking3Stop", {"Walking3 paused"}, false},
        {"OpenDoor", {"FastDoor played", "Door.Open"}, false},
        {"PellixComeThrugh", {"FastDoor played", "Pellix.PellixCome"}, false},
        {"CloseGate", {"VeryFastDoor played", "Door.Open off"}, false},
        {"GRRR", {"Ghrrr played"}, false},
        {"RobotWarn", {"Warning played"}, false},
        {"Splash", {"Squish played"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // A new cutscene for each step, so the record holds the work of that step alone.
        ChaseCutscene s;
        s.w.frame();
        // The alarm was stored as on, so this shows that the start calmed it, and a flashing alarm
        // below comes from the step.
        EXPECT_FALSE(s.alarm->Alarm);
        // A step name that is not accepted stops the test here, before its empty record is
        // compared.
        ASSERT_TRUE(s.seq->CallStep(c.step));
        EXPECT_EQ(s.r.happened(), c.happened);
        EXPECT_EQ(s.alarm->Alarm, c.alarmFlashing);
        // Of these steps only "Splash" may start the particles.
        EXPECT_EQ(s.splash->isPlaying(), std::string(c.step) == "Splash");
        EXPECT_EQ(s.w.sceneName(), "Cutscene");
    }
    // The last step is tested apart because it leaves the scene; the frame after the call lets the
    // load take place.
    ChaseCutscene s;
    s.w.frame();
    s.seq->CallStep("EndOfAnimation");
    s.w.frame();
    EXPECT_EQ(s.w.sceneName(), "Warehouse4");
}

TEST(ChaseCutscene, TheSplashComesOnItsOwnAt19AndAHalfSecondsOfGameTime) {
    ChaseCutscene s;
    HelpPlayerToSprint::DiedOnce = true;  // caught in an earlier run
    s.w.frame();
    // DiedOnce is static and outlives a scene, so the cutscene has to clear it when it starts.
    EXPECT_FALSE(HelpPlayerToSprint::DiedOnce);
    s.w.wait(10);
    s.w.pausedFor(30);
    // With the opening frame this comes to about 19.49 s of game time, one frame short of the
    // splash. The 30 s of pause add nothing.
    s.w.wait(9.48f);
    EXPECT_FALSE(s.splash->isPlaying());
    // Nothing at all has sounded up to here, since no timeline calls the steps in this test.
    EXPECT_EQ(s.r.happened(), Happened{});
    s.w.wait(0.02f);
    EXPECT_TRUE(s.splash->isPlaying());
    EXPECT_EQ(s.r.happened(), Happened{"Squish played"});
}

TEST(FirstEnding, LastsThirteenSecondsOfGameTimeAndFadesTheMachineOnceThePursuerIsGone) {
    Cutscene w;
    Recorded r;
    auto* seq = w.add<playDeathSound>(w.object("Director"), "playDeathSound");
    seq->SqushSound = r.object(w, "SquishSound", false);
    seq->Pellix = r.object(w, "Pellix", true);
    seq->Alarm = r.sound(w, "Alarm");
    seq->MachinSound = r.sound(w, "Machine");
    w.frame();
    seq->CallStep("PlaySqoushSFX");
    // This step shows an object and plays no recorder, so the change of state is what gets
    // checked.
    EXPECT_EQ(r.happened(), Happened{"SquishSound shown"});
    w.wait(4);
    seq->CallStep("CanSlowDown");
    w.wait(0.5f);  // a volume point a second
    // Half a second at one point a second takes both volumes from 1 to 0.5.
    EXPECT_NEAR(seq->Alarm->volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(seq->MachinSound->volume(), 0.5f, 1e-4f);
    EXPECT_FALSE(seq->Pellix->activeSelf());
    w.pausedFor(20);
    // Unchanged after 20 s of pause, so the fade runs on game time as well.
    EXPECT_NEAR(seq->Alarm->volume(), 0.5f, 1e-4f);
    // The opening frame, 4 s, 0.5 s and this wait come to about 13 s, with the scene still in
    // place; the two frames after it carry it over.
    w.wait(8.49f);
    EXPECT_EQ(w.sceneName(), "Cutscene");
    w.wait(0.02f);
    EXPECT_EQ(w.sceneName(), "EndAnimationWarehouse 1");
}

TEST(SecondEnding, TheGrowlRisesToItsTopAndSinksToSilenceOnCue) {
    Cutscene w;
    Recorded r;
    auto* seq = w.add<EndDeathAnimationManager>(w.object("Director"), "EndDeathAnimationManager");
    seq->MaxVolume = 0.82f;  // speed stays at its 5 a second
    seq->GhrrSound = r.sound(w, "Growl");
    seq->HitSound = r.sound(w, "Hit");
    seq->SquishSound = r.sound(w, "Squish");
    seq->Squish2Sound = r.sound(w, "Squish2");
    seq->Squish3Sound = r.sound(w, "Squish3");
    seq->DarkUI = r.object(w, "Dark", true);
    // The cursor is set to the opposite state first, so the checks below show that the sequencer
    // locks and hides it.
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    w.frame();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_FALSE(seq->DarkUI->activeSelf());
    // Opens at half the top, 0.41, and has risen one step (0.05) in the first frame.
    EXPECT_NEAR(seq->GhrrSound->volume(), 0.46f, 1e-4f);
    w.wait(0.06f);
    // Six frames of 0.05 each add 0.30 to 0.46.
    EXPECT_NEAR(seq->GhrrSound->volume(), 0.76f, 1e-4f);
    w.wait(0.5f);  // settles one step past the top
    // From 0.76 the next step gives 0.81, still under the top of 0.82, so one more is taken to
    // 0.86 and there it stays.
    EXPECT_NEAR(seq->GhrrSound->volume(), 0.86f, 1e-4f);
    seq->CallStep("StopIt");
    w.wait(0.1f);
    // Ten frames of 0.05 take 0.5 off 0.86.
    EXPECT_NEAR(seq->GhrrSound->volume(), 0.36f, 1e-4f);
    w.wait(0.5f);  // never below silence
    // Compared exactly: steps of 0.05 from 0.36 would pass below zero, so the volume has to be
    // held at 0.
    EXPECT_EQ(seq->GhrrSound->volume(), 0.f);
    seq->CallStep("MoveIt");
    w.wait(0.1f);
    EXPECT_NEAR(seq->GhrrSound->volume(), 0.5f, 1e-4f);

    struct Case {
        const char* step;
        Happened adds;
    };
    // The cases run on one cutscene and their results add up. Their order is also the order in
    // which happened() lists them, sounds by name and then objects, so a new case has to be put in
    // its sorted place.
    const Case cases[] = {{"Hit", {"Hit played"}},
                          {"Squish", {"Squish played"}},
                          {"Squish2", {"Squish2 played"}},
                          {"Squish3", {"Squish3 played"}},
                          {"stopSqush3", {"Squish3 stopped"}},
                          {"DarkIt", {"Dark shown"}}};
    // The growl's changed volume would otherwise appear in each list below.
    r.sounds.erase("Growl");
    // The start has hidden Dark, so hidden becomes the state to compare with and "DarkIt" reads as
    // "Dark shown".
    r.wasActive["Dark"] = false;
    Happened so_far;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        seq->CallStep(c.step);
        for (const std::string& a : c.adds) so_far.push_back(a);
        Happened got = r.happened();
        EXPECT_EQ(got, so_far);
    }
}

TEST(SecondEnding, GoesOnToTheEndScreensOrFailsClearlyWithoutThem) {
    Cutscene w;
    auto* seq = w.add<EndDeathAnimationManager>(w.object("Director"), "EndDeathAnimationManager");
    seq->GhrrSound = w.sound("Growl");
    // One recorder serves four fields, since this test looks only at where the scene goes.
    seq->HitSound = seq->SquishSound = seq->Squish2Sound = seq->Squish3Sound = w.sound("Other");
    seq->DarkUI = w.object("Dark");
    w.frame();
    seq->CallStep("GoNext");
    w.frame();
    // Checks that the fatal error begins with these words; what follows them is left open.
    EXPECT_EQ(w.engine.fatalError().rfind("unknown scene \"EndUiAnimations\"", 0), 0u)
        << w.engine.fatalError();
}

TEST(OtherEnding, TheFirstHalfHandsOverOnePointThreeSecondsAfterItsFade) {
    Cutscene w;
    auto* seq = w.add<VantleAnimationManager>(w.object("Director"), "VantleAnimationManager");
    seq->FadeInGB = w.shown("Fade", false);
    // Three seconds pass before the cue, so a delay counted from the start of the scene would
    // already be over.
    w.wait(3);
    seq->CallStep("FadeIn");
    EXPECT_TRUE(seq->FadeInGB->activeSelf());
    w.wait(0.5f);
    w.pausedFor(10);
    // 0.5 s and 0.79 s make 1.29 s, just under the 1.3 s; the next two frames pass it. The 10 s of
    // pause between them don't count.
    w.wait(0.79f);
    EXPECT_EQ(w.sceneName(), "Cutscene");
    w.wait(0.02f);
    EXPECT_EQ(w.sceneName(), "AnimationChaseScene 1");
}

TEST(OtherEnding, TheSecondHalfShowsWhatItsTimelineAsksAndFinishes) {
    struct Case {
        const char* step;
        Happened happened;
    };
    // A step may do two things: "GoBRRRR" plays its sound and raises it to 3, and "Shoot" joins a
    // shot with its picture.
    const Case cases[] = {{"TurnUOn", {"You shown"}},
                          {"GoBRRRR", {"Brrrr played", "Brrrr volume 3"}},
                          {"nukeEnd", {"Nuke shown"}},
                          {"Shoot", {"GunShot played", "Shoot shown"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Cutscene w;
        Recorded r;
        auto* seq = w.add<VantleAnimationManager2>(w.object("Director"), "VantleAnimationManager2");
        seq->BRRRR = r.sound(w, "Brrrr");
        seq->GunShot = r.sound(w, "GunShot");
        // The three objects begin active, so that hiding them at the start shows up as a change.
        seq->YouUI = r.object(w, "You", true);
        seq->Nuke = r.object(w, "Nuke", true);
        seq->ShootUI = r.object(w, "Shoot", true);
        w.frame();
        EXPECT_EQ(r.happened(), (Happened{"Nuke hidden", "Shoot hidden", "You hidden"}));
        // Makes hidden the state to compare with, through a reference into the map, so from here
        // only what the step shows is listed.
        for (auto& [name, active] : r.wasActive) active = false;
        seq->CallStep(c.step);
        EXPECT_EQ(r.happened(), c.happened);
        if (std::string(c.step) == "TurnUOn") {
            seq->CallStep("TurnUOff");
            // Back to hidden is back to the compared state, so the list is empty again.
            EXPECT_EQ(r.happened(), Happened{});
        }
    }
}

TEST(SmallSequencers, ABangOnCueAndAFadeScreenThatRemovesItself) {
    Cutscene w;
    Recorded r;
    auto* bang = w.add<SmashSoundWithAnimation>(w.object("Crate"), "SmashSoundWithAnimation");
    bang->BangSound = r.sound(w, "Bang");
    GameObject* fade = r.object(w, "FadeOut", true);
    auto* fadeOut = w.add<StartFadeOutScreenAndDestroy>(fade, "StartFadeOutScreenAndDestroy");
    w.frame();
    bang->CallStep("Bang");
    fadeOut->CallStep("DestroObject");
    // The object is looked at one frame after the step that removes it, when the removal has been
    // carried out.
    w.frame();
    EXPECT_EQ(r.happened(), (Happened{"Bang played", "FadeOut destroyed"}));
}
