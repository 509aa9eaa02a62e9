// The subtitle panel as the player asked for it: its lines and speaker names drawn larger (three
// sizes) and its background as opaque as chosen. Applied at start and again whenever a choice
// changes (the settings can be opened from the pause menu mid-talk).
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class SubtitleStyle : public pf::Behaviour {
  public:
    pf::Image* Background = nullptr;  // the panel behind the lines
    std::vector<pf::Text*> Texts;     // the lines and the speakers' names

    void Awake() override;
    void LateUpdate() override;
    void Apply();

  private:
    std::vector<int> sizes_;  // each text's own size, as the scene gives it
    float alpha_ = 1;         // the background's own opacity
    int applied_ = -1;        // the revision of the choices last applied
};
