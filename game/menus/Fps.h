// The frame counter: one line of white text in the top-left corner, "<n> fps" from the
// smoothed real frame time, so a paused game still shows how fast it draws.
#pragma once

#include "platform/engine.h"

class Fps : public pf::Behaviour {
  public:
    float deltaTime = 0;  // smoothed real frame time, seconds

    void Update() override;
    void OnGUI() override;

    // " 60 fps" for a smoothed frame time of 1/60 s: a space, the rounded rate, " fps".
    static void Format(float smoothedSeconds, char (&out)[32]);
};
