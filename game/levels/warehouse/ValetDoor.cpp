#include "game/levels/warehouse/ValetDoor.h"

#include "game/conversation/Panels.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void ValetDoor::Start() { panels::Show(E_UI, false); }

void ValetDoor::Update() {
    if (!IsInside || IsDone || !Input::GetKeyDown(Key::E)) return;
    if (DoorIsLocked) {
        // No sound and no prompt change: the locked valet door just does not give.
        Debug::Log("DoorIsLocked");
        return;
    }
    Interact();
    IsDone = true;
}

void ValetDoor::Interact() { SceneManager::LoadScene("Warehouse3"); }

void ValetDoor::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, true, IsInside, E_UI, promptAction);
}

// The player leaving re-arms the door.
void ValetDoor::OnTriggerExit(Collider& other) {
    if (panels::Leave(other, IsInside, E_UI)) IsDone = false;
}

PF_REGISTER(ValetDoor, [](ClassBuilder<ValetDoor>& c) {
    c.field(PF_MEMBER(ValetDoor::promptAction));
    c.field(PF_MEMBER(ValetDoor::E_UI));
    c.field(PF_MEMBER(ValetDoor::DoorIsLocked));
    c.field(PF_MEMBER(ValetDoor::IsDone));
    c.step(PF_MEMBER(ValetDoor::Interact));
});
