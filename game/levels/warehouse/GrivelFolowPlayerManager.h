// The freed captive walking after the player on the nav mesh, his walk played while he is
// further off than the agent's stopping distance.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/navigation.h"

class GrivelFolowPlayerManager : public pf::Behaviour {
  public:
    pf::Transform* Player = nullptr;
    pf::NavMeshAgent* Grivel = nullptr;
    pf::Animator* GrivelAnim = nullptr;        // flag "walk"
    pf::GameObject* GrivelAnimated = nullptr;  // the freed captive at the cell, put away

    void Start() override;
    void Update() override;
};
