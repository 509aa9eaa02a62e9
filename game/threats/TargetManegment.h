// The walking crab: when the player reaches the corridor, a creepy sound and the crab sets off
// down it. Once per scene.
#pragma once

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

class Trigger;

class TargetManegment : public pf::Behaviour {
  public:
    pf::AudioSource* creepySound = nullptr;
    pf::Animator* CrabAnim = nullptr;    // "Go"
    Trigger* CorridorTrigger = nullptr;  // empty: the crab never sets off

    bool spamStoper = false;  // latch: the crab has set off

    void Update() override;

    void CrabGo();
    void Destroy();  // for the crab's animation, at the end of its walk
};
