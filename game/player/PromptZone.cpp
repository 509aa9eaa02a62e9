#include "game/player/PromptZone.h"

#include "game/player/InputHint.h"

using namespace pf;

const std::string& PromptZone::offeredAction() const {
    static const std::string none;
    return none;
}

void PromptZone::LateUpdate() {
    if (offeredPrompt()) report(offersPrompt());
}

// A zone switched off or taken away offers nothing more.
void PromptZone::OnDisable() {
    if (offeredPrompt()) report(false);
}

void PromptZone::report(bool offers) {
    GameObject* prompt = offeredPrompt();
    if (prompt != promptSeen_) {
        promptSeen_ = prompt;
        hint_ = prompt->GetComponent<InputHint>();
        // A prompt without words of its own still needs one place that hears every zone.
        if (!hint_) hint_ = prompt->AddComponent<InputHint>();
    }
    offering_ = offers;
    hint_->keep(this, offers, offeredAction());
}
