// A door's presence zone: records whether the player is inside, shows the E prompt, and
// re-arms its door when anything leaves.
#pragma once

#include "game/conversation/PresenceZone.h"

class SmartDoor;

class Collider1 : public PresenceZone {
  public:
    SmartDoor* _SmartDoor = nullptr;

  protected:
    void rearm() override;
    bool answers() const override;
};
