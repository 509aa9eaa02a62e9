#include "tests/levels/warehouse2/Warehouse2.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

using namespace pf;

PF_REGISTER(FakeCollider, [](ClassBuilder<FakeCollider>&) {});
PF_REGISTER(SoundRecorder, [](ClassBuilder<SoundRecorder>& c) { c.implements<AudioSource>(); });
PF_REGISTER(FlagAnimator, [](ClassBuilder<FlagAnimator>& c) { c.implements<Animator>(); });
PF_REGISTER(StandingAgent, [](ClassBuilder<StandingAgent>& c) { c.implements<NavMeshAgent>(); });

namespace {

constexpr std::string_view kWarehouse2Text = R"({"scene": "Warehouse2", "objects": [
  { "prefab": "SpeechPanels" },
  { "name": "Player", "tag": "Player", "position": [0, 1, 0],
    "components": [ { "type": "FakeCollider" } ] },
  { "name": "Crate", "components": [ { "type": "FakeCollider" } ] }
]})";

constexpr std::string_view kRescueText = R"(
  { "name": "Cell",
    "components": [
      { "type": "TriggerGrivel",
        "Text01": "g01", "Text02": "g02", "Text03": "g03", "Text04": "g04", "Text05": "g05",
        "Text06": "g06", "Text07": "g07",
        "_PickUpTool": "Tool", "Thankyou": "ThankYou", "NormalGrivel": "NormalGrivel",
        "AnimGrivel": "AnimGrivel", "oldLock": "OldLock", "oldDoor": "OldDoor",
        "newLock": "NewLock", "newDoor": "NewDoor", "ShatterSound": "Cell/Shatter",
        "ToolAnimation": "Swing",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB",
        "DorvyText": "Canvas/Subtitle/DorvyTextGB/DorvyText" } ],
    "children": [ { "name": "Shatter", "components": [ { "type": "SoundRecorder" } ] } ] },
  { "name": "Tool",
    "components": [
      { "type": "PickUpTool", "Text01": "p01", "_TriggerGrivel": "Cell",
        "PickUpSound": "Tool/PickUp", "ToolOnPlayerHand": "ToolInHand", "Tool": "Tool/ToolInPlace",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB" } ],
    "children": [ { "name": "ToolInPlace" },
                  { "name": "PickUp", "components": [ { "type": "SoundRecorder" } ] } ] },
  { "name": "ThankYou", "active": false,
    "components": [
      { "type": "Thankyou",
        "Text01": "y01", "Text02": "y02", "Text03": "y03", "Text04": "y04", "Text05": "y05",
        "Text06": "y06",
        "OldGrivelTrigger": "Cell", "Grivel": "AnimGrivel", "FollowingGrivel": "FollowingGrivel",
        "ThankYouTrigger": "ThanksMarker",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB",
        "DorvyText": "Canvas/Subtitle/DorvyTextGB/DorvyText" } ] },
  { "name": "NormalGrivel" },
  { "name": "AnimGrivel" },
  { "name": "OldLock" },
  { "name": "OldDoor" },
  { "name": "NewLock" },
  { "name": "NewDoor" },
  { "name": "ThanksMarker" },
  // The tool in the player's hand and its swing, beside the shared player.
  { "name": "ToolInHand" },
  { "name": "Swing", "components": [ { "type": "FlagAnimator" } ] },
  { "name": "FollowingGrivel",
    "components": [
      { "type": "StandingAgent" },
      { "type": "FlagAnimator" },
      { "type": "GrivelFolowPlayerManager", "Player": "Player", "Grivel": "FollowingGrivel",
        "GrivelAnim": "FollowingGrivel", "GrivelAnimated": "AnimGrivel" } ] })";

constexpr std::string_view kExitDoorText = R"(
  { "name": "ExitDoor", "position": [0, 1, 10],
    "components": [
      { "type": "checkIfEverythingIsDone", "Text01": "x01", "Text02": "x02",
        "_PickUpTool": "Tool", "_Thankyou": "ThankYou",
        "OpeningDoorSound": "ExitDoor/Opening", "LockedDoorSound": "ExitDoor/Locked",
        "DoorIsLocked": true, "_Collider1": "ExitDoor/Zone", "smooth": 4, "player": "Player",
        "pivot": "ExitDoor/Hinge",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB" } ],
    "children": [
      { "name": "Hinge" },
      { "name": "Zone",
        "components": [
          { "type": "Collider2CheckIfAllDone", "_checkIfEverythingIsDone": "ExitDoor",
            "E_UI": "Canvas/E" } ] },
      { "name": "Opening", "components": [ { "type": "SoundRecorder" } ] },
      { "name": "Locked", "components": [ { "type": "SoundRecorder" } ] } ] })";

// A working door with its zone, at the origin facing +Z.
constexpr std::string_view kDoorText = R"(
  { "name": "$door",
    "components": [
      { "type": "SmartDoor", "OpeningDoorSound": "$door/Opening", "LockedDoorSound": "$door/Locked",
        "_Collider1": "$door/Zone", "player": "Player", "pivot": "$door/Hinge", "smooth": 4 } ],
    "children": [
      { "name": "Hinge" },
      { "name": "Zone",
        "components": [ { "type": "Collider1", "_SmartDoor": "$door", "E_UI": "Canvas/E" } ] },
      { "name": "Opening", "components": [ { "type": "SoundRecorder" } ] },
      { "name": "Locked", "components": [ { "type": "SoundRecorder" } ] } ] })";

// Switched off, it never swings nor plays: its hinge and its sounds are its own object.
constexpr std::string_view kIdleDoorText = R"(
  { "name": "$door",
    "components": [
      { "type": "SmartDoor", "enabled": false, "DoorIsLocked": $locked, "pivot": "$door",
        "player": "Player", "OpeningDoorSound": "$door", "LockedDoorSound": "$door" },
      { "type": "SoundRecorder" } ] })";

constexpr std::string_view kKeypadText = R"(
  { "name": "KeyPad", "position": [2, 1, 0],
    "components": [
      { "type": "KeyPad", "Text01": "k01", "Password": $password, "IsSafeVallet": $safe,
        "IsVantle": $pursuit, "D1N": $d1, "D2N": $d2, "D3N": $d3, "D4N": $d4,
        "D1": "KeyPad/D1", "D2": "KeyPad/D2", "D3": "KeyPad/D3", "D4": "KeyPad/D4",
        "bbuttins": "StepButtons", "ClickSound": "KeyPad/Click",
        "UnLockedSound": "KeyPad/Unlocked", "_Door_ThatwillGetUnLocked": "LockedDoor",
        "ComputerRoomSmartDoor": "ComputerRoomDoor", "_Thankyou": "Thanks",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB" } ],
    "children": [
      { "name": "D1" }, { "name": "D2" }, { "name": "D3" }, { "name": "D4" },
      { "name": "Click", "components": [ { "type": "SoundRecorder" } ] },
      { "name": "Unlocked", "components": [ { "type": "SoundRecorder" } ] } ] },
  { "name": "StepButtons", "active": false },
  // The captive's thanks, over already: a safe keypad only re-arms it. Never shown, so its
  // scene references are its own object.
  { "name": "Thanks", "active": false,
    "components": [
      { "type": "Thankyou", "IsDone": true, "OldGrivelTrigger": "Thanks", "Grivel": "Thanks",
        "FollowingGrivel": "Thanks", "ThankYouTrigger": "Thanks",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB",
        "DorvyText": "Canvas/Subtitle/DorvyTextGB/DorvyText" } ] })";

// `text` with each "$name" put in.
std::string fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string out(text);
    for (const auto& [name, value] : values)
        for (size_t at = out.find(name); at != std::string::npos; at = out.find(name, at))
            out.replace(at, name.size(), value), at += value.size();
    return out;
}

const char* flag(bool on) { return on ? "true" : "false"; }

}  // namespace

void Warehouse2::open(std::string_view group) {
    load(kWarehouse2Text, group);
    ui.find(*this);
    canvas = at("Canvas");
    playerObject = at("Player");
    player = at<FakeCollider>("Player");
    crate = at<FakeCollider>("Crate");
}

std::string Warehouse2::doorText(std::string_view name) {
    return fill(kDoorText, {{"$door", std::string(name)}});
}

std::string Warehouse2::idleDoorText(std::string_view name, bool locked) {
    return fill(kIdleDoorText, {{"$door", std::string(name)}, {"$locked", flag(locked)}});
}

Warehouse2::Door Warehouse2::door(std::string_view name) const {
    const std::string n(name);
    return {at<SmartDoor>(n), at<Collider1>(n + "/Zone"), at<SoundRecorder>(n + "/Opening"),
            at<SoundRecorder>(n + "/Locked")};
}

void Warehouse2::buildKeypad(Mode mode, int password, int d1, int d2, int d3, int d4) {
    open(fill(kKeypadText, {{"$password", std::to_string(password)},
                            {"$safe", flag(mode == Mode::Safe)},
                            {"$pursuit", flag(mode == Mode::Pursuit)},
                            {"$d1", std::to_string(d1)},
                            {"$d2", std::to_string(d2)},
                            {"$d3", std::to_string(d3)},
                            {"$d4", std::to_string(d4)}}) +
         "," + idleDoorText("LockedDoor", true) + "," + idleDoorText("ComputerRoomDoor", true));
    keypad = at<KeyPad>("KeyPad");
    click = at<SoundRecorder>("KeyPad/Click");
    unlocked = at<SoundRecorder>("KeyPad/Unlocked");
    lockedDoor = at<SmartDoor>("LockedDoor");
    computerDoor = at<SmartDoor>("ComputerRoomDoor");
    thanks = at<Thankyou>("Thanks");
}

void Warehouse2::buildRescue() {
    open(kRescueText);
    findRescue();
}

void Warehouse2::findRescue() {
    cell = at<TriggerGrivel>("Cell");
    shatter = at<SoundRecorder>("Cell/Shatter");
    tool = at<PickUpTool>("Tool");
    toolInPlace = at("Tool/ToolInPlace");
    pickUp = at<SoundRecorder>("Tool/PickUp");
    thanksObject = at("ThankYou");
    thankyou = at<Thankyou>("ThankYou");
    normalGrivel = at("NormalGrivel");
    animGrivel = at("AnimGrivel");
    oldLock = at("OldLock");
    oldDoor = at("OldDoor");
    newLock = at("NewLock");
    newDoor = at("NewDoor");
    thanksMarker = at("ThanksMarker");
    toolInHand = at("ToolInHand");
    toolSwing = at<FlagAnimator>("Swing");
    followingGrivel = at("FollowingGrivel");
    agent = at<StandingAgent>("FollowingGrivel");
    walk = at<FlagAnimator>("FollowingGrivel");
    follow = at<GrivelFolowPlayerManager>("FollowingGrivel");
}

void Warehouse2::takeTool() {
    tool->OnTriggerEnter(*player);
    press(Key::E);
    press(Key::Space);
    tool->OnTriggerExit(*player);
}

void Warehouse2::breakLock() {
    cell->OnTriggerEnter(*player);
    press(Key::E);
    cell->OnTriggerExit(*player);
    wait(TriggerGrivel::kThanks + 0.05f);
}

void Warehouse2::hearThanks() {
    thankyou->OnTriggerEnter(*player);
    press(Key::E);
    wait(0.5f);
    press(Key::Space);
    wait(0.5f);
    press(Key::Space);
    thankyou->OnTriggerExit(*player);
}

void Warehouse2::putToolBack() {
    tool->OnTriggerEnter(*player);
    press(Key::E);
    tool->OnTriggerExit(*player);
}

std::string Warehouse2::rescueAndExitDoorText() {
    return std::string(kRescueText) + "," + std::string(kExitDoorText);
}

void Warehouse2::buildExitDoor() {
    open(rescueAndExitDoorText());
    findRescue();
    findExitDoor();
}

void Warehouse2::findExitDoor() {
    exitDoor = at<checkIfEverythingIsDone>("ExitDoor");
    exitZone = at<Collider2CheckIfAllDone>("ExitDoor/Zone");
    exitOpening = at<SoundRecorder>("ExitDoor/Opening");
    exitLocked = at<SoundRecorder>("ExitDoor/Locked");
}
