// The walking crab's footsteps: each step of its walk thumps and jolts the player's camera.
#pragma once

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"

class StepFootHollamWalking : public pf::Behaviour {
  public:
    static constexpr float kJolt = 0.3f;  // how long one step shakes the camera

    pf::Animator* CamAnim = nullptr;  // "Shake2"
    pf::AudioSource* FootstepSound = nullptr;

    void _FootStepSound();
    void FalseAnimation();
};
