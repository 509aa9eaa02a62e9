/*
 * Tracks presence through panels::Arrive and panels::Leave, which update IsInside and the prompt.
 * On exit the flag is cleared before rearm runs, so an override sees IsInside false.
 */
#include "game/conversation/PresenceZone.h"

#include "game/conversation/Panels.h"

using namespace pf;

void PresenceZone::Start() {
    if (hidePromptAtStart) panels::Show(E_UI, false);
}

void PresenceZone::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, true, IsInside, E_UI, promptAction);
}

// Any collider leaving counts, not only the player.
void PresenceZone::OnTriggerExit(Collider& other) {
    panels::Leave(other, false, IsInside, E_UI);
    rearm();
}
