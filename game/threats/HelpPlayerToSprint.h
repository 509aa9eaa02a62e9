// The sprint hint of the chase level: after the pursuer has caught the player once, every
// reload of the level shows it for three seconds. The arrival from the cutscene shows nothing.
#pragma once

#include "platform/engine.h"

class HelpPlayerToSprint : public pf::Behaviour {
  public:
    static constexpr float kShownFor = 3.f;

    // Set by the pursuer's scare, cleared by the cutscene before the chase; outlives loads.
    static inline bool DiedOnce = false;

    pf::GameObject* HelpUI = nullptr;

    void Start() override;

    void destroyUI();
};
