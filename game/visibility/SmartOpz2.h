// Room hiding for the warehouse built of a corridor with four rooms off it (big room,
// warehouse, small room, small corridor): a room behind a closed door is put away a quarter
// second after the player is seen on the other side, and comes back the moment its door is
// open and the player stands in front of it. Only the rooms' group objects are switched.
#pragma once

#include "platform/engine.h"

class SmartDoor;
class Trigger;
class checkIfEverythingIsDone;

class SmartOpz2 : public pf::Behaviour {
  public:
    static constexpr float kHideDelay = 0.25f;

    SmartDoor* _BigRoomSmartDoor = nullptr;
    SmartDoor* _warehouseSmartDoor = nullptr;
    SmartDoor* _SmallRoomSmartDoor = nullptr;
    checkIfEverythingIsDone* _SmallCorridorSmartDoor = nullptr;
    Trigger* _Trigger_Corridor = nullptr;
    Trigger* _Trigger_BigRoom = nullptr;
    Trigger* _Trigger_warehouse = nullptr;
    Trigger* _Trigger_SmallRoom = nullptr;
    Trigger* _Trigger_SmallCorridor = nullptr;
    Trigger* _DoorOptTrigger_BigRoom = nullptr;
    Trigger* _DoorOptTrigger_Corridor_From_Big_Room = nullptr;
    Trigger* _DoorOptTrigger_Warehouse = nullptr;
    Trigger* _DoorOptTrigger_corridor2 = nullptr;
    Trigger* _DoorOptTrigger_SmallRoom = nullptr;
    Trigger* _DoorOptTrigger_corridor3 = nullptr;
    Trigger* _DoorOptTrigger_SmallCorridor = nullptr;
    Trigger* _DoorOptTrigger_corridor4 = nullptr;
    pf::GameObject* Stairs = nullptr;  // optional: this level has none, but it is put away
    pf::GameObject* Corridor = nullptr;
    pf::GameObject* SmallRoom = nullptr;
    pf::GameObject* WareHouse = nullptr;
    pf::GameObject* BigRoom = nullptr;
    pf::GameObject* SmallCorridor = nullptr;
    bool SpamStoper = false, SpamStoper2 = false, SpamStoper3 = false, SpamStoper4 = false;

    void Start() override;
    void Update() override;

    void HideBigRoom();
    void HideWarehouse();
    void HideSmallRoom();
    void HideSmallCorridor();
    void HideCorridor();

  private:
    void hideRule(bool doorOpen, Trigger* room, bool& latch, const char* hideRoom,
                  bool logsSmallCorridor);
};
