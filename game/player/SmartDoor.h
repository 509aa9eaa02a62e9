// A hinged door that swings 90 degrees away from the player, opened with E inside its zone
// (or by the description probe) and closing itself once the player has walked away.
#pragma once

#include "game/player/HingedDoor.h"

class Collider1;

class SmartDoor : public HingedDoor {
  public:
    pf::GameObject* DoorHighlighter = nullptr;  // shown until first opened from the zone
    Collider1* _Collider1 = nullptr;

    void Update() override;

    void exitStairDoor();  // E inside the zone, or its on-screen button
    void closeDoor();
};
