// The exit door's presence zone: IsInside and the prompt, and leaving lets the door answer again.
#pragma once

#include "game/conversation/PresenceZone.h"

class checkIfEverythingIsDone;

class Collider2CheckIfAllDone : public PresenceZone {
  public:
    checkIfEverythingIsDone* _checkIfEverythingIsDone = nullptr;

  protected:
    void rearm() override;
    bool answers() const override;
};
