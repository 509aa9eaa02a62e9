#include "game/player/SmartDoor.h"

#include "game/player/Collider1.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void SmartDoor::Start() { defaultYRotation = transform().eulerAngles().y; }

void SmartDoor::Update() {
    // Eases toward the target and never quite stops.
    Quat target = EulerToQuat({0, defaultYRotation + targetYRotation, 0});
    pivot->setRotation(Nlerp(pivot->rotation(), target, smooth * Time::deltaTime()));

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

void SmartDoor::ToggleDoor(const Vec3& pos) {
    isOpen = !isOpen;
    OpeningDoorSound->Play();
    if (isOpen) {
        // Swing away from whoever opens it; standing in the door's plane counts as in front.
        float d = glm::dot(transform().position() - pos, transform().forward());
        targetYRotation = d >= 0 ? -90.f : 90.f;
    } else {
        targetYRotation = 0;
    }
}

void SmartDoor::Open(const Vec3& pos) {
    if (!isOpen) ToggleDoor(pos);
}

void SmartDoor::Close(const Vec3& pos) {
    if (isOpen) ToggleDoor(pos);
}

void SmartDoor::Interact() {
    if (IsLocked) return;
    ToggleDoor(player->position());
}

std::string_view SmartDoor::GetDescription() {
    if (IsLocked) return "Door is locked";
    if (isOpen) return "Press 'E' to close the door";
    return "Press 'E' to open the door";
}

void SmartDoor::exitStairDoor() {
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
    c.field("DoorHighlighter", &SmartDoor::DoorHighlighter).optional();
    c.field("OpeningDoorSound", &SmartDoor::OpeningDoorSound);
    c.field("LockedDoorSound", &SmartDoor::LockedDoorSound);
    c.field("DoorIsLocked", &SmartDoor::DoorIsLocked);
    c.field("IsDone", &SmartDoor::IsDone);
    c.field("_Collider1", &SmartDoor::_Collider1).optional();
    c.field("IsLocked", &SmartDoor::IsLocked);
    c.field("targetYRotation", &SmartDoor::targetYRotation);
    c.field("smooth", &SmartDoor::smooth);
    c.field("player", &SmartDoor::player);
    c.field("defaultYRotation", &SmartDoor::defaultYRotation);
    c.field("pivot", &SmartDoor::pivot);
    c.field("isOpen", &SmartDoor::isOpen);
    c.step("exitStairDoor", &SmartDoor::exitStairDoor);
    c.step("closeDoor", &SmartDoor::closeDoor);
    c.step("Interact", &SmartDoor::Interact);
});
