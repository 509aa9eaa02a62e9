#include "game/conversation/PresenceZone.h"

#include "game/conversation/Panels.h"

using namespace pf;

void PresenceZone::Start() {
    if (hidePromptAtStart) panels::Show(E_UI, false);
}

void PresenceZone::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, true, IsInside, E_UI, promptAction);
}

// Only the player's leaving counts: the captive following him out must not make the door he
// stands at deaf.
void PresenceZone::OnTriggerExit(Collider& other) {
    if (panels::Leave(other, IsInside, E_UI)) rearm();
}
