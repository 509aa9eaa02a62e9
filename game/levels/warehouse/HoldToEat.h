// The seat's on-screen eating control: a finger held on it is the E key held. Putting the
// finger down starts an eating hold, lifting it (or sliding it off) ends one, exactly as the key
// does; the seat itself counts the time. A plain button only knows taps, so this reads the
// primary pointer over its own rectangle. It stays on and shows its Face only while the player
// sits with the burger uneaten.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class SitDownTriggerLevel3;

class HoldToEat : public pf::Behaviour {
  public:
    SitDownTriggerLevel3* _SitDownTriggerLevel3 = nullptr;
    pf::RectTransform* Area = nullptr;  // where a finger counts
    pf::GameObject* Face = nullptr;     // what the player sees of it
    bool IsHeld = false;

    void Update() override;
};
