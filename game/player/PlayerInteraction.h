// The description probe: names the usable thing (a door) under the screen centre on the
// prompt, and uses it on E.
#pragma once

#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/ui.h"

class PlayerInteraction : public pf::Behaviour {
  public:
    pf::Camera* mainCam = nullptr;
    float interactionDistance = 2;
    pf::GameObject* interactionUI = nullptr;  // the prompt panel
    pf::Text* interactionText = nullptr;      // the prompt line

    void Update() override;
};
