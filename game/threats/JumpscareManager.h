// The crab of the first warehouse: stepping into its volume slows the look to half and holds
// the player while the crab leaps; 0.55 s later its face fills the view, and two seconds after
// that the warehouse starts again.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

class JumpscareManager : public pf::Behaviour {
  public:
    static constexpr float kLeap = 0.55f;  // from the step into the volume to the face
    static constexpr float kLookDuringLeap = 0.5f;

    pf::Animator* CameraShake = nullptr;  // "Shake"
    pf::GameObject* JumpScareUI = nullptr;
    pf::GameObject* CrabJump = nullptr;
    pf::GameObject* HollamHead = nullptr;

    void Start() override;
    void OnTriggerEnter(pf::Collider& other) override;

    void JumpScare();
    void RestartGame();
};
