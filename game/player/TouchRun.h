// The on-screen run control of a touch screen: a tap turns running on (as the run key held
// does) and the next tap turns it off, so a phone player can outrun what the keyboard player
// outruns and still has a finger free to look. It shows only while the on-screen stick does;
// when the stick goes (a talk, a cutscene, a new scene) running stops. It reads the primary
// pointer going down over its own rectangle (the finger on the stick is never the primary one).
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
