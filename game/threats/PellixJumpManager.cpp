#include "game/threats/PellixJumpManager.h"

#include "game/levels/restaurant/PattyPickUp.h"
#include "game/player/SmartDoor.h"
#include "platform/registry.h"

using namespace pf;

void PellixJumpManager::Start() { Pellix->SetActive(false); }

void PellixJumpManager::Update() {
    // Once the figure is gone there is nothing left to do.
    if (shown_ || !Pellix->alive()) return;
    if (WarehouseDoor->isOpen && _PattyPickUp->HasPatty) {
        Pellix->SetActive(true);
        Invoke(&PellixJumpManager::Destroy, kShownFor);
        shown_ = true;
    }
}

// Without pf:: the name would find this method instead.
void PellixJumpManager::Destroy() { pf::Destroy(Pellix); }

PF_REGISTER(PellixJumpManager, [](ClassBuilder<PellixJumpManager>& c) {
    c.field(PF_MEMBER(PellixJumpManager::Pellix));
    c.field(PF_MEMBER(PellixJumpManager::WarehouseDoor));
    c.field(PF_MEMBER(PellixJumpManager::_PattyPickUp));
    c.step(PF_MEMBER(PellixJumpManager::Destroy));
});
