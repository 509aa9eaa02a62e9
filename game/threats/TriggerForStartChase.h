// The volume that lets the pursuer loose: the first time the player walks in, the pursuer
// appears and sets off, and the doors behind the player swap for the shut set.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

class enemy;

class TriggerForStartChase : public pf::Behaviour {
  public:
    pf::GameObject* EnemyOB = nullptr;
    enemy* _enemy = nullptr;
    pf::GameObject* OldDoors = nullptr;  // open while the pursuer waits
    pf::GameObject* NewDoors = nullptr;  // shut once it is loose
    pf::Animator* PelixAnim = nullptr;   // "Walk"

    // Latches: the player came in; the chase has started (once per scene).
    bool IsInside = false;
    bool SpamStoper = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
};
