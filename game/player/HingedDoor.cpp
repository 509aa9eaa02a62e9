#include "game/player/HingedDoor.h"

#include <algorithm>
#include <cmath>

using namespace pf;

namespace {

// The solid boxes under `t`, and every corner of them in `hinge`'s space.
void collect(const Transform& t, const Transform& hinge, std::vector<BoxCollider*>& boxes, Vec2& lo,
             Vec2& hi) {
    for (BoxCollider* box : t.gameObject().GetComponents<BoxCollider>()) {
        if (box->isTrigger()) continue;
        Vec3 half = box->size() * 0.5f;
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 local =
                box->center() + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                     corner & 4 ? half.z : -half.z);
            Vec3 at = hinge.InverseTransformPoint(t.TransformPoint(local));
            Vec2 flat(at.x, at.z);
            lo = boxes.empty() && corner == 0 ? flat : glm::min(lo, flat);
            hi = boxes.empty() && corner == 0 ? flat : glm::max(hi, flat);
        }
        boxes.push_back(box);
    }
    for (const Transform* child : t.children()) collect(*child, hinge, boxes, lo, hi);
}

}  // namespace

void HingedDoor::Start() {
    defaultYRotation = transform().eulerAngles().y;
    collect(*pivot, *pivot, panel_, panelMin_, panelMax_);
}

void HingedDoor::swing() {
    Quat target = EulerToQuat({0, defaultYRotation + targetYRotation, 0});
    Quat next = Nlerp(pivot->rotation(), target, smooth * Time::deltaTime());
    // A solid panel swinging into the player would shove him ahead of it, through the doorway
    // and into the room beyond, which may be hidden and so have no floor.
    const auto* mover = player ? player->gameObject().GetComponent<CharacterController>() : nullptr;
    if (mover && !panel_.empty()) {
        float after = gapToPlayer(next);
        bool into = after < mover->radius() && after < gapToPlayer(pivot->rotation());
        bool ghost = into || (ghost_ && after < mover->radius());
        if (ghost != ghost_) setPanelSolid(!ghost);
        ghost_ = ghost;
    }
    pivot->setRotation(next);
    if (LightUnder) {
        // Within 3 degrees of its frame a door reads as shut: the easing never quite gets there.
        constexpr float kShutDot = 0.99966f;  // cos 1.5 degrees, for half the angle
        Quat shut = EulerToQuat({0, defaultYRotation, 0});
        bool closed = std::abs(glm::dot(next, shut)) > kShutDot;
        if (LightUnder->activeSelf() != closed) LightUnder->SetActive(closed);
    }
}

// How near the player's upright axis is to the panel, across the floor, with the hinge
// turned to `hinge`.
float HingedDoor::gapToPlayer(const Quat& hinge) const {
    Vec3 at = glm::inverse(hinge) * (player->position() - pivot->position());
    Vec2 flat(at.x, at.z);
    return glm::length(flat - glm::clamp(flat, panelMin_, panelMax_));
}

void HingedDoor::setPanelSolid(bool solid) {
    for (BoxCollider* box : panel_) box->setEnabled(solid);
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
