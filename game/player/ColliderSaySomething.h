// A second presence zone beside a door: shows its prompt and re-arms the door on exit. The
// door itself reads only its Collider1.
#pragma once

#include <string>

#include "platform/engine.h"

class SmartDoor;

class ColliderSaySomething : public pf::Behaviour {
  public:
    std::string Text01;  // content text; no step reads it
    SmartDoor* _SmartDoor = nullptr;
    pf::GameObject* E_UI = nullptr;
    bool IsInside = false;

    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;
};
