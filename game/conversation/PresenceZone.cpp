#include "game/conversation/PresenceZone.h"

#include "game/conversation/Panels.h"

using namespace pf;

void PresenceZone::Start() {
    if (hidePromptAtStart) panels::Show(E_UI, false);
}

void PresenceZone::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    IsInside = true;
    panels::Show(E_UI, true);
}

void PresenceZone::OnTriggerExit(Collider&) {
    IsInside = false;
    panels::Show(E_UI, false);
    rearm();
}
