// Holding the continue control (Space, a finger or the mouse button, the controller's A) for
// a second skips the cutscene: a small ring fills while it is held, and the scene then runs
// on unseen to where it would have gone, the same load, flags and sounds as if watched. As the
// cutscene starts, the ring's words say how to skip it for a few seconds, then fade, so a
// first-time player learns it exists before pressing anything.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class HoldToSkip : public pf::Behaviour {
  public:
    float holdSeconds = 1;            // long enough that a tap meant for something else never skips
    float maxSeconds = 60;            // a cutscene that never moves on is run this far, no further
    float lingerSeconds = 1.5f;       // the ring's words stay up this long after a short press
    float hintSeconds = 4;            // the words show this long as the cutscene starts...
    float fadeSeconds = 1;            // ...the last of it fading out
    pf::Image* Ring = nullptr;        // fills with the hold
    pf::GameObject* Shown = nullptr;  // the ring and its words, up while held
    pf::CanvasGroup* Fade = nullptr;  // fades them as the starting hint runs out
    pf::GameObject* WhileActive = nullptr;  // optional: skips only while this is shown
    bool Skipped = false;                   // the skip was asked for

    void Start() override;
    void Update() override;

    float held() const { return held_; }

  private:
    bool controlHeld() const;
    void show(float fill);

    float held_ = 0;
    float linger_ = 0;
    float hint_ = 0;  // game seconds the starting hint has left
    // A hold that began before the cutscene did (the press that started it, a hold carried
    // over from the scene before) must be let go first.
    bool mustRelease_ = false;
    bool wasArmed_ = false;
};
