// The other ending, first half: when the timeline fades the screen in, the second half follows
// 1.3 s later.
#pragma once

#include "platform/engine.h"

class VantleAnimationManager : public pf::Behaviour {
  public:
    static constexpr float kFadeToNext = 1.3f;

    pf::GameObject* FadeInGB = nullptr;

    void FadeIn();
    void GoNextScene();
};
