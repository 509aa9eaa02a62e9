// The intro card: closed to input for its first 2 s, then the skip prompt shows and Space (or
// a tap on the prompt) starts the restaurant.
#pragma once

#include "platform/engine.h"

class StartText_PressSPACEtoC : public pf::Behaviour {
  public:
    static constexpr float kClosedSeconds = 2;  // long enough to read the card's first line

    bool CanSkip = false;
    pf::GameObject* SkipUI = nullptr;  // the skip prompt

    void Start() override;
    void Update() override;

    void CanBeSkipd();
    void StartTheGame();  // Space, or the prompt's touch control

  private:
    bool SpamStoper = false;  // the prompt has been shown
};
