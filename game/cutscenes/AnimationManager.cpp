#include "game/cutscenes/AnimationManager.h"

#include "game/cutscenes/FlashingAlarm.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "platform/registry.h"

using namespace pf;

void AnimationManager::Start() {
    Invoke(&AnimationManager::Splash, kSplashAt);
    // The light stays calm until the timeline sounds the alarm.
    _FlashingAlarm->Alarm = false;
    // Whatever happened in an earlier run, the chase opens without the sprint hint.
    HelpPlayerToSprint::DiedOnce = false;
}

void AnimationManager::Splash() {
    SplashP->Play();
    SquishSFX->Play();
}

void AnimationManager::MetalHit() { MetalHitSFX->Play(); }
void AnimationManager::Smashh2() { Smash2SFX->Play(); }
void AnimationManager::WalkingSFX() { Walking2SFX->Play(); }
// The source is muted rather than stopped, and no step in this class unmutes it.
void AnimationManager::MuteWalking() { Walking2SFX->setMute(true); }
void AnimationManager::YESSS() { YESSFX->Play(); }
void AnimationManager::FadeUp() { FadeUpSFX->Play(); }

// Start clears the flag and this step raises it; no other step here touches it, so the light keeps
// flashing for the rest of the scene unless something else clears it.
void AnimationManager::Alarm() {
    AlarmSFX->Play();
    _FlashingAlarm->Alarm = true;
}

void AnimationManager::Walking() { Walking3SFX->Play(); }
// Pairs with Walking, which plays Walking3SFX; WalkingSFX uses Walking2SFX and is silenced by
// MuteWalking instead.
void AnimationManager::Walking3Stop() { Walking3SFX->Pause(); }

void AnimationManager::OpenDoor() {
    FastDoorOpeningSFX->Play();
    DoorAnim->SetBool("Open", true);
}

// Reuses the sound source of OpenDoor but drives PellixAnim, so the door's own state does not
// change.
void AnimationManager::PellixComeThrugh() {
    FastDoorOpeningSFX->Play();
    PellixAnim->SetBool("PellixCome", true);
}

// Clears the same Open flag that OpenDoor sets, so whichever of the two ran last decides the
// door's state.
void AnimationManager::CloseGate() {
    VERYFastDoorgSFX->Play();
    DoorAnim->SetBool("Open", false);
}

void AnimationManager::GRRR() { GhrrrSFX->Play(); }
void AnimationManager::RobotWarn() { WarningSFX->Play(); }
void AnimationManager::EndOfAnimation() { SceneManager::LoadScene("Warehouse4"); }

PF_REGISTER(AnimationManager, [](ClassBuilder<AnimationManager>& c) {
    using A = AnimationManager;
    c.field(PF_MEMBER(A::WarningSFX));
    c.field(PF_MEMBER(A::GhrrrSFX));
    c.field(PF_MEMBER(A::_FlashingAlarm));
    c.field(PF_MEMBER(A::SquishSFX));
    c.field(PF_MEMBER(A::MetalHitSFX));
    c.field(PF_MEMBER(A::Smash2SFX));
    c.field(PF_MEMBER(A::Walking2SFX));
    c.field(PF_MEMBER(A::YESSFX));
    c.field(PF_MEMBER(A::FadeUpSFX));
    c.field(PF_MEMBER(A::AlarmSFX));
    c.field(PF_MEMBER(A::Walking3SFX));
    c.field(PF_MEMBER(A::FastDoorOpeningSFX));
    c.field(PF_MEMBER(A::VERYFastDoorgSFX));
    c.field(PF_MEMBER(A::DoorAnim));
    c.field(PF_MEMBER(A::PellixAnim));
    c.field(PF_MEMBER(A::SplashP));
    c.step(PF_MEMBER(A::Splash));
    c.step(PF_MEMBER(A::MetalHit));
    c.step(PF_MEMBER(A::Smashh2));
    c.step(PF_MEMBER(A::WalkingSFX));
    c.step(PF_MEMBER(A::MuteWalking));
    c.step(PF_MEMBER(A::YESSS));
    c.step(PF_MEMBER(A::FadeUp));
    c.step(PF_MEMBER(A::Alarm));
    c.step(PF_MEMBER(A::Walking));
    c.step(PF_MEMBER(A::Walking3Stop));
    c.step(PF_MEMBER(A::OpenDoor));
    c.step(PF_MEMBER(A::PellixComeThrugh));
    c.step(PF_MEMBER(A::CloseGate));
    c.step(PF_MEMBER(A::GRRR));
    c.step(PF_MEMBER(A::RobotWarn));
    c.step(PF_MEMBER(A::EndOfAnimation));
});
