// The way out of the chase level: reaching it plays the first ending.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

class EndTrigger : public pf::Behaviour {
  public:
    void OnTriggerEnter(pf::Collider& other) override;
};
