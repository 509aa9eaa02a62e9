// The pursuer of the chase level. Once released it walks to the player over the nav mesh every
// frame; touching the player is the catch: the scare, and the level again two seconds later.
// Marked IsEndAnimation it is a harmless walker of an ending cutscene that sets off by itself.
#pragma once

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"

class enemy : public pf::Behaviour {
  public:
    static constexpr float kWalkerSetsOff = 1.f;  // a cutscene walker's wait after its scene opens

    bool IsEndAnimation = false;
    pf::NavMeshAgent* _PathAgent = nullptr;
    pf::Transform* Player = nullptr;  // what it walks to
    bool FollowPlayer = false;
    pf::AudioSource* FootstepSound = nullptr;
    pf::Animator* PelixAnim = nullptr;  // "Walk"
    // The scare's parts; a cutscene walker scares nobody and may leave them empty.
    pf::Animator* CamShakeAnim = nullptr;  // "Shake"
    pf::GameObject* FlashUI = nullptr;
    pf::GameObject* PellixHead = nullptr;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;

    void FootStep();
    void Come();
    void Jumpscare();
    void ResestartGame();
};
