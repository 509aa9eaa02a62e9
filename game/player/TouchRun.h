// The on-screen run control of a touch screen: a finger held on it runs as the run key held
// does, so a phone player can outrun what the keyboard player outruns. It shows only while the
// on-screen stick does, and reads the primary pointer over its own rectangle (the finger on the
// stick is never the primary one, so stick and run work together).
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class FirstPersonController;

class TouchRun : public pf::Behaviour {
  public:
    FirstPersonController* _FirstPersonController = nullptr;
    pf::RectTransform* Area = nullptr;  // where a finger counts
    pf::GameObject* Face = nullptr;     // what the player sees of it

    void Update() override;
};
