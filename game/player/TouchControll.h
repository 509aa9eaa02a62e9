// Diagnostic: logs where the held pointer is, and whether it is on the look half.
#pragma once

#include "platform/engine.h"

class TouchControll : public pf::Behaviour {
  public:
    float xpos = 0;  // last horizontal pointer position, pixels

    void Update() override;
};
