// The warehouse scenes played by the game binary from content/scripts/warehouse.
#include "tests/support/Playthrough.h"

TEST(WarehouseScript, TheValetRoomLockedDoorLogsAndTheOpenOneAsksForWarehouse3) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse/valet.txt");
    // Until "Warehouse3" is built, going through is the engine's unknown-scene error.
    EXPECT_EQ(run.exitCode, 1) << run.said;
    EXPECT_NE(run.said.find("unknown scene \"Warehouse3\""), std::string::npos) << run.said;
    EXPECT_EQ(run.count("DoorIsLocked"), 2);
}
