// Room hiding in the restaurant: the kitchen and the dining side are switched off as wholes
// when the kitchen door is closed and the player is on the other side, 0.4 s after he is
// seen there; an open door shows both at once and calls off a hide still to come. The side
// the player stands in always shows.
#pragma once

#include "platform/engine.h"

class SmartDoor;
class Trigger;

class KitchenOptimization : public pf::Behaviour {
  public:
    static constexpr float kHideDelay = 0.4f;

    SmartDoor* Door = nullptr;
    Trigger* KitchenTrigger = nullptr;
    Trigger* OutSideTrigger = nullptr;
    pf::GameObject* KitchenObjects = nullptr;
    pf::GameObject* OutSideObjects = nullptr;
    bool SpamStoper1 = false;  // one side hidden; set by the hide step when it runs

    void Start() override;
    void Update() override;

    void HideKitchen();
    void HideOutside();
};
