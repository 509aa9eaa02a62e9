// Turns a character's head toward the player while the player stands close. The weight climbs
// to 1.1, past full aim, so the head holds on the player a moment after he steps away.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

class DorvaneTriggerLook : public pf::Behaviour {
  public:
    static constexpr float kTop = 1.1f;

    pf::AimConstraint* IkTargeter = nullptr;  // empty: only the weight moves
    float Weight = 0;                         // 0 = looking ahead
    bool IsClose = false;
    float speedLooking = 1;  // weight per second

    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
};
