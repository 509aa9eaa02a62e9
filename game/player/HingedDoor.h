// What every hinged door of the levels shares: the swing toward its target yaw, the side test
// that makes it open away from the player, the locked flags and the description probe's
// answers. SmartDoor and the checking exit door add their own zone and their E key.
#pragma once

#include <string_view>
#include <vector>

#include "game/player/IInteractable.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/registry.h"

class HingedDoor : public pf::Behaviour, public IInteractable {
  public:
    pf::AudioSource* OpeningDoorSound = nullptr;
    pf::AudioSource* LockedDoorSound = nullptr;
    bool DoorIsLocked = false;  // the zone's E answers as locked
    bool IsDone = false;        // opened from the zone; cleared when the player leaves it
    bool IsLocked = false;      // the probe cannot use it; set only in the scene
    float targetYRotation = 0;  // 0 closed, -90 or +90 open
    float smooth = 0;           // fraction of the remaining swing per second
    pf::Transform* player = nullptr;
    float defaultYRotation = 0;      // own world yaw at start
    pf::Transform* pivot = nullptr;  // the hinge that turns
    bool isOpen = false;
    pf::GameObject* LightUnder = nullptr;  // the strip of light under it, shown while it is shut

    void Start() override;

    void Interact() override;
    std::string_view GetDescription() override;
    void ToggleDoor(const pf::Vec3& pos);
    void Open(const pf::Vec3& pos);
    void Close(const pf::Vec3& pos);

    // The fields before the door's zone, and those after it, in the order scenes list them.
    template <class T>
    static void describeLocks(pf::ClassBuilder<T>& c) {
        c.field(PF_MEMBER(HingedDoor::OpeningDoorSound));
        c.field(PF_MEMBER(HingedDoor::LockedDoorSound));
        c.field(PF_MEMBER(HingedDoor::DoorIsLocked));
        c.field(PF_MEMBER(HingedDoor::IsDone));
    }
    template <class T>
    static void describeSwing(pf::ClassBuilder<T>& c) {
        c.field(PF_MEMBER(HingedDoor::IsLocked));
        c.field(PF_MEMBER(HingedDoor::targetYRotation));
        c.field(PF_MEMBER(HingedDoor::smooth));
        c.field(PF_MEMBER(HingedDoor::player));
        c.field(PF_MEMBER(HingedDoor::defaultYRotation));
        c.field(PF_MEMBER(HingedDoor::pivot));
        c.field(PF_MEMBER(HingedDoor::isOpen));
        c.field(PF_MEMBER(HingedDoor::LightUnder)).optional();
        c.step(PF_MEMBER(HingedDoor::Interact));
    }

  protected:
    // First in every frame: eases the hinge toward its target; it never quite stops. A panel
    // swinging into the player passes through him, as a ghost, until it is clear of him. The
    // light under the door shows once the panel is back in its frame.
    void swing();

  private:
    float gapToPlayer(const pf::Quat& hinge) const;
    void setPanelSolid(bool solid);
    // The solid panel's boxes, and their outline across the floor in the hinge's space (x, z).
    std::vector<pf::BoxCollider*> panel_;
    pf::Vec2 panelMin_{0}, panelMax_{0};
    bool ghost_ = false;
};
