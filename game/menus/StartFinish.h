// One step for the end screens and the pause menu: back to the main menu.
#pragma once

#include "platform/engine.h"

class StartFinish : public pf::Behaviour {
  public:
    void Play();  // a control or an animation event
};
