// Room hiding in the first warehouse: the stair hall and the corridor go in the same frame,
// the warehouse and the corridor a quarter second later, and a hidden room comes back only
// when its door is open and the player stands at it.
#include "tests/levels/warehouse/Warehouse.h"

using namespace pf;

namespace {
void allShown(FirstWarehouse& w) {
    for (GameObject* o : {w.stairsRoom, w.corridorRoom, w.warehouseRoom}) o->SetActive(true);
}
}  // namespace

TEST(SmartOpz, TheLevelStartsInTheStairHall) {
    FirstWarehouse w;
    w.stairsRoom->SetActive(false);
    w.frame();
    EXPECT_EQ(w.rooms(), "S--");
}

TEST(SmartOpz, ARoomBehindAClosedDoorGoes) {
    struct Case {
        const char* where;
        std::vector<Trigger * FirstWarehouse::*> in;
        bool stairsOpen, warehouseOpen;
        const char* atOnce;  // after the first frame
        const char* at024;   // 0.24 s later
        const char* at026;
    };
    const Case cases[] = {
        {"hall, doors shut", {&FirstWarehouse::hall}, false, false, "S-W", "S-W", "S-W"},
        {"corridor, doors shut", {&FirstWarehouse::corridor}, false, false, "-CW", "-CW", "-C-"},
        {"warehouse, doors shut", {&FirstWarehouse::warehouse}, false, false, "SCW", "SCW", "S-W"},
        {"hall, stairs door open", {&FirstWarehouse::hall}, true, false, "SCW", "SCW", "SCW"},
        {"corridor, doors open", {&FirstWarehouse::corridor}, true, true, "SCW", "SCW", "SCW"},
        {"warehouse, its door open",
         {&FirstWarehouse::warehouse},
         false,
         true,
         "SCW",
         "SCW",
         "SCW"},
        {"nowhere", {}, false, false, "SCW", "SCW", "SCW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        FirstWarehouse w;
        w.frame();
        allShown(w);
        w.stairsDoor->isOpen = c.stairsOpen;
        w.warehouseDoor->isOpen = c.warehouseOpen;
        w.standIn({});
        for (auto m : c.in) (w.*m)->IsInside = true;
        w.frame();
        EXPECT_EQ(w.rooms(), c.atOnce);
        w.wait(0.24f);
        EXPECT_EQ(w.rooms(), c.at024);
        w.wait(0.02f);
        EXPECT_EQ(w.rooms(), c.at026);
    }
}

TEST(SmartOpz, AHiddenRoomWaitsForItsOpenDoorAndThePlayerAtIt) {
    FirstWarehouse w;
    w.frame();
    allShown(w);
    w.standIn({w.corridor});
    w.wait(0.3f);
    ASSERT_EQ(w.rooms(), "-C-");
    // Open, but the player is not at either door yet.
    w.warehouseDoor->isOpen = true;
    w.stairsDoor->isOpen = true;
    w.wait(0.5f);
    EXPECT_EQ(w.rooms(), "-C-");
    EXPECT_EQ(w.count("Spaming?"), 0);
    // At the warehouse door, corridor side: the warehouse comes back in that frame.
    w.standIn({w.corridor, w.atWarehouseCorridor});
    w.frame();
    EXPECT_EQ(w.rooms(), "-CW");
    EXPECT_EQ(w.count("Spaming?"), 1);
    w.frame(5);
    EXPECT_EQ(w.count("Spaming?"), 1);
    // At the stairs door, corridor side.
    w.standIn({w.corridor, w.atStairsCorridor});
    w.frame();
    EXPECT_EQ(w.rooms(), "SCW");
}

TEST(SmartOpz, FromInsideARoomTheCorridorComesBackAtItsDoor) {
    struct Case {
        const char* room;
        Trigger* FirstWarehouse::*inRoom;
        Trigger* FirstWarehouse::*atDoor;
        SmartDoor* FirstWarehouse::*door;
        float after;  // how long the corridor takes to go
        const char* hidden;
    };
    const Case cases[] = {
        {"stair hall", &FirstWarehouse::hall, &FirstWarehouse::atStairsHall,
         &FirstWarehouse::stairsDoor, 0.01f, "S-W"},
        {"warehouse", &FirstWarehouse::warehouse, &FirstWarehouse::atWarehouseRoom,
         &FirstWarehouse::warehouseDoor, 0.26f, "S-W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        FirstWarehouse w;
        w.frame();
        allShown(w);
        w.standIn({w.*c.inRoom});
        w.wait(c.after);
        EXPECT_EQ(w.rooms(), c.hidden);
        (w.*c.door)->isOpen = true;
        w.frame(3);
        EXPECT_EQ(w.rooms(), c.hidden);
        w.standIn({w.*c.inRoom, w.*c.atDoor});
        w.frame();
        EXPECT_EQ(w.rooms(), "SCW");
        EXPECT_EQ(w.count("Spaming?"), 0);
    }
}

// The corridor's own hide holds the warehouse door's latch: a player who opens the door and
// steps up to it while the hide is on its way sees the corridor go, then come back at once
// because he stands at the open door. Without the latch the corridor would stay hidden behind
// the open door for good.
TEST(SmartOpz, TheCorridorComesBackWhenItsHideLandsOnAnOpenDoor) {
    struct Case {
        const char* when;
        float doorOpensAfter;  // seconds in the warehouse before the door opens
    };
    const Case cases[] = {{"door opened at once", 0.02f}, {"door opened just in time", 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        FirstWarehouse w;
        w.frame();
        allShown(w);
        w.standIn({w.warehouse});
        w.frame();
        w.wait(c.doorOpensAfter);
        w.warehouseDoor->isOpen = true;
        w.standIn({w.warehouse, w.atWarehouseRoom});
        w.frame();
        EXPECT_EQ(w.rooms(), "SCW");
        w.wait(0.3f);  // the hide has landed since
        EXPECT_EQ(w.rooms(), "SCW");
        w.frame(30);
        EXPECT_EQ(w.rooms(), "SCW");
    }
}
