// Plain mouse look for a camera rig that is not the player (menu and cutscene views): no
// button needed, no freeze multiplier.
#pragma once

#include "platform/engine.h"

class CameraLookAround : public pf::Behaviour {
  public:
    float rotationX = 0;                     // pitch, degrees
    pf::GameObject* playerCamera = nullptr;  // the object that is pitched
    float lookSpeed = 2;

    void LateUpdate() override;
};
