// A hinged door that swings 90 degrees away from the player, opened with E inside its zone
// (or by the description probe) and closing itself once the player has walked away.
#pragma once

#include <string_view>

#include "game/player/IInteractable.h"
#include "platform/audio.h"
#include "platform/engine.h"

class Collider1;

class SmartDoor : public pf::Behaviour, public IInteractable {
  public:
    pf::GameObject* DoorHighlighter = nullptr;  // shown until first opened from the zone
    pf::AudioSource* OpeningDoorSound = nullptr;
    pf::AudioSource* LockedDoorSound = nullptr;
    bool DoorIsLocked = false;  // the zone's E answers with the locked sound
    bool IsDone = false;        // opened from the zone; cleared when the player leaves it
    Collider1* _Collider1 = nullptr;
    bool IsLocked = false;      // the probe cannot use it; set only in the scene
    float targetYRotation = 0;  // 0 closed, -90 or +90 open
    float smooth = 0;           // fraction of the remaining swing per second
    pf::Transform* player = nullptr;
    float defaultYRotation = 0;      // own world yaw at start
    pf::Transform* pivot = nullptr;  // the hinge that turns
    bool isOpen = false;

    void Start() override;
    void Update() override;

    void Interact() override;
    std::string_view GetDescription() override;
    void ToggleDoor(const pf::Vec3& pos);
    void Open(const pf::Vec3& pos);
    void Close(const pf::Vec3& pos);
    void exitStairDoor();  // E inside the zone, or its on-screen button
    void closeDoor();
};
