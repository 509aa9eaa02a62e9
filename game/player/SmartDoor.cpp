#include "game/player/SmartDoor.h"

#include "game/player/Collider1.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void SmartDoor::Update() {
    swing();
    bool inside = _Collider1 && _Collider1->IsInside;
    if (inside && !IsDone) {
        if (Input::GetKeyDown(Key::E) && !DoorIsLocked) {
            exitStairDoor();
        } else if (Input::GetKeyDown(Key::E) && DoorIsLocked) {
            Debug::Log("DoorIsLocked");
            LockedDoorSound->Play();
        }
    } else if (_Collider1 && !inside && isOpen && !IsDone) {
        // The player walked away from a door he did not open from the zone.
        ToggleDoor(player->position());
    }
}

void SmartDoor::exitStairDoor() {
    // Repeats the tests of Update because this is also registered as a step that can be called
    // directly.
    if (!_Collider1 || !_Collider1->IsInside || IsDone) return;
    if (DoorIsLocked) {
        LockedDoorSound->Play();
        return;
    }
    Debug::Log("exit door stair");
    ToggleDoor(player->position());
    IsDone = true;
    if (DoorHighlighter) DoorHighlighter->SetActive(false);
}

// Despite the name it toggles, so it opens a closed door.
void SmartDoor::closeDoor() { ToggleDoor(player->position()); }

PF_REGISTER(SmartDoor, [](ClassBuilder<SmartDoor>& c) {
    c.field(PF_MEMBER(SmartDoor::DoorHighlighter)).optional();
    HingedDoor::describeLocks(c);
    c.field(PF_MEMBER(SmartDoor::_Collider1)).optional();
    HingedDoor::describeSwing(c);
    c.step(PF_MEMBER(SmartDoor::exitStairDoor));
    c.step(PF_MEMBER(SmartDoor::closeDoor));
});
