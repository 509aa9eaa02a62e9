// The skip gate of every spoken line: a shown line can be passed on with Space or the on-screen
// skip only once it has been up for 0.4 s of game time, so a mashed or held Space never skips
// a line the player has not seen. A paused game (time scale 0) holds a closed gate shut.
//
// It is the base of ConversationBeat and of the scripts that say a single gated line (the stove,
// the bread table, the eating seat):
//
//   showGatedLine(PlayerTextGB, PlayerText, Text02, Subtitle, E);   // says it, freezes the player
//   ...each frame...
//   if (closeGatedLine(Subtitle)) { IsDone = true; IsInside = false; }  // released; own effects
//
// Register the gate with the script's own fields: SkipGate::describeGate(c) adds the public steps
// YouCanSkip, YouCanNotSkip and skipit (pass another name, or nullptr, for the on-screen step).
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/ui.h"

class SkipGate : public PromptZone {
  public:
    // Long enough that one press cannot pass two lines, short enough not to drag.
    static constexpr float kGateDelay = 0.4f;

    bool youCanSkip = false;  // the player may pass the line on
    bool skippit = false;     // an on-screen skip request, honoured only while the gate is open

    void YouCanSkip();     // opens the gate, dropping any request made while it was shut
    void YouCanNotSkip();  // shuts it (for a scene control or an animation event)
    void skipit();         // the on-screen skip control

    // The gate's own step, registered in each owner's table and scheduled by armGate.
    static constexpr const char* kOpenStep = "YouCanSkip";

    template <class T>
    static void describeGate(pf::ClassBuilder<T>& c, const char* skipStep = "skipit") {
        c.step(kOpenStep, static_cast<void (T::*)()>(&SkipGate::YouCanSkip));
        c.step(PF_MEMBER(SkipGate::YouCanNotSkip));
        if (skipStep) c.step(skipStep, static_cast<void (T::*)()>(&SkipGate::skipit));
    }

  protected:
    // Space went down this frame or a skip was requested, and the gate is open.
    bool skipAccepted() const;
    // YouCanSkip after the gate delay.
    void armGate();

    // Shows one line in `speakerPanel` (the other panels are the caller's), hides `prompt`
    // (may be null), freezes the player and arms the gate.
    void showGatedLine(pf::GameObject* speakerPanel, pf::Text* label, const std::string& text,
                       pf::GameObject* subtitle, pf::GameObject* prompt);
    // When the skip is accepted: shuts the gate, releases the player, hides the subtitle and
    // returns true so the caller adds its own closing effects.
    bool closeGatedLine(pf::GameObject* subtitle);
};
