// Room hiding in the corridor with four rooms: each door hides the far side a quarter second
// after the player is seen on the near side with the door shut, and shows it again at once
// when the door is open and he stands in front of it.
#include "tests/levels/warehouse2/Warehouse2.h"

using namespace pf;

namespace {
// The room hiding with a volume named after each of its fields and the four groups it shows
// and hides; the three doors idle, and the exit door the small corridor's (off here).
constexpr std::string_view kRoomsText = R"(
  { "name": "RoomHiding",
    "components": [
      { "type": "SmartOpz2", "_BigRoomSmartDoor": "BigRoomDoor",
        "_warehouseSmartDoor": "WarehouseDoor", "_SmallRoomSmartDoor": "SmallRoomDoor",
        "_SmallCorridorSmartDoor": "ExitDoor",
        "_Trigger_Corridor": "_Trigger_Corridor",
        "_Trigger_BigRoom": "_Trigger_BigRoom",
        "_Trigger_warehouse": "_Trigger_warehouse",
        "_Trigger_SmallRoom": "_Trigger_SmallRoom",
        "_Trigger_SmallCorridor": "_Trigger_SmallCorridor",
        "_DoorOptTrigger_BigRoom": "_DoorOptTrigger_BigRoom",
        "_DoorOptTrigger_Corridor_From_Big_Room": "_DoorOptTrigger_Corridor_From_Big_Room",
        "_DoorOptTrigger_Warehouse": "_DoorOptTrigger_Warehouse",
        "_DoorOptTrigger_corridor2": "_DoorOptTrigger_corridor2",
        "_DoorOptTrigger_SmallRoom": "_DoorOptTrigger_SmallRoom",
        "_DoorOptTrigger_corridor3": "_DoorOptTrigger_corridor3",
        "_DoorOptTrigger_SmallCorridor": "_DoorOptTrigger_SmallCorridor",
        "_DoorOptTrigger_corridor4": "_DoorOptTrigger_corridor4",
        "Stairs": "Stairs", "Corridor": "Corridor", "SmallRoom": "SmallRoom",
        "WareHouse": "WareHouse", "BigRoom": "BigRoom", "SmallCorridor": "SmallCorridor" } ] },
  { "name": "_Trigger_Corridor", "components": [ { "type": "Trigger" } ] },
  { "name": "_Trigger_BigRoom", "components": [ { "type": "Trigger" } ] },
  { "name": "_Trigger_warehouse", "components": [ { "type": "Trigger" } ] },
  { "name": "_Trigger_SmallRoom", "components": [ { "type": "Trigger" } ] },
  { "name": "_Trigger_SmallCorridor", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_BigRoom", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_Corridor_From_Big_Room", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_Warehouse", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_corridor2", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_SmallRoom", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_corridor3", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_SmallCorridor", "components": [ { "type": "Trigger" } ] },
  { "name": "_DoorOptTrigger_corridor4", "components": [ { "type": "Trigger" } ] },
  { "name": "Stairs" },
  { "name": "Corridor" },
  { "name": "SmallRoom" },
  { "name": "WareHouse" },
  { "name": "BigRoom", "active": false },
  { "name": "SmallCorridor" })";

const char* const kVolumes[] = {"_Trigger_Corridor",
                                "_Trigger_BigRoom",
                                "_Trigger_warehouse",
                                "_Trigger_SmallRoom",
                                "_Trigger_SmallCorridor",
                                "_DoorOptTrigger_BigRoom",
                                "_DoorOptTrigger_Corridor_From_Big_Room",
                                "_DoorOptTrigger_Warehouse",
                                "_DoorOptTrigger_corridor2",
                                "_DoorOptTrigger_SmallRoom",
                                "_DoorOptTrigger_corridor3",
                                "_DoorOptTrigger_SmallCorridor",
                                "_DoorOptTrigger_corridor4"};

struct Rooms : Warehouse2 {
    SmartOpz2* opz = nullptr;
    SmartDoor *bigDoor = nullptr, *warehouseDoor = nullptr, *smallDoor = nullptr;
    checkIfEverythingIsDone* exit = nullptr;
    std::map<std::string, Trigger*> v;  // volumes by field name
    GameObject *stairs = nullptr, *corridor = nullptr, *smallRoom = nullptr, *wareHouse = nullptr,
               *bigRoom = nullptr, *smallCorridor = nullptr;

    Rooms() {
        open(idleDoorText("BigRoomDoor") + "," + idleDoorText("WarehouseDoor") + "," +
             idleDoorText("SmallRoomDoor") + "," + rescueAndExitDoorText() + "," +
             std::string(kRoomsText));
        bigDoor = at<SmartDoor>("BigRoomDoor");
        warehouseDoor = at<SmartDoor>("WarehouseDoor");
        smallDoor = at<SmartDoor>("SmallRoomDoor");
        exit = at<checkIfEverythingIsDone>("ExitDoor");
        exit->setEnabled(false);
        opz = at<SmartOpz2>("RoomHiding");
        for (const char* name : kVolumes) v[name] = at<Trigger>(name);
        stairs = at("Stairs");
        corridor = at("Corridor");
        smallRoom = at("SmallRoom");
        wareHouse = at("WareHouse");
        bigRoom = at("BigRoom");
        smallCorridor = at("SmallCorridor");
    }
    void in(const char* volume) { v.at(volume)->OnTriggerEnter(*player); }
    void out(const char* volume) { v.at(volume)->OnTriggerExit(*player); }
    // Every group shown, as though the player had walked the whole level.
    void showAll() {
        for (GameObject* g : {corridor, smallRoom, wareHouse, bigRoom, smallCorridor})
            g->SetActive(true);
    }
};

bool& isOpen(Rooms& r, int door) {
    switch (door) {
        case 0:
            return r.bigDoor->isOpen;
        case 1:
            return r.warehouseDoor->isOpen;
        case 2:
            return r.smallDoor->isOpen;
        default:
            return r.exit->isOpen;
    }
}
bool& latch(Rooms& r, int door) {
    switch (door) {
        case 0:
            return r.opz->SpamStoper;
        case 1:
            return r.opz->SpamStoper2;
        case 2:
            return r.opz->SpamStoper3;
        default:
            return r.opz->SpamStoper4;
    }
}

struct Row {
    const char* name;
    const char* roomVolume;
    const char* roomSide;
    const char* corridorSide;
    GameObject* Rooms::*room;
    bool logsFromCorridor;  // "Spaming?" when the room comes back from the corridor side
};
const Row kRows[] = {
    {"big room", "_Trigger_BigRoom", "_DoorOptTrigger_BigRoom",
     "_DoorOptTrigger_Corridor_From_Big_Room", &Rooms::bigRoom, false},
    {"warehouse", "_Trigger_warehouse", "_DoorOptTrigger_Warehouse", "_DoorOptTrigger_corridor2",
     &Rooms::wareHouse, true},
    {"small room", "_Trigger_SmallRoom", "_DoorOptTrigger_SmallRoom", "_DoorOptTrigger_corridor3",
     &Rooms::smallRoom, true},
    {"small corridor", "_Trigger_SmallCorridor", "_DoorOptTrigger_SmallCorridor",
     "_DoorOptTrigger_corridor4", &Rooms::smallCorridor, true},
};
}  // namespace

TEST(RoomHiding, TheLevelOpensInTheBigRoomAlone) {
    Rooms r;
    r.showAll();
    r.frame();
    EXPECT_TRUE(r.bigRoom->activeSelf());
    for (GameObject* g : {r.stairs, r.corridor, r.smallRoom, r.wareHouse, r.smallCorridor})
        EXPECT_FALSE(g->activeSelf()) << g->name;
}

TEST(RoomHiding, FromTheCorridorAClosedDoorsRoomGoesAQuarterSecondLater) {
    for (int d = 0; d < 4; ++d) {
        const Row& row = kRows[d];
        SCOPED_TRACE(row.name);
        Rooms r;
        r.frame();
        r.showAll();
        // The other three doors open, so only this one hides anything.
        for (int o = 0; o < 4; ++o) isOpen(r, o) = o != d;
        r.in("_Trigger_Corridor");
        r.frame();
        EXPECT_TRUE(latch(r, d));
        r.wait(0.23f);
        EXPECT_TRUE((r.*row.room)->activeSelf());
        r.wait(0.03f);
        EXPECT_FALSE((r.*row.room)->activeSelf());
        for (int o = 0; o < 4; ++o) {
            if (o == d) continue;
            EXPECT_TRUE((r.*kRows[o].room)->activeSelf()) << kRows[o].name;
        }
        EXPECT_TRUE(r.corridor->activeSelf());
        // Opened, it stays hidden until the player stands in front of it on the corridor side.
        isOpen(r, d) = true;
        r.frame(5);
        EXPECT_FALSE((r.*row.room)->activeSelf());
        r.log.clear();
        r.in(row.corridorSide);
        r.frame();
        EXPECT_TRUE((r.*row.room)->activeSelf());
        EXPECT_FALSE(latch(r, d));
        // The hide rules run first: the open small corridor door with its latch clear says so.
        std::vector<std::string> expected;
        if (d != 3) expected.push_back("Hide SmallCoriddor");
        if (row.logsFromCorridor) expected.push_back("Spaming?");
        EXPECT_EQ(r.log, expected);
    }
}

TEST(RoomHiding, InsideAClosedDoorsRoomTheCorridorGoesAndComesBackAtTheDoor) {
    for (int d = 0; d < 4; ++d) {
        const Row& row = kRows[d];
        SCOPED_TRACE(row.name);
        Rooms r;
        r.frame();
        r.showAll();
        for (int o = 0; o < 4; ++o) isOpen(r, o) = o != d;
        r.in(row.roomVolume);
        r.in("_Trigger_Corridor");  // not tested in this case
        r.frame();
        r.wait(0.26f);
        EXPECT_FALSE(r.corridor->activeSelf());
        EXPECT_TRUE((r.*row.room)->activeSelf());
        EXPECT_TRUE(latch(r, d));
        r.out("_Trigger_Corridor");
        isOpen(r, d) = true;
        r.frame(3);
        EXPECT_FALSE(r.corridor->activeSelf());
        r.in(row.roomSide);
        r.frame();
        EXPECT_TRUE(r.corridor->activeSelf());
        EXPECT_FALSE(latch(r, d));
        EXPECT_EQ(r.count("Spaming?"), 0);
    }
}

TEST(RoomHiding, AnOpenDoorHidesNothing) {
    Rooms r;
    r.frame();
    r.showAll();
    for (int o = 0; o < 4; ++o) isOpen(r, o) = true;
    r.in("_Trigger_Corridor");
    r.wait(1);
    for (GameObject* g : {r.corridor, r.smallRoom, r.wareHouse, r.bigRoom, r.smallCorridor})
        EXPECT_TRUE(g->activeSelf()) << g->name;
    for (int o = 0; o < 4; ++o) EXPECT_FALSE(latch(r, o));
    // The small corridor's door says so on every frame the player spends in the corridor.
    EXPECT_EQ(r.count("Hide SmallCoriddor"), 100);
}

TEST(RoomHiding, TheSmallCorridorLogsItsHideOnceWhenItsDoorIsShut) {
    Rooms r;
    r.frame();
    r.in("_Trigger_Corridor");
    r.wait(1);
    EXPECT_EQ(r.count("Hide SmallCoriddor"), 1);
    EXPECT_FALSE(r.smallCorridor->activeSelf());
}
