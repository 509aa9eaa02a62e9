// Fires a bubble burst when its scene starts (if asked to) and can put the bubbles away again
// from an animation event or a control.
#pragma once

#include "game/cutscenes/BubbleParticles.h"
#include "platform/engine.h"

class BubbleManager : public pf::Behaviour {
  public:
    bool DoBubbleOnAwake = false;
    BubbleParticles* _BubbleParticles = nullptr;
    pf::GameObject* _BubbleParticleObject = nullptr;  // carries the bubbles

    void Start() override;

    void TurnoffBubble();
};
