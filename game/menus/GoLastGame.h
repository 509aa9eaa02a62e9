// One step for the end screens: on to the last screen.
#pragma once

#include "platform/engine.h"

class GoLastGame : public pf::Behaviour {
  public:
    void GoLastGamee();  // a control or an animation event
};
