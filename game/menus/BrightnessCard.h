// The brightness card of a first start: a symbol on black that should be barely visible, and
// a slider to move until it is. Done keeps the choice in the preferences, and a stored choice
// skips the card at every later start. Open shows it again (the settings' Brightness button).
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class BrightnessCard : public pf::Behaviour {
  public:
    pf::GameObject* Card = nullptr;  // the card, over everything
    pf::Image* Symbol = nullptr;     // drawn as the final pass would show its grey
    pf::Slider* Level = nullptr;     // the brightness, Brightness::kMin..kMax
    float symbolGrey = 0.045f;       // as graded: near black, lost on a dark screen
    bool Shown = false;              // the card is up (a script can see it)

    void Start() override;
    void Update() override;

    void Open();
    void Done();

  private:
    void show(bool on);
};
