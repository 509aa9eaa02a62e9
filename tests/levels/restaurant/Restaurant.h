// A tiny restaurant built in code: the counter, the seat, the back door, the fish, the bubbles,
// the shared panels and a player, wired the way SampleScene wires them, on an engine with its
// services. Keys are pressed frame by frame; trigger steps are called directly.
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

        pf::GameObject* canvas = object("Canvas");
        ui.build(*this, canvas);
        listUI = object("ListUI", canvas);
        blink = object("Blink", canvas);
        standHint = object("PressSpaceToStandUp", canvas);
        standButton = object("StandUp", canvas);
        fade = object("FadeInScreen", canvas);
        stick = object("Stick", canvas);
        add<pf::Joystick>(stick, "Joystick");
        // The scene starts with these hidden, as SampleScene stores them.
        for (pf::GameObject* o : {listUI, blink, standHint, standButton, fade}) o->SetActive(false);

        playerObject = object("Player");
        playerObject->tag = "Player";
        player = add<FakeCollider>(playerObject, "FakeCollider");
        crate = add<FakeCollider>(object("Crate"), "FakeCollider");

        pf::GameObject* c = object("Counter");
        counter = add<TableCollider>(c, "TableCollider");
        pf::GameObject* b = object("Bubbles", c);
        bubbleEmitter = add<pf::ParticleSystem>(b, "ParticleSystem");
        bubbles = add<BubbleParticles>(b, "BubbleParticles");
        steam = object("Steam", c);
        tableHighlight = object("TableHighlight", c);
        returnHighlight = object("ReturnHighlight", c);
        dorvyWantsTalk = object("WantsTalk", c);
        seatHighlight = object("SeatHighlight");
        exitRemark = object("ExitRemark");

        pf::GameObject* tank = object("Tank");
        normalFish = object("NormalFish", tank);
        deadFish = object("DeadFish", tank);
        fishZone = object("FishZone", tank);
        tumbrel = object("Tumbrel");

        pf::GameObject* s = object("Seat");
        sitCam = object("SitCam", s);
        seat = add<SitDownTrigger>(s, "SitDownTrigger");

        pf::GameObject* d = object("BackDoorZone");
        doorHighlight = object("Highlight", d);
        door = add<DoorTrigger>(d, "DoorTrigger");

        counter->Text01 = "t01";
        counter->Text02 = "t02";
        counter->Text03 = "t03";
        counter->Text05 = "t05";
        counter->Text06 = "t06";
        counter->Text07 = "t07";
        counter->Text08 = "t08";
        counter->Text09 = "t09";
        counter->Text10 = "t10";
        counter->Highlighter = seatHighlight;
        counter->DoorHighlighter = doorHighlight;
        counter->TableHighlighter = tableHighlight;
        counter->PlayerWantToExitt = exitRemark;
        counter->Particel = steam;
        counter->_BubbleParticles = bubbles;
        counter->WarehouseTrigger = d;
        counter->ListUI = listUI;
        counter->SitDownCollider = s;
        ui.wire(*counter);

        seat->HighlightTable = returnHighlight;
        seat->Highlighter = seatHighlight;
        seat->blink = blink;
        seat->DorvyWantsTalk = dorvyWantsTalk;
        seat->FishTrigger = fishZone;
        seat->DeadFish = deadFish;
        seat->NormalFish = normalFish;
        seat->E = ui.E;
        seat->PlayerOB = playerObject;
        seat->SitCam = sitCam;
        seat->Tumbrel = tumbrel;
        seat->PressSpaceToStandUpUI = standHint;
        seat->standup = standButton;
        seat->_TableCollider = counter;

        door->FadeInScreen = fade;
        door->E = ui.E;
    }
    // The player controller, for the joystick the counter and the seat show and hide. It has
    // no mover here, so it stays switched off; only its statics and stick are used.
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
