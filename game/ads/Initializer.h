// Starts the advertising SDK with its own key, and nothing else.
#pragma once

#include <string>

#include "platform/engine.h"

class Initializer : public pf::Behaviour {
  public:
    std::string sdkKey;  // a config file or the environment may replace it

    void Awake() override;
};
