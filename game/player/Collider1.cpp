#include "game/player/Collider1.h"

#include "game/player/SmartDoor.h"
#include "platform/physics.h"
#include "platform/registry.h"

using namespace pf;

void Collider1::Start() { E_UI->SetActive(false); }

void Collider1::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    IsInside = true;
    E_UI->SetActive(true);
}

// Any collider leaving counts, not only the player.
void Collider1::OnTriggerExit(Collider&) {
    IsInside = false;
    E_UI->SetActive(false);
    _SmartDoor->IsDone = false;
}

PF_REGISTER(Collider1, [](ClassBuilder<Collider1>& c) {
    c.field("_SmartDoor", &Collider1::_SmartDoor);
    c.field("E_UI", &Collider1::E_UI);
    c.field("IsInside", &Collider1::IsInside);
});
