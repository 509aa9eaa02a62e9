// The cutscene between the valet warehouse and the chase: alarms, a door torn open, the
// pursuer coming through and the gate slammed behind. Its timeline calls the steps below by
// name; the splash comes on its own clock, and the last step loads the chase level.
#pragma once

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/particles.h"

class FlashingAlarm;

class AnimationManager : public pf::Behaviour {
  public:
    static constexpr float kSplashAt = 19.5f;

    pf::AudioSource* WarningSFX = nullptr;
    pf::AudioSource* GhrrrSFX = nullptr;
    FlashingAlarm* _FlashingAlarm = nullptr;
    pf::AudioSource* SquishSFX = nullptr;
    pf::AudioSource* MetalHitSFX = nullptr;
    pf::AudioSource* Smash2SFX = nullptr;
    pf::AudioSource* Walking2SFX = nullptr;
    pf::AudioSource* YESSFX = nullptr;
    pf::AudioSource* FadeUpSFX = nullptr;
    pf::AudioSource* AlarmSFX = nullptr;
    pf::AudioSource* Walking3SFX = nullptr;
    pf::AudioSource* FastDoorOpeningSFX = nullptr;
    pf::AudioSource* VERYFastDoorgSFX = nullptr;
    pf::Animator* DoorAnim = nullptr;    // "Open"
    pf::Animator* PellixAnim = nullptr;  // "PellixCome"
    pf::ParticleSystem* SplashP = nullptr;

    void Start() override;

    void Splash();
    void MetalHit();
    void Smashh2();
    void WalkingSFX();
    void MuteWalking();
    void YESSS();
    void FadeUp();
    void Alarm();
    void Walking();
    void Walking3Stop();
    void OpenDoor();
    void PellixComeThrugh();
    void CloseGate();
    void GRRR();
    void RobotWarn();
    void EndOfAnimation();
};
