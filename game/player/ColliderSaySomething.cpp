#include "game/player/ColliderSaySomething.h"

#include "game/player/SmartDoor.h"
#include "platform/physics.h"
#include "platform/registry.h"

using namespace pf;

void ColliderSaySomething::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    IsInside = true;
    E_UI->SetActive(true);
}

// Any collider leaving counts, not only the player.
void ColliderSaySomething::OnTriggerExit(Collider&) {
    IsInside = false;
    E_UI->SetActive(false);
    _SmartDoor->IsDone = false;
}

PF_REGISTER(ColliderSaySomething, [](ClassBuilder<ColliderSaySomething>& c) {
    c.field("Text01", &ColliderSaySomething::Text01);
    c.field("_SmartDoor", &ColliderSaySomething::_SmartDoor);
    c.field("E_UI", &ColliderSaySomething::E_UI);
    c.field("IsInside", &ColliderSaySomething::IsInside);
});
