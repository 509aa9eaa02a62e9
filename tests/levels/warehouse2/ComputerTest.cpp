// The computer room: the prompt at the computer, using it once, the desktop's error box that
// keeps coming back and its video button that locks the door for half a minute.
#include <string>
#include <string_view>

#include "game/player/Collider1.h"
#include "tests/levels/warehouse2/Warehouse2.h"

using namespace pf;

namespace {
// The computer, its zone and its screen, and the door its video locks.
constexpr std::string_view kComputerText = R"(
  { "name": "Computer",
    "components": [
      { "type": "computerRoomSystem", "ComputerGB": "Computer/WorkingScreen", "PC_UI": "PC_UI",
        "E": "Canvas/E", "_Trigger": "ComputerZone" },
      { "type": "Windows98", "_computerRoomSystem": "Computer",
        "NormalComputer": "Computer/Monitor", "ComputerWithVid": "Computer/MonitorWithVideo",
        "_SmartDoor": "ComputerRoomDoor", "windowsUI": "PC_UI/Desktop",
        "ErrorUI": "PC_UI/Desktop/ErrorBox", "ClickSound": "Computer/Click" } ],
    "children": [
      { "name": "Click", "components": [ { "type": "SoundRecorder" } ] },
      { "name": "Monitor" },
      { "name": "MonitorWithVideo" },
      { "name": "WorkingScreen" } ] },
  { "name": "ComputerZone", "components": [ { "type": "Trigger" } ] },
  { "name": "PC_UI", "children": [ { "name": "Desktop", "children": [ { "name": "ErrorBox" } ] } ] })";

struct ComputerRoom : Warehouse2 {
    computerRoomSystem* pc = nullptr;
    Windows98* desktop = nullptr;
    Trigger* zone = nullptr;
    Door door;
    SoundRecorder* click = nullptr;
    GameObject *screen = nullptr, *windowsUI = nullptr, *errorBox = nullptr, *normal = nullptr,
               *video = nullptr, *working = nullptr;

    explicit ComputerRoom(bool usedAlready = false, bool videoAlready = false) {
        open(doorText("ComputerRoomDoor") + "," + std::string(kComputerText));
        door = Warehouse2::door("ComputerRoomDoor");
        pc = at<computerRoomSystem>("Computer");
        desktop = at<Windows98>("Computer");
        zone = at<Trigger>("ComputerZone");
        click = at<SoundRecorder>("Computer/Click");
        screen = at("PC_UI");
        windowsUI = at("PC_UI/Desktop");
        errorBox = at("PC_UI/Desktop/ErrorBox");
        normal = at("Computer/Monitor");
        video = at("Computer/MonitorWithVideo");
        working = at("Computer/WorkingScreen");
        pc->isDone = usedAlready;
        desktop->IsDone = videoAlready;
    }
    void walkUp() { zone->OnTriggerEnter(*player); }
    void useIt() {
        frame();
        walkUp();
        press(Key::E);
    }
};
}  // namespace

TEST(Computer, ThePromptShowsWhileThePlayerStandsThereUntilTheComputerIsUsed) {
    ComputerRoom r;
    r.frame();
    r.walkUp();
    r.frame();
    EXPECT_TRUE(r.ui.E->activeSelf());
    EXPECT_TRUE(r.pc->spamStoper);
    // Hidden by something else (the door zone's exit), it is back for the player still there:
    // by touch the prompt is the only way to use the computer.
    r.ui.E->SetActive(false);
    r.frame();
    EXPECT_TRUE(r.ui.E->activeSelf());
    r.zone->OnTriggerExit(*r.player);
    r.ui.E->SetActive(true);
    r.frame();
    EXPECT_FALSE(r.ui.E->activeSelf());
    EXPECT_FALSE(r.pc->spamStoper);
}

TEST(Computer, EUsesItOnce) {
    ComputerRoom r;
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    r.useIt();
    EXPECT_EQ(FirstPersonController::SpeedM, 0);
    EXPECT_FALSE(r.ui.E->activeSelf());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_TRUE(r.screen->activeSelf());
    EXPECT_TRUE(r.pc->isDone);
    // After use: E does nothing and the prompt stays hidden, in and out of the zone.
    r.screen->SetActive(false);
    FirstPersonController::SpeedM = 1;
    r.press(Key::E);
    r.pc->Interact();
    r.zone->OnTriggerExit(*r.player);
    r.frame();
    r.walkUp();
    r.frame();
    EXPECT_FALSE(r.screen->activeSelf());
    EXPECT_FALSE(r.ui.E->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
}

TEST(Computer, OutsideItsZoneNothingUsesIt) {
    ComputerRoom r;
    r.frame();
    r.press(Key::E);
    r.pc->Interact();
    EXPECT_FALSE(r.pc->isDone);
    EXPECT_FALSE(r.screen->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
}

TEST(Computer, StartsAsTheSceneLeftItsTwoFlags) {
    struct Case {
        bool used, video;
        bool normal, withVideo, desktop, working, screen;
        std::vector<std::string> log;
    };
    // Objects start shown; what is hidden is what the start steps hid.
    const Case cases[] = {
        {false, false, true, false, true, false, false, {}},
        {true, true, false, true, false, true, true, {"ISWORKING??"}},
        {true, false, true, true, true, true, true, {"ISWORKING??"}},
        {false, true, true, true, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.used) + std::to_string(c.video));
        ComputerRoom r(c.used, c.video);
        r.frame();
        EXPECT_EQ(r.normal->activeSelf(), c.normal);
        EXPECT_EQ(r.video->activeSelf(), c.withVideo);
        EXPECT_EQ(r.windowsUI->activeSelf(), c.desktop);
        EXPECT_EQ(r.working->activeSelf(), c.working);
        EXPECT_EQ(r.screen->activeSelf(), c.screen);
        EXPECT_EQ(r.log, c.log);
    }
}

TEST(Computer, TheErrorBoxComesBackTenSecondsAfterEachClosing) {
    ComputerRoom r;
    r.useIt();
    struct Step {
        float at;  // seconds since the first closing
        bool close;
        bool shown;  // after this step
    };
    // Closed at 0 and again at 12 (its first return was at 10): back at 10 and at 22.
    const Step steps[] = {{0, true, false},  {9.98f, false, false},  {10.02f, false, true},
                          {12, true, false}, {21.98f, false, false}, {22.02f, false, true},
                          {40, false, true}};
    float now = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        r.wait(s.at - now);
        now = s.at;
        if (s.close) r.desktop->Skip();
        EXPECT_EQ(r.errorBox->activeSelf(), s.shown);
    }
    EXPECT_EQ(r.click->plays, 2);
    EXPECT_TRUE(r.windowsUI->activeSelf());
    EXPECT_EQ(FirstPersonController::SpeedM, 0);  // the desktop holds the player
}

TEST(Computer, TheVideoFreesThePlayerAndLocksTheDoorForThirtySeconds) {
    ComputerRoom r;
    r.useIt();
    r.desktop->Skip();  // its return is already on the way
    r.wait(3);
    r.desktop->ZindleRoll();
    EXPECT_FALSE(r.normal->activeSelf());
    EXPECT_TRUE(r.video->activeSelf());
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_FALSE(r.windowsUI->activeSelf());
    EXPECT_TRUE(r.door.door->DoorIsLocked);
    EXPECT_TRUE(r.desktop->IsDone);
    // The player at the door: locked, then after 30 s it opens.
    r.door.zone->OnTriggerEnter(*r.player);
    r.press(Key::E);
    EXPECT_EQ(r.count("DoorIsLocked"), 1);
    EXPECT_FALSE(r.door.door->isOpen);
    r.wait(7.09f);  // 10 s after the closing: the box is back, behind the hidden desktop
    EXPECT_TRUE(r.errorBox->activeSelf());
    r.wait(22.88f);  // 29.98 s after the video started
    EXPECT_TRUE(r.door.door->DoorIsLocked);
    r.wait(0.04f);
    EXPECT_FALSE(r.door.door->DoorIsLocked);
    r.press(Key::E);
    EXPECT_TRUE(r.door.door->isOpen);
}

// A scene that stores the computer as used offers no prompt at it.
TEST(Computer, UsedAlreadyItOffersNoPrompt) {
    ComputerRoom r(true);
    r.frame();
    r.walkUp();
    r.frame(3);
    EXPECT_FALSE(r.ui.E->activeSelf());
    r.press(Key::E);
    EXPECT_EQ(FirstPersonController::SpeedM, 1);  // nothing to sit down at
}
