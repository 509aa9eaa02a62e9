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

// An object tagged "Player".
inline pf::GameObject* playerNamed(GameWorld& w, std::string_view name) {
    pf::GameObject* o = w.object(name);
    o->tag = "Player";
    return o;
}

// An audio source that counts its plays.
class CountingSource : public QuietAudioSource {
  public:
    int plays = 0;
    void Play() override { ++plays; }
};

// A tiny first warehouse built in code: the patty, the exit, the shutter with its zone, the two
// doors with the room hiding, the shared panels and the player, wired as "Warehouse" wires them.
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
        pf::GameObject* canvas = object("Canvas");
        ui.build(*this, canvas);
        fade = object("FadeInScreen", canvas);
        fade->SetActive(false);

        playerObject = playerNamed(*this, "Player");
        player = add<FakeCollider>(playerObject, "FakeCollider");
        handPatty = object("HandPatty", playerObject);
        doorSound = add<CountingSource>(object("DoorSound", playerObject), "CountingSource");
        crate = add<FakeCollider>(object("Crate"), "FakeCollider");

        pattyLight = object("PattyLight");
        exitLight = object("ExitLight");
        pf::GameObject* p = object("PattyZone");
        patty = add<PattyPickUp>(p, "PattyPickUp");
        pickUpSound = add<CountingSource>(object("PickUpSound", p), "CountingSource");
        patty->Highlighter = pattyLight;
        patty->DoorHighlighter = exitLight;
        patty->patty = handPatty;
        patty->E_UI = ui.E;
        patty->pickUpSound = pickUpSound;

        exit = add<ExitWarehouse>(object("ExitZone"), "ExitWarehouse");
        exit->Text01 = "no patty";
        exit->_PattyPickUp = patty;
        exit->E_UI = ui.E;
        exit->FadeInScreen = fade;
        exit->DoorSound = doorSound;
        exit->Subtitle = ui.Subtitle;
        exit->PlayerGB = ui.PlayerTextGB;
        exit->PlayerText = ui.PlayerText;

        pf::GameObject* s = object("Shutter");
        shutter = add<exitingTheWearhouse>(s, "exitingTheWearhouse");
        lockedSound = add<CountingSource>(object("LockedSound", s), "CountingSource");
        shutterZone = add<collider3ExitingDoor>(object("ShutterZone"), "collider3ExitingDoor");
        ui.wire(*shutter);
        shutter->Text01 = "shut";
        shutter->LockedDoorSound = lockedSound;
        shutter->_Collider1 = shutterZone;
        shutterZone->_SmartDoor = shutter;
        shutterZone->E_UI = ui.E;

        stairsRoom = object("Stairs");
        corridorRoom = object("Corridor");
        warehouseRoom = object("WareHouse");
        stairsDoor = door("StairsDoor");
        warehouseDoor = door("WarehouseDoor");
        pf::GameObject* v = object("Visibility");
        opz = add<SmartOpz>(v, "SmartOpz");
        hall = volume(v, "StairHall");
        corridor = volume(v, "CorridorRoom");
        warehouse = volume(v, "WarehouseRoom");
        atStairsHall = volume(v, "AtStairsDoorHallSide");
        atStairsCorridor = volume(v, "AtStairsDoorCorridorSide");
        atWarehouseCorridor = volume(v, "AtWarehouseDoorCorridorSide");
        atWarehouseRoom = volume(v, "AtWarehouseDoorRoomSide");
        opz->_StairsSmartDoor = stairsDoor;
        opz->_warehouseSmartDoor = warehouseDoor;
        opz->_Trigger_Stairs = hall;
        opz->_Trigger_Corridor = corridor;
        opz->_Trigger_warehouse = warehouse;
        opz->_DoorOptTrigger_Stairs = atStairsHall;
        opz->_DoorOptTrigger_Corridor = atStairsCorridor;
        opz->_DoorOptTrigger_corridor2 = atWarehouseCorridor;
        opz->_DoorOptTrigger_Warehouse = atWarehouseRoom;
        opz->Stairs = stairsRoom;
        opz->Corridor = corridorRoom;
        opz->WareHouse = warehouseRoom;
    }

    // A door without a zone: tests swing it by its isOpen.
    SmartDoor* door(std::string_view name) {
        pf::GameObject* d = object(name);
        SmartDoor* sd = add<SmartDoor>(d, "SmartDoor");
        sd->pivot = &object("Hinge", d)->transform();
        sd->player = &playerObject->transform();
        sd->OpeningDoorSound = add<CountingSource>(object("OpenSound", d), "CountingSource");
        sd->LockedDoorSound = add<CountingSource>(object("LockedSound", d), "CountingSource");
        return sd;
    }
    Trigger* volume(pf::GameObject* parent, std::string_view name) {
        return add<Trigger>(object(name, parent), "Trigger");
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
