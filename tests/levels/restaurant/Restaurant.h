// A tiny restaurant from a scene text: the counter, the seat, the back door, the fish, the
// bubbles, the shared panels and a player, wired as SampleScene wires them and checked by the
// scene loader, on an engine with its services. Keys are pressed frame by frame; trigger steps
// are called directly.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/cutscenes/BubbleParticles.h"
#include "game/levels/restaurant/DoorTrigger.h"
#include "game/levels/restaurant/SitDownTrigger.h"
#include "game/levels/restaurant/TableCollider.h"
#include "game/player/FirstPersonController.h"
#include "platform/components.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "tests/support/GameWorld.h"

// 10 ms frames: the 0.4 s gate, the 0.13 s blink and the 7 s fish fall on whole frames.
constexpr float kDt = 0.01f;

// Stands in for a scene the restaurant loads; records what the player statics were when it woke.
class ArrivalProbe : public pf::Behaviour {
  public:
    static inline float speedAtAwake = -1;
    void Awake() override { speedAtAwake = FirstPersonController::SpeedM; }
};

// The scene the fixture plays. To add an object: write it here with its references, and, if a
// test needs it by hand, one line in the constructor below.
inline constexpr std::string_view kRestaurantText = R"({"scene": "Restaurant", "objects": [
  { "prefab": "SpeechPanels", "children": [
    // The scene starts with these hidden, as SampleScene stores them.
    { "name": "ListUI", "active": false },
    { "name": "Blink", "active": false },
    { "name": "PressSpaceToStandUp", "active": false },
    { "name": "StandUp", "active": false },
    { "name": "FadeInScreen", "active": false },
    { "name": "Stick", "components": [ { "type": "Joystick" } ] } ] },
  { "name": "Player", "tag": "Player", "components": [ { "type": "FakeCollider" } ] },
  { "name": "Crate", "components": [ { "type": "FakeCollider" } ] },
  { "name": "Counter",
    "components": [
      { "type": "TableCollider",
        "Text01": "t01", "Text02": "t02", "Text03": "t03", "Text05": "t05", "Text06": "t06",
        "Text07": "t07", "Text08": "t08", "Text09": "t09", "Text10": "t10",
        "Highlighter": "SeatHighlight", "DoorHighlighter": "BackDoorZone/Highlight",
        "TableHighlighter": "Counter/TableHighlight", "PlayerWantToExitt": "ExitRemark",
        "Particel": "Counter/Steam", "_BubbleParticles": "Counter/Bubbles",
        "WarehouseTrigger": "BackDoorZone", "ListUI": "Canvas/ListUI", "SitDownCollider": "Seat",
        "E": "Canvas/E", "Subtitle": "Canvas/Subtitle",
        "PlayerTextGB": "Canvas/Subtitle/PlayerTextGB",
        "PlayerText": "Canvas/Subtitle/PlayerTextGB/PlayerText",
        "DorvyTextGB": "Canvas/Subtitle/DorvyTextGB",
        "DorvyText": "Canvas/Subtitle/DorvyTextGB/DorvyText" } ],
    "children": [
      { "name": "Bubbles",
        "components": [ { "type": "ParticleSystem" }, { "type": "BubbleParticles" } ] },
      { "name": "Steam" },
      { "name": "TableHighlight" },
      { "name": "ReturnHighlight" },
      { "name": "WantsTalk" } ] },
  { "name": "SeatHighlight" },
  { "name": "ExitRemark" },
  { "name": "Tank",
    "children": [ { "name": "NormalFish" }, { "name": "DeadFish" }, { "name": "FishZone" } ] },
  { "name": "Tumbrel" },
  { "name": "Seat",
    "components": [
      { "type": "SitDownTrigger",
        "HighlightTable": "Counter/ReturnHighlight", "Highlighter": "SeatHighlight",
        "blink": "Canvas/Blink", "DorvyWantsTalk": "Counter/WantsTalk",
        "FishTrigger": "Tank/FishZone", "DeadFish": "Tank/DeadFish",
        "NormalFish": "Tank/NormalFish", "E": "Canvas/E", "PlayerOB": "Player",
        "SitCam": "Seat/SitCam", "Tumbrel": "Tumbrel",
        "PressSpaceToStandUpUI": "Canvas/PressSpaceToStandUp", "standup": "Canvas/StandUp",
        "_TableCollider": "Counter" } ],
    "children": [ { "name": "SitCam" } ] },
  { "name": "BackDoorZone",
    "components": [
      { "type": "DoorTrigger", "FadeInScreen": "Canvas/FadeInScreen", "E": "Canvas/E" } ],
    "children": [ { "name": "Highlight" } ] }
]})";

struct Restaurant : GameWorld {
    SpeechPanels ui;
    // The player and something else that walks into volumes.
    pf::GameObject* playerObject = nullptr;
    FakeCollider* player = nullptr;
    FakeCollider* crate = nullptr;
    FirstPersonController* fpc = nullptr;
    pf::GameObject* stick = nullptr;
    // The counter and what it lights and switches.
    TableCollider* counter = nullptr;
    BubbleParticles* bubbles = nullptr;
    pf::ParticleSystem* bubbleEmitter = nullptr;
    pf::GameObject *steam = nullptr, *tableHighlight = nullptr, *seatHighlight = nullptr,
                   *doorHighlight = nullptr, *exitRemark = nullptr, *listUI = nullptr;
    // The seat and the tank.
    SitDownTrigger* seat = nullptr;
    pf::GameObject *returnHighlight = nullptr, *blink = nullptr, *dorvyWantsTalk = nullptr,
                   *fishZone = nullptr, *deadFish = nullptr, *normalFish = nullptr,
                   *sitCam = nullptr, *tumbrel = nullptr, *standHint = nullptr,
                   *standButton = nullptr;
    // The back door.
    DoorTrigger* door = nullptr;
    pf::GameObject* fade = nullptr;

    Restaurant() : GameWorld("Restaurant", kDt) {
        ArrivalProbe::speedAtAwake = -1;
        engine.setSceneFactory({"Restaurant", "Warehouse"},
                               [](const std::string& name, std::string& error) {
                                   std::unique_ptr<pf::Scene> s;
                                   if (name != "Warehouse") {
                                       error = "only the warehouse is made on demand";
                                       return s;
                                   }
                                   s = std::make_unique<pf::Scene>(name);
                                   add<ArrivalProbe>(*s, s->createObject("Probe"), "ArrivalProbe");
                                   return s;
                               });
        load(kRestaurantText);
        ui.find(*this);
        listUI = at("Canvas/ListUI");
        blink = at("Canvas/Blink");
        standHint = at("Canvas/PressSpaceToStandUp");
        standButton = at("Canvas/StandUp");
        fade = at("Canvas/FadeInScreen");
        stick = at("Canvas/Stick");
        playerObject = at("Player");
        player = at<FakeCollider>("Player");
        crate = at<FakeCollider>("Crate");
        counter = at<TableCollider>("Counter");
        bubbleEmitter = at<pf::ParticleSystem>("Counter/Bubbles");
        bubbles = at<BubbleParticles>("Counter/Bubbles");
        steam = at("Counter/Steam");
        tableHighlight = at("Counter/TableHighlight");
        returnHighlight = at("Counter/ReturnHighlight");
        dorvyWantsTalk = at("Counter/WantsTalk");
        seatHighlight = at("SeatHighlight");
        exitRemark = at("ExitRemark");
        normalFish = at("Tank/NormalFish");
        deadFish = at("Tank/DeadFish");
        fishZone = at("Tank/FishZone");
        tumbrel = at("Tumbrel");
        seat = at<SitDownTrigger>("Seat");
        sitCam = at("Seat/SitCam");
        door = at<DoorTrigger>("BackDoorZone");
        doorHighlight = at("BackDoorZone/Highlight");
    }
    // The player controller, for the joystick the counter and the seat show and hide. It has
    // no mover here, so it stays switched off; only its statics and stick are used. Added in
    // code, as a scene text would be refused a controller without its mover and camera.
    void withPlayerController() {
        fpc = add<FirstPersonController>(playerObject, "FirstPersonController");
        fpc->joystickObj = stick;
        fpc->joystick = stick->GetComponent<pf::Joystick>();
    }

    // What the subtitle shows: "" when hidden, else the visible speaker and the line.
    std::string shown() const { return ui.shown("dorvane"); }

    // ---- the story up to a point ----
    // At the counter with the prompt up.
    void atCounter() {
        frame();
        counter->OnTriggerEnter(*player);
    }
    // Through the first talk: greeting, order, the player's line, "go and sit".
    void order() {
        atCounter();
        press(pf::Key::E);
        wait(0.5f);
        press(pf::Key::Space);  // the order menu
        counter->HollambyPattySelected();
        frame();
        wait(0.5f);
        press(pf::Key::Space);  // Dorvane sends the player to sit
        wait(0.5f);
        press(pf::Key::Space);  // the close
        counter->OnTriggerExit(*player);
    }
    // Seated, and the fish has died.
    void sitUntilTheFishDies() {
        order();
        frame();  // the seat wakes, now that the counter has shown it
        seat->OnTriggerEnter(*player);
        press(pf::Key::E);
        wait(SitDownTrigger::kBlink + SitDownTrigger::kFishDies + 0.05f);
    }
    // Stood up with Space held long enough: the counter is in its last variant.
    void standUp() {
        sitUntilTheFishDies();
        hold(pf::Key::Space, 30);
        wait(0.3f);
    }
};
