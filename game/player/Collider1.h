// A door's presence zone: records whether the player is inside, shows the E prompt, and
// re-arms its door when anything leaves.
#pragma once

#include "platform/engine.h"

class SmartDoor;

class Collider1 : public pf::Behaviour {
  public:
    SmartDoor* _SmartDoor = nullptr;
    pf::GameObject* E_UI = nullptr;  // the prompt
    bool IsInside = false;

    void Start() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
};
