#include "game/conversation/SkipGate.h"

#include "game/conversation/Panels.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"

using namespace pf;

void SkipGate::YouCanSkip() {
    // Without this reset, a tap made during the delay would close the line the moment the gate
    // opened.
    skippit = false;
    youCanSkip = true;
}

void SkipGate::YouCanNotSkip() { youCanSkip = false; }

void SkipGate::skipit() { skippit = true; }

bool SkipGate::skipAccepted() const {
    return (Input::GetKeyDown(Key::Space) || skippit) && youCanSkip;
}

void SkipGate::armGate() { Invoke(kOpenStep, kGateDelay); }

void SkipGate::showGatedLine(GameObject* speakerPanel, Text* label, const std::string& text,
                             GameObject* subtitle, GameObject* prompt) {
    panels::Show(subtitle, true);
    panels::Show(speakerPanel, true);
    panels::Say(label, text);
    panels::Show(prompt, false);
    FirstPersonController::SpeedM = 0;
    armGate();
}

bool SkipGate::closeGatedLine(GameObject* subtitle) {
    if (!skipAccepted()) return false;
    youCanSkip = false;
    FirstPersonController::SpeedM = 1;
    panels::Show(subtitle, false);
    return true;
}
