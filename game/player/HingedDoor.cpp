/*
 * Turns a hinge toward a target yaw a little each frame: ToggleDoor only flips isOpen and picks
 * the target, and swing() does the turning, measured from the yaw Start recorded.
 */
#include "game/player/HingedDoor.h"

using namespace pf;

void HingedDoor::Start() { defaultYRotation = transform().eulerAngles().y; }

void HingedDoor::swing() {
    Quat target = EulerToQuat({0, defaultYRotation + targetYRotation, 0});
    // At smooth 5 and a 0.02 s frame this covers a tenth of the remaining turn.
    pivot->setRotation(Nlerp(pivot->rotation(), target, smooth * Time::deltaTime()));
}

void HingedDoor::ToggleDoor(const Vec3& pos) {
    isOpen = !isOpen;
    OpeningDoorSound->Play();
    if (isOpen) {
        // Swing away from whoever opens it; standing in the door's plane counts as in front.
        float d = glm::dot(transform().position() - pos, transform().forward());
        // With the door at z = 0 facing +z and the opener at z = -1, d is 1 and the target is -90.
        targetYRotation = d >= 0 ? -90.f : 90.f;
    } else {
        targetYRotation = 0;
    }
}

void HingedDoor::Open(const Vec3& pos) {
    if (!isOpen) ToggleDoor(pos);
}

void HingedDoor::Close(const Vec3& pos) {
    if (isOpen) ToggleDoor(pos);
}

void HingedDoor::Interact() {
    if (IsLocked) return;
    ToggleDoor(player->position());
}

std::string_view HingedDoor::GetDescription() {
    if (IsLocked) return "Door is locked";
    if (isOpen) return "Press 'E' to close the door";
    return "Press 'E' to open the door";
}
