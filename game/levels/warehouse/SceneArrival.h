// Writes one line to the log when its scene starts, so a playthrough can tell that the player
// arrived in a room whose own story has not begun yet.
#pragma once

#include <string>

#include "platform/engine.h"

class SceneArrival : public pf::Behaviour {
  public:
    std::string line;

    void Start() override;
};
