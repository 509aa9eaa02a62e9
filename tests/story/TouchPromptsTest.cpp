// Every prompt of every story scene, played by touch: the player walks up by the on-screen
// stick on the scene's usual way, finds the prompt shown and taps it, and the tap does what the
// prompt says. One row per prompt zone; a story scene with a zone that has no row fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/player/PromptZone.h"
#include "tests/support/Playthrough.h"
#include "tests/support/StoryScenes.h"

namespace {

// Through a door of Warehouse2 by touch: up to it, its E, and on to the far side once it swings.
std::string ThroughDoor(const std::string& near, const std::string& far) {
    return "walk to Path/" + near + " within 10s\nui click ConversationUI/E within 2s\nwait 1s\n" +
           "walk to Path/" + far + " within 5s\n";
}

// The ways there, as a phone's hands go them: taps on the prompt and the skip, the stick.
const std::string kOrderTalk = R"(walk to Counter/Stand within 15s
ui click ConversationUI/E within 2s
expect field @TableCollider.subN == 1 within 2f
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
expect field @TableCollider.subN == 2 within 2f
ui click RestaurantUI/ListUI/HollambyPatty within 2s
expect field @TableCollider.subN == 3 within 2f
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
expect field @TableCollider.subN == 4 within 2f
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
expect field @TableCollider.subN == 0 within 2f
)";
const std::string kSitTillTheFishDies = kOrderTalk + R"(walk to Dining/SeatApproach within 15s
teleport to Seat/Spot
ui click ConversationUI/E within 2s
wait until log "PlayerCanStandUp" within 10s
ui click RestaurantUI/StandUp within 2s
expect field @TableCollider.SpeackN == 3 within 1s
wait 0.5s
)";
const std::string kLastTalk = kSitTillTheFishDies + R"(walk to Dining/SeatApproach within 10s
walk to Counter/Stand within 15s
ui click ConversationUI/E within 2s
expect field @TableCollider.subN == 1 within 2f
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
expect field @TableCollider.subN == 0 within 2f
)";

const std::string kStairsDoor = R"(walk to Route/HallSide within 10s
ui click ConversationUI/E within 2s
wait 1s
)";
const std::string kToTheWarehouse = kStairsDoor + R"(walk to Route/CorridorSouth within 10s
walk to Route/CorridorNorth within 15s
ui click ConversationUI/E within 2s
wait 1s
walk to Route/WarehouseSouth within 10s
)";

const std::string kTableTalk = R"(walk to Dining/SeatApproach within 15s
walk to TalkZone/Spot within 10s
ui click ConversationUI/E within 2s
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
expect field TalkZone/TableColliderLevel3.subN == 0 within 2f
)";
const std::string kIntoTheKitchen = kTableTalk + R"(walk to Dining/EastAisle within 10s
walk to Dining/KitchenApproach within 10s
ui click ConversationUI/E within 2s
walk to Kitchen/Middle within 10s
)";
const std::string kBurger = kIntoTheKitchen + R"(walk to Stove/Spot within 10s
ui click ConversationUI/E within 2s
expect log "INTRACTED" within 2f
walk to Kitchen/West within 10s
walk to BreadTable/Spot within 10s
ui click ConversationUI/E within 2s
wait until log "burgerIsReady" within 16s
walk to Kitchen/West within 10s
walk to Stove/Spot within 10s
ui click ConversationUI/E within 2s
walk to Kitchen/West within 10s
walk to BreadTable/Spot within 10s
ui click ConversationUI/E within 2s
expect field BreadTable/TablePickUpBread.BurgerIsCompleated == true within 2f
walk to Kitchen/Middle within 10s
walk to Kitchen/AtDoor within 10s
ui click ConversationUI/E within 2s
walk to Dining/KitchenApproach within 10s
walk to Dining/EastAisle within 10s
walk to TalkZone/Spot within 10s
ui click ConversationUI/E within 2s
expect field TalkZone/TableColliderLevel3.PlayerCanSit == true within 2f
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
expect field TalkZone/TableColliderLevel3.subN == 0 within 2f
walk to Dining/SeatApproach within 10s
)";

const std::string kOutOfTheBigRoom = ThroughDoor("BigRoomDoorInside", "BigRoomDoorOutside");
const std::string kIntoTheStoreroom =
    kOutOfTheBigRoom + ThroughDoor("WarehouseDoorOutside", "WarehouseDoorInside");
const std::string kWrenchToTheCell = kIntoTheStoreroom + R"(walk to Tool/Spot within 10s
ui click ConversationUI/E within 2s
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
)" + ThroughDoor("WarehouseDoorInside", "WarehouseDoorOutside") +
                                     ThroughDoor("BigRoomDoorOutside", "BigRoomDoorInside") +
                                     R"(walk to Path/AtCell within 10s
)";
// 0427 on the door keypad's step buttons, then in at the small room's door.
const std::string kIntoTheSmallRoom = kOutOfTheBigRoom + R"(walk to Path/AtDoorKeyPad within 10s
ui click ConversationUI/E within 2s
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
ui click KeypadUI/DoorPadButtons/Y
wait 1f
ui click KeypadUI/DoorPadButtons/Y
wait 1f
ui click KeypadUI/DoorPadButtons/Y
wait 1f
ui click KeypadUI/DoorPadButtons/Y
wait 1f
ui click KeypadUI/DoorPadButtons/U
wait 1f
ui click KeypadUI/DoorPadButtons/U
wait 1f
ui click KeypadUI/DoorPadButtons/I
wait 1f
ui click KeypadUI/DoorPadButtons/I
wait 1f
ui click KeypadUI/DoorPadButtons/I
wait 1f
ui click KeypadUI/DoorPadButtons/I
wait 1f
ui click KeypadUI/DoorPadButtons/I
wait 1f
ui click KeypadUI/DoorPadButtons/I
wait 1f
ui click KeypadUI/DoorPadButtons/I
wait 1f
expect field SmallRoomDoor/SmartDoor.DoorIsLocked == false within 2f
)" + ThroughDoor("SmallRoomDoorOutside", "SmallRoomDoorInside");
// By the safe, which unlocks the computer room, and across to its door.
const std::string kToTheComputerRoom = kIntoTheSmallRoom + R"(walk to Path/AtSafe within 10s
expect field ComputerRoomDoor/SmartDoor.DoorIsLocked == false within 1s
)" + ThroughDoor("SmallRoomDoorInside", "SmallRoomDoorOutside") +
                                       ThroughDoor("WarehouseDoorOutside", "WarehouseDoorInside");
// The whole rescue: the lock broken, the thanks, the wrench put back, the exit door opened.
const std::string kThroughTheExitDoor = kWrenchToTheCell + R"(ui click ConversationUI/E within 2s
expect log "Break lock" within 2f
walk to ThankYou/Marker within 5s
ui click ConversationUI/E within 2s
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
wait 0.5s
ui click ConversationUI/Subtitle/SkipButton
expect field ThankYou/Thankyou.subN == 0 within 2f
)" + ThroughDoor("BigRoomDoorInside", "BigRoomDoorOutside") +
                                        ThroughDoor("WarehouseDoorOutside", "WarehouseDoorInside") +
                                        R"(walk to Tool/Spot within 10s
ui click ConversationUI/E within 2s
expect field Tool/PickUpTool.HasTool == false within 2f
)" + ThroughDoor("WarehouseDoorInside", "WarehouseDoorOutside") +
                                        R"(walk to Path/AtDoorKeyPad within 10s
walk to Path/ExitDoorOutside within 15s
ui click ConversationUI/E within 2s
expect field @checkIfEverythingIsDone.DoorIsLocked == false within 2f
ui click ConversationUI/E within 2s
expect field @checkIfEverythingIsDone.isOpen == true within 2f
wait 1s
walk to Path/ExitDoorInside within 5s
)";

struct Row {
    const char* scene;
    const char* zone;  // the object of the script that offers the prompt
    std::string way;   // from the scene's start to where the last walk begins
    const char* to;    // where the player stands to be offered it
    const char* tap;   // the prompt
    const char* does;  // what the tap does
    // A seat takes the stick away as the player reaches its edge (he is about to sit), so the
    // last steps onto it are a teleport.
    bool seat = false;
};

const Row kRows[] = {
    {"SampleScene", "Counter", "", "Counter/Stand", "ConversationUI/E",
     "expect field @TableCollider.subN == 1 within 2f"},
    {"SampleScene", "ExitRemark", kOrderTalk, "ExitRemark", "ConversationUI/E",
     "expect field ConversationUI/Subtitle/DorvyTextGB/DorvyText/Text.text == \"Wait sir! have a "
     "sit, your burger is almost done.\" within 2f"},
    {"SampleScene", "Seat", kOrderTalk + "walk to Dining/SeatApproach within 15s\n", "Seat/Spot",
     "ConversationUI/E", "expect log \"Sit\" within 2f", true},
    {"SampleScene", "Tank/DeadFish/Remark", kSitTillTheFishDies, "Tank/DeadFish/Remark",
     "ConversationUI/E", "expect field @FirstPersonController.SpeedM == 0 within 2f"},
    {"SampleScene", "Kitchen/BackDoorZone",
     kLastTalk + "walk to Dining/KitchenApproach within 10s\nwalk to Kitchen/Doorway within 10s\n",
     "Kitchen/BackDoorZone/Spot", "ConversationUI/E", "expect log \"OpenTheDoor\" within 2f"},

    {"Warehouse", "Doors/StairsDoor/Zone", "", "Route/HallSide", "ConversationUI/E",
     "expect log \"exit door stair\" within 2f"},
    {"Warehouse", "Doors/WarehouseDoor/Zone",
     kStairsDoor + "walk to Route/CorridorSouth within 10s\n", "Route/CorridorNorth",
     "ConversationUI/E", "expect log \"exit door stair\" within 2f"},
    {"Warehouse", "PattyZone", kToTheWarehouse, "PattyZone/Spot", "ConversationUI/E",
     "expect field PattyZone/PattyPickUp.HasPatty == true within 2f"},
    {"Warehouse", "ExitZone", kToTheWarehouse, "ExitZone/Spot", "ConversationUI/E",
     "expect field @FirstPersonController.SpeedM == 0 within 2f"},
    {"Warehouse", "ShutterZone", kToTheWarehouse, "ShutterZone/Spot", "ConversationUI/E",
     "expect field Shutter/exitingTheWearhouse.subN == 1 within 2f"},
    {"Warehouse", "Shutter", kToTheWarehouse, "ShutterZone/Spot", "ConversationUI/E",
     "expect field Shutter/exitingTheWearhouse.subN == 1 within 2f"},

    {"level3", "TalkZone", "walk to Dining/SeatApproach within 15s\n", "TalkZone/Spot",
     "ConversationUI/E", "expect field TalkZone/TableColliderLevel3.subN == 1 within 2f"},
    {"level3", "KitchenDoor/Zone", kTableTalk + "walk to Dining/EastAisle within 10s\n",
     "Dining/KitchenApproach", "ConversationUI/E", "expect log \"exit door stair\" within 2f"},
    {"level3", "Stove", kIntoTheKitchen, "Stove/Spot", "ConversationUI/E",
     "expect log \"INTRACTED\" within 2f"},
    {"level3", "BreadTable",
     kIntoTheKitchen + "walk to Stove/Spot within 10s\nui click ConversationUI/E within 2s\n" +
         "walk to Kitchen/West within 10s\n",
     "BreadTable/Spot", "ConversationUI/E",
     "expect field Stove/KitchenTableGaz.HasBread == true within 2f"},
    {"level3", "Seat", kBurger, "Seat/Spot", "ConversationUI/E", "expect log \"Sit\" within 2f",
     true},

    {"Warehouse2", "BigRoomDoor/Zone", "", "Path/BigRoomDoorInside", "ConversationUI/E",
     "expect log \"exit door stair\" within 2f"},
    {"Warehouse2", "Cell", "", "Path/AtCell", "ConversationUI/E",
     "expect field Cell/TriggerGrivel.subN == 1 within 2f"},
    {"Warehouse2", "WarehouseDoor/Zone", kOutOfTheBigRoom, "Path/WarehouseDoorOutside",
     "ConversationUI/E", "expect log \"exit door stair\" within 2f"},
    {"Warehouse2", "Tool", kIntoTheStoreroom, "Tool/Spot", "ConversationUI/E",
     "expect field Tool/PickUpTool.HasTool == true within 2f"},
    {"Warehouse2", "ThankYou",
     kWrenchToTheCell +
         "ui click ConversationUI/E within 2s\nexpect log \"Break lock\" within 2f\n",
     "ThankYou/Marker", "ConversationUI/E", "expect field ThankYou/Thankyou.subN == 1 within 2f"},
    {"Warehouse2", "DoorKeyPad", kOutOfTheBigRoom, "Path/AtDoorKeyPad", "ConversationUI/E",
     "expect log \"pad 11\" within 2f"},
    // Locked until the keypad beside it: the tap answers with the locked sound, nothing opens.
    {"Warehouse2", "SmallRoomDoor/Zone",
     kOutOfTheBigRoom + "walk to Path/AtDoorKeyPad within 10s\n", "Path/SmallRoomDoorOutside",
     "ConversationUI/E", "expect field SmallRoomDoor/SmartDoor.isOpen == false within 2f"},
    {"Warehouse2", "SafeKeyPad", kIntoTheSmallRoom, "Path/AtSafe", "ConversationUI/E",
     "expect field ConversationUI/Subtitle/PlayerTextGB/PlayerText/Text.text == \"A safe with a "
     "four-wheel lock. If only I knew the code...\" within 2f"},
    {"Warehouse2", "ComputerRoomDoor/Zone", kToTheComputerRoom, "Path/ComputerRoomDoorOutside",
     "ConversationUI/E", "expect log \"exit door stair\" within 2f"},
    {"Warehouse2", "Computer",
     kToTheComputerRoom + "walk to Path/ComputerRoomDoorOutside within 15s\nui click "
                          "ConversationUI/E within 2s\nwait 1s\nwalk to "
                          "Path/ComputerRoomDoorInside within 5s\n",
     "ComputerZone/Spot", "ConversationUI/E",
     "expect field @computerRoomSystem.isDone == true within 2f"},
    {"Warehouse2", "ExitDoor/Zone", kOutOfTheBigRoom + "walk to Path/AtDoorKeyPad within 10s\n",
     "Path/ExitDoorOutside", "ConversationUI/E",
     "expect field @FirstPersonController.SpeedM == 0 within 2f"},
    {"Warehouse2", "ValetDoor", kThroughTheExitDoor, "ValetDoor/Spot", "KeypadUI/ValetPrompt",
     "expect scene Warehouse3 within 2f"},
};

// The story's prompt zones, as "scene: object path".
std::set<std::string> storyZones() {
    std::set<std::string> zones;
    ForEachStoryScene([&](const std::string& name, pf::Scene& scene) {
        for (pf::GameObject* o : scene.objects())
            for (PromptZone* z : o->GetComponents<PromptZone>())
                if (z->prompt()) zones.insert(name + ": " + o->path());
    });
    return zones;
}

}  // namespace

TEST(TouchPrompts, EveryPromptZoneOfTheStoryHasItsRow) {
    std::set<std::string> rows;
    for (const Row& r : kRows) rows.insert(std::string(r.scene) + ": " + r.zone);
    for (const std::string& zone : storyZones()) EXPECT_TRUE(rows.count(zone)) << zone;
    EXPECT_GT(rows.size(), 20u);
}

TEST(TouchPrompts, EachIsShownWhereThePlayerStandsAndATapDoesWhatItSays) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    for (const Row& r : kRows) {
        SCOPED_TRACE(std::string(r.scene) + ": " + r.zone);
        const std::filesystem::path file =
            dir / ("touch_prompt_" + std::to_string(::getpid()) + ".txt");
        {
            std::ofstream out(file);
            out << "scene load " << r.scene << "\nwait 5f\n"
                << r.way << (r.seat ? "teleport to " : "walk to ") << r.to
                << (r.seat ? "\n" : " within 20s\n") << "ui click " << r.tap << " within 2s\n"
                << r.does << "\n";
        }
        Playthrough run = Playthrough::play("--touch --script " + file.string());
        EXPECT_EQ(run.exitCode, 0) << run.everything.substr(
            run.everything.size() > 1500 ? run.everything.size() - 1500 : 0);
        std::filesystem::remove(file);
    }
}
