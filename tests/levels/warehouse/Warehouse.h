// What the warehouse tests share: the frame step, the player's collider, and the scenes a
// warehouse loads, made on demand with a probe that records the player statics at arrival.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "game/conversation/Trigger.h"
#include "game/levels/restaurant/PattyPickUp.h"
#include "game/levels/warehouse/ExitWarehouse.h"
#include "game/levels/warehouse/ValetDoor.h"
#include "game/levels/warehouse/collider3ExitingDoor.h"
#include "game/levels/warehouse/exitingTheWearhouse.h"
#include "game/player/FirstPersonController.h"
#include "game/player/SmartDoor.h"
#include "game/visibility/SmartOpz.h"
#include "tests/support/GameWorld.h"

// 10 ms frames: the 0.25 s and 0.4 s delays and the 1 s fade fall on whole frames.
constexpr float kDt = 0.01f;

// Stands in for the scene a warehouse loads; records SpeedM as it wakes.
class ArrivalProbe : public pf::Behaviour {
  public:
    static inline float speedAtAwake = -1;
    void Awake() override { speedAtAwake = FirstPersonController::SpeedM; }
};

// Any asked-for scene, empty but for the probe.
inline pf::SceneFactory arrivals() {
    ArrivalProbe::speedAtAwake = -1;
    return [](const std::string& name, std::string&) {
        auto s = std::make_unique<pf::Scene>(name);
        GameWorld::add<ArrivalProbe>(*s, s->createObject("Probe"), "ArrivalProbe");
        return s;
    };
}

// An audio source that counts its plays.
class CountingSource : public QuietAudioSource {
  public:
    int plays = 0;
    void Play() override { ++plays; }
};

// A tiny first warehouse from a scene text: the patty, the exit, the shutter with its zone, the
// two doors with the room hiding, the shared panels and the player, wired as "Warehouse" wires
// them and checked by the scene loader. To add an object: write it here with its references,
// and, if a test needs it by hand, one line in the constructor below.
inline constexpr std::string_view kFirstWarehouseText = R"({"scene": "Warehouse", "objects": [
  { "prefab": "SpeechPanels", "children": [ { "name": "FadeInScreen", "active": false } ] },
  { "name": "Player", "tag": "Player", "components": [ { "type": "FakeCollider" } ],
    "children": [ { "name": "HandPatty" },
                  { "name": "DoorSound", "components": [ { "type": "CountingSource" } ] } ] },
  { "name": "Crate", "components": [ { "type": "FakeCollider" } ] },
  { "name": "PattyLight" },
  { "name": "ExitLight" },
  { "name": "PattyZone",
    "components": [
      { "type": "PattyPickUp", "Highlighter": "PattyLight", "DoorHighlighter": "ExitLight",
        "patty": "Player/HandPatty", "E_UI": "Canvas/E", "pickUpSound": "PattyZone/PickUpSound" } ],
    "children": [ { "name": "PickUpSound", "components": [ { "type": "CountingSource" } ] } ] },
  { "name": "ExitZone",
    "components": [
      { "type": "ExitWarehouse", "Text01": "no patty", "_PattyPickUp": "PattyZone",
        "E_UI": "Canvas/E", "FadeInScreen": "Canvas/FadeInScreen", "DoorSound": "Player/DoorSound",
        "Subtitle": "Canvas/Subtitle", "PlayerGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText" } ] },
  { "name": "Shutter",
    "components": [
      { "type": "exitingTheWearhouse", "Text01": "shut",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "OtherTextGB": "Canvas/Subtitle/DorvyTextGB",
        "LockedDoorSound": "Shutter/LockedSound", "_Collider1": "ShutterZone" } ],
    "children": [ { "name": "LockedSound", "components": [ { "type": "CountingSource" } ] } ] },
  { "name": "ShutterZone",
    "components": [
      { "type": "collider3ExitingDoor", "_SmartDoor": "Shutter", "E_UI": "Canvas/E" } ] },
  { "name": "Stairs" },
  { "name": "Corridor" },
  { "name": "WareHouse" },
  // Doors without a zone: tests swing them by their isOpen.
  { "name": "StairsDoor",
    "components": [
      { "type": "SmartDoor", "pivot": "StairsDoor/Hinge", "player": "Player",
        "OpeningDoorSound": "StairsDoor/OpenSound", "LockedDoorSound": "StairsDoor/LockedSound" } ],
    "children": [ { "name": "Hinge" },
                  { "name": "OpenSound", "components": [ { "type": "CountingSource" } ] },
                  { "name": "LockedSound", "components": [ { "type": "CountingSource" } ] } ] },
  { "name": "WarehouseDoor",
    "components": [
      { "type": "SmartDoor", "pivot": "WarehouseDoor/Hinge", "player": "Player",
        "OpeningDoorSound": "WarehouseDoor/OpenSound",
        "LockedDoorSound": "WarehouseDoor/LockedSound" } ],
    "children": [ { "name": "Hinge" },
                  { "name": "OpenSound", "components": [ { "type": "CountingSource" } ] },
                  { "name": "LockedSound", "components": [ { "type": "CountingSource" } ] } ] },
  // The room hiding: three rooms, two doors, a volume per room and per door side.
  { "name": "Visibility",
    "components": [
      { "type": "SmartOpz",
        "_StairsSmartDoor": "StairsDoor", "_warehouseSmartDoor": "WarehouseDoor",
        "_Trigger_Stairs": "Visibility/StairHall", "_Trigger_Corridor": "Visibility/CorridorRoom",
        "_Trigger_warehouse": "Visibility/WarehouseRoom",
        "_DoorOptTrigger_Stairs": "Visibility/AtStairsDoorHallSide",
        "_DoorOptTrigger_Corridor": "Visibility/AtStairsDoorCorridorSide",
        "_DoorOptTrigger_corridor2": "Visibility/AtWarehouseDoorCorridorSide",
        "_DoorOptTrigger_Warehouse": "Visibility/AtWarehouseDoorRoomSide",
        "Stairs": "Stairs", "Corridor": "Corridor", "WareHouse": "WareHouse" } ],
    "children": [
      { "name": "StairHall", "components": [ { "type": "Trigger" } ] },
      { "name": "CorridorRoom", "components": [ { "type": "Trigger" } ] },
      { "name": "WarehouseRoom", "components": [ { "type": "Trigger" } ] },
      { "name": "AtStairsDoorHallSide", "components": [ { "type": "Trigger" } ] },
      { "name": "AtStairsDoorCorridorSide", "components": [ { "type": "Trigger" } ] },
      { "name": "AtWarehouseDoorCorridorSide", "components": [ { "type": "Trigger" } ] },
      { "name": "AtWarehouseDoorRoomSide", "components": [ { "type": "Trigger" } ] } ] }
]})";

struct FirstWarehouse : GameWorld {
    SpeechPanels ui;
    pf::GameObject* playerObject = nullptr;
    FakeCollider* player = nullptr;
    FakeCollider* crate = nullptr;
    pf::GameObject *fade = nullptr, *pattyLight = nullptr, *exitLight = nullptr,
                   *handPatty = nullptr;
    CountingSource *pickUpSound = nullptr, *doorSound = nullptr, *lockedSound = nullptr;
    PattyPickUp* patty = nullptr;
    ExitWarehouse* exit = nullptr;
    exitingTheWearhouse* shutter = nullptr;
    collider3ExitingDoor* shutterZone = nullptr;
    // The room hiding: three rooms, two doors, a volume per room and per door side.
    SmartOpz* opz = nullptr;
    SmartDoor *stairsDoor = nullptr, *warehouseDoor = nullptr;
    Trigger *hall = nullptr, *corridor = nullptr, *warehouse = nullptr, *atStairsHall = nullptr,
            *atStairsCorridor = nullptr, *atWarehouseCorridor = nullptr, *atWarehouseRoom = nullptr;
    pf::GameObject *stairsRoom = nullptr, *corridorRoom = nullptr, *warehouseRoom = nullptr;

    FirstWarehouse() : GameWorld("Warehouse", kDt) {
        engine.setSceneFactory({"Warehouse", "level3"}, arrivals());
        load(kFirstWarehouseText);
        ui.find(*this);
        fade = at("Canvas/FadeInScreen");
        playerObject = at("Player");
        player = at<FakeCollider>("Player");
        handPatty = at("Player/HandPatty");
        doorSound = at<CountingSource>("Player/DoorSound");
        crate = at<FakeCollider>("Crate");
        pattyLight = at("PattyLight");
        exitLight = at("ExitLight");
        patty = at<PattyPickUp>("PattyZone");
        pickUpSound = at<CountingSource>("PattyZone/PickUpSound");
        exit = at<ExitWarehouse>("ExitZone");
        shutter = at<exitingTheWearhouse>("Shutter");
        lockedSound = at<CountingSource>("Shutter/LockedSound");
        shutterZone = at<collider3ExitingDoor>("ShutterZone");
        stairsRoom = at("Stairs");
        corridorRoom = at("Corridor");
        warehouseRoom = at("WareHouse");
        stairsDoor = at<SmartDoor>("StairsDoor");
        warehouseDoor = at<SmartDoor>("WarehouseDoor");
        opz = at<SmartOpz>("Visibility");
        hall = at<Trigger>("Visibility/StairHall");
        corridor = at<Trigger>("Visibility/CorridorRoom");
        warehouse = at<Trigger>("Visibility/WarehouseRoom");
        atStairsHall = at<Trigger>("Visibility/AtStairsDoorHallSide");
        atStairsCorridor = at<Trigger>("Visibility/AtStairsDoorCorridorSide");
        atWarehouseCorridor = at<Trigger>("Visibility/AtWarehouseDoorCorridorSide");
        atWarehouseRoom = at<Trigger>("Visibility/AtWarehouseDoorRoomSide");
    }

    // The player stands in exactly these volumes of the room hiding.
    void standIn(std::initializer_list<Trigger*> in) {
        for (Trigger* t : {hall, corridor, warehouse, atStairsHall, atStairsCorridor,
                           atWarehouseCorridor, atWarehouseRoom})
            t->IsInside = std::find(in.begin(), in.end(), t) != in.end();
    }
    // Rooms shown now, as three letters: S(tairs), C(orridor), W(arehouse), '-' when hidden.
    std::string rooms() const {
        std::string r;
        r += stairsRoom->activeSelf() ? 'S' : '-';
        r += corridorRoom->activeSelf() ? 'C' : '-';
        r += warehouseRoom->activeSelf() ? 'W' : '-';
        return r;
    }
    // What the subtitle shows: "" when hidden.
    std::string shown() const { return ui.shown("other"); }
};
