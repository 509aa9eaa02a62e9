// A second presence zone beside a door: shows its prompt and re-arms the door on exit. The
// door itself reads only its Collider1.
#pragma once

#include <string>

#include "game/conversation/PresenceZone.h"

class SmartDoor;

class ColliderSaySomething : public PresenceZone {
  public:
    std::string Text01;  // content text; no step reads it
    SmartDoor* _SmartDoor = nullptr;

    ColliderSaySomething() { hidePromptAtStart = false; }  // its prompt starts as the scene has it

  protected:
    void rearm() override;
};
