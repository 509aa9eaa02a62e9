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
void AnimationManager::MuteWalking() { Walking2SFX->setMute(true); }
void AnimationManager::YESSS() { YESSFX->Play(); }
void AnimationManager::FadeUp() { FadeUpSFX->Play(); }

void AnimationManager::Alarm() {
    AlarmSFX->Play();
    _FlashingAlarm->Alarm = true;
}

void AnimationManager::Walking() { Walking3SFX->Play(); }
void AnimationManager::Walking3Stop() { Walking3SFX->Pause(); }

void AnimationManager::OpenDoor() {
    FastDoorOpeningSFX->Play();
    DoorAnim->SetBool("Open", true);
}

void AnimationManager::PellixComeThrugh() {
    FastDoorOpeningSFX->Play();
    PellixAnim->SetBool("PellixCome", true);
}

void AnimationManager::CloseGate() {
    VERYFastDoorgSFX->Play();
    DoorAnim->SetBool("Open", false);
}

void AnimationManager::GRRR() { GhrrrSFX->Play(); }
void AnimationManager::RobotWarn() { WarningSFX->Play(); }
void AnimationManager::EndOfAnimation() { SceneManager::LoadScene("Warehouse4"); }

PF_REGISTER(AnimationManager, [](ClassBuilder<AnimationManager>& c) {
    using A = AnimationManager;
    c.field("WarningSFX", &A::WarningSFX);
    c.field("GhrrrSFX", &A::GhrrrSFX);
    c.field("_FlashingAlarm", &A::_FlashingAlarm);
    c.field("SquishSFX", &A::SquishSFX);
    c.field("MetalHitSFX", &A::MetalHitSFX);
    c.field("Smash2SFX", &A::Smash2SFX);
    c.field("Walking2SFX", &A::Walking2SFX);
    c.field("YESSFX", &A::YESSFX);
    c.field("FadeUpSFX", &A::FadeUpSFX);
    c.field("AlarmSFX", &A::AlarmSFX);
    c.field("Walking3SFX", &A::Walking3SFX);
    c.field("FastDoorOpeningSFX", &A::FastDoorOpeningSFX);
    c.field("VERYFastDoorgSFX", &A::VERYFastDoorgSFX);
    c.field("DoorAnim", &A::DoorAnim);
    c.field("PellixAnim", &A::PellixAnim);
    c.field("SplashP", &A::SplashP);
    c.step("Splash", &A::Splash);
    c.step("MetalHit", &A::MetalHit);
    c.step("Smashh2", &A::Smashh2);
    c.step("WalkingSFX", &A::WalkingSFX);
    c.step("MuteWalking", &A::MuteWalking);
    c.step("YESSS", &A::YESSS);
    c.step("FadeUp", &A::FadeUp);
    c.step("Alarm", &A::Alarm);
    c.step("Walking", &A::Walking);
    c.step("Walking3Stop", &A::Walking3Stop);
    c.step("OpenDoor", &A::OpenDoor);
    c.step("PellixComeThrugh", &A::PellixComeThrugh);
    c.step("CloseGate", &A::CloseGate);
    c.step("GRRR", &A::GRRR);
    c.step("RobotWarn", &A::RobotWarn);
    c.step("EndOfAnimation", &A::EndOfAnimation);
});
