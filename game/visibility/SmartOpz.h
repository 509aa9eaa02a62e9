// Room hiding in a warehouse of a stair hall, a corridor and a warehouse, in a row: a room
// behind a closed door is switched off as a whole, and comes back when its door is open and
// the player stands at it. The stair hall and the corridor go in the frame the player is on the
// other side of their closed door; the warehouse and the corridor go a quarter second later.
//
// One latch per door; a set latch means one side of that door is hidden. Only the door's
// isOpen and the volumes' IsInside are read, and only room groups are switched.
#pragma once

#include "platform/engine.h"

class SmartDoor;
class Trigger;

class SmartOpz : public pf::Behaviour {
  public:
    static constexpr float kHideDelay = 0.25f;

    SmartDoor* _StairsSmartDoor = nullptr;
    SmartDoor* _warehouseSmartDoor = nullptr;
    // Room volumes.
    Trigger* _Trigger_Stairs = nullptr;
    Trigger* _Trigger_Corridor = nullptr;
    Trigger* _Trigger_warehouse = nullptr;
    // The floor just in front of each door, on either side.
    Trigger* _DoorOptTrigger_Stairs = nullptr;
    Trigger* _DoorOptTrigger_Corridor = nullptr;
    Trigger* _DoorOptTrigger_Warehouse = nullptr;
    Trigger* _DoorOptTrigger_corridor2 = nullptr;
    // Room groups; a level without a small room, a big room or a small corridor leaves those
    // empty.
    pf::GameObject* Stairs = nullptr;
    pf::GameObject* Corridor = nullptr;
    pf::GameObject* SmallRoom = nullptr;
    pf::GameObject* WareHouse = nullptr;
    pf::GameObject* BigRoom = nullptr;
    pf::GameObject* SmallCorridor = nullptr;
    bool SpamStoper = false;   // stairs door: one side hidden
    bool SpamStoper2 = false;  // warehouse door: one side hidden

    void Start() override;
    void Update() override;

    void HideWarehouse();
    void HideCorridor();

  private:
    void hideStairs();
    void hideWarehouse();
    void showStairs();
    void showWarehouse();
};
