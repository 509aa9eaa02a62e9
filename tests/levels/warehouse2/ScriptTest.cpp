// The second warehouse played by the game binary from content/scripts/warehouse2: by the
// rescue and by the safe with keyboard and mouse, by the safe with touch only, and the exit
// door refusing while the rescue is not done.
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {
// Lines the room hiding writes every frame the player spends in the corridor with the exit
// door open, and the scripts' own dumps, are looked at apart.
bool chatter(const std::string& line) {
    return line == "Hide SmallCoriddor" || line.rfind("dump ", 0) == 0;
}

// "dump X = object "X" active=... position=[x,y,z] ...": the active flag and the position.
struct Dumped {
    bool active = false;
    float x = 0, y = 0, z = 0;
};
std::vector<Dumped> dumpsOf(const Playthrough& run, const std::string& target) {
    std::vector<Dumped> out;
    const std::string head = "dump " + target + " = object ";
    for (const auto& l : run.story) {
        if (l.text.rfind(head, 0) != 0) continue;
        Dumped d;
        d.active = l.text.find(" active=true ") != std::string::npos;
        size_t at = l.text.find("position=[");
        if (at != std::string::npos)
            std::sscanf(l.text.c_str() + at, "position=[%f,%f,%f]", &d.x, &d.y, &d.z);
        out.push_back(d);
    }
    return out;
}
std::vector<bool> activeOf(const Playthrough& run, const std::string& target) {
    std::vector<bool> out;
    for (const Dumped& d : dumpsOf(run, target)) out.push_back(d.active);
    return out;
}
long dumpFrame(const Playthrough& run, const std::string& target, int nth) {
    const std::string head = "dump " + target + " = ";
    for (const auto& l : run.story)
        if (l.text.rfind(head, 0) == 0 && nth-- == 0) return l.frame;
    return -1;
}
}  // namespace

TEST(Warehouse2Script, FromTheBigRoomToWarehouse3ByTheRescue) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse2/rescue.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    const std::vector<std::string> story = {"exit door stair",
                                            "exit door stair",
                                            "Spaming?",  // out to the storeroom
                                            "exit door stair",
                                            "exit door stair",  // back to the cell
                                            "Break lock",
                                            "no advert manager: rewarded advert skipped",
                                            "IsSpaming?",
                                            "IsSpaming?",
                                            "exit door stair",
                                            "exit door stair",
                                            "Spaming?",  // the wrench back on its bench
                                            "exit door stair",
                                            "Spaming?",  // to the exit door and through it
                                            "arrived in Warehouse3"};
    EXPECT_EQ(run.lines(chatter), story);
    // The thanks and the advert come one second after the lock breaks.
    EXPECT_EQ(run.frameOf("no advert manager: rewarded advert skipped") - run.frameOf("Break lock"),
              60);
    EXPECT_EQ(activeOf(run, "Player/ToolInHand"), std::vector<bool>{true});
    EXPECT_EQ(activeOf(run, "Captive/Bars"), std::vector<bool>{false});
    EXPECT_EQ(activeOf(run, "Captive/AnimGrivel"), (std::vector<bool>{true, false}));
    EXPECT_EQ(activeOf(run, "Tool/Wrench"), std::vector<bool>{true});
    // Grivel walked after the player from the cell to the storeroom and stopped short of him.
    std::vector<Dumped> grivel = dumpsOf(run, "Captive/FollowingGrivel");
    std::vector<Dumped> player = dumpsOf(run, "Player");
    ASSERT_EQ(grivel.size(), 2u);
    ASSERT_EQ(player.size(), 1u);
    EXPECT_TRUE(grivel[0].active && grivel[1].active);
    EXPECT_LT(grivel[0].x, -2);  // set off from the cell
    float apart = std::hypot(grivel[1].x - player[0].x, grivel[1].z - player[0].z);
    EXPECT_GT(apart, 1.2f);
    EXPECT_LT(apart, 2.6f);
    EXPECT_GT(grivel[1].x, 1.5f);  // in the storeroom with him
}

TEST(Warehouse2Script, FromTheBigRoomToWarehouse3ByTheSafeAndTheComputer) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse2/safe.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    const std::vector<std::string> story = {
        "exit door stair",  // out of the big room
        "UnLocked!!",      "exit door stair",
        "Spaming?",                                             // the corridor keypad
        "exit door stair", "exit door stair",      "Spaming?",  // to the storeroom
        "exit door stair", "DoorIsLocked",                      // the computer room, locked in
        "exit door stair", "exit door stair",      "exit door stair",
        "Spaming?",  // back to the safe
        "UnLocked!!",      "arrived in Warehouse3"};
    EXPECT_EQ(run.lines(chatter), story);
    // The error box: up, closed, still closed 9.9 s later, back 10.1 s later, closed again.
    EXPECT_EQ(activeOf(run, "PC_UI/Desktop/ErrorBox"),
              (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(
        dumpFrame(run, "PC_UI/Desktop/ErrorBox", 2) - dumpFrame(run, "PC_UI/Desktop/ErrorBox", 1),
        594);
    EXPECT_EQ(activeOf(run, "Computer/MonitorWithVideo"), std::vector<bool>{true});
}

TEST(Warehouse2Script, ByTheSafeOnAPhoneWithTouchAlone) {
    Playthrough run =
        Playthrough::play("--touch --script content/scripts/warehouse2/safe_touch.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    // Each tap on the prompt reaches both keypads and the doors; each step checks its own volume.
    const std::vector<std::string> story = {
        "pad 1", "pad 1",      "exit door stair",  // the big room's door
        "pad 1", "pad 11",                         // the corridor keypad shows its buttons
        "pad 1", "UnLocked!!",                     // ...the other keypad, then the code
        "pad 1", "pad 1",      "exit door stair", "Spaming?",  // the small room's door
        "pad 1", "pad 1",      "UnLocked!!",      "arrived in Warehouse3"};
    EXPECT_EQ(run.lines(chatter), story);
}

TEST(Warehouse2Script, TheExitDoorRefusesWhileTheRescueIsNotDone) {
    Playthrough run = Playthrough::play("--script content/scripts/warehouse2/exit_refuses.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    const std::vector<std::string> story = {"exit door stair",
                                            "exit door stair",
                                            "Spaming?",
                                            "exit door stair",
                                            "exit door stair",
                                            "Break lock",
                                            "no advert manager: rewarded advert skipped",
                                            "exit door stair"};
    EXPECT_EQ(run.lines(chatter), story);
}

// The computer by touch: its prompt is there to tap at the computer, past the door's zone.
TEST(Warehouse2Script, TheComputerOnAPhoneByItsPrompt) {
    Playthrough run =
        Playthrough::play("--touch --script content/scripts/warehouse2/computer_touch.txt");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
}
