// Keeps the player's torch at a fixed world offset from the view and lets its beam catch up
// with the view's turn, so the light trails a quick look.
#pragma once

#include "platform/engine.h"

class flashLight : public pf::Behaviour {
  public:
    pf::Vec3 vectorOffser{0};  // world offset from goFollow, taken at start
    pf::GameObject* goFollow = nullptr;
    float speed = 0;  // catch-up rate per second; speed x frame time >= 1 snaps

    void Start() override;
    void LateUpdate() override;
};
