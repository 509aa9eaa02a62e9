// The volume in front of the warehouse door that stays shut: it shows the prompt, tells the
// door whether the player stands there, and lets the door answer again once he has left.
#pragma once

#include "game/conversation/PresenceZone.h"

class exitingTheWearhouse;

class collider3ExitingDoor : public PresenceZone {
  public:
    exitingTheWearhouse* _SmartDoor = nullptr;

  protected:
    void rearm() override;
    bool answers() const override;
};
