#include "game/levels/restaurant/KitchenTableGaz.h"

#include "game/conversation/Panels.h"
#include "game/player/FirstPersonController.h"
#include "game/player/SmartDoor.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

void KitchenTableGaz::Start() {
    Show(BreadHighlighter, false);
    Show(OtherPatty, false);
    PlayerHasBurger = true;  // the level opens with the raw patty from the warehouse in hand
    Show(NewPlayerPatty, false);
    Show(PlayerPatty, true);
}

void KitchenTableGaz::Update() {
    if (Input::GetKeyDown(Key::E) && IsInside) Interacted();
    // After a line the player steps off and back on before the stove answers again.
    if (closeGatedLine(Subtitle)) {
        IsDone = true;
        Show(E, false);
        IsInside = false;
    }
}

void KitchenTableGaz::say(const std::string& line) {
    showGatedLine(PlayerTextGB, PlayerText, line, Subtitle, E);
}

void KitchenTableGaz::Interacted() {
    if (!IsInside) return;
    Show(GazHighlighter, false);
    if (PlayerHasBurger && Baked) return;
    if (PlayerHasBurger) {
        _SmartDoor->DoorIsLocked = true;
        Debug::Log("INTRACTED");
        IsDone = true;
        Show(OtherPatty, true);
        Show(PlayerPatty, false);
        PlayerHasBurger = false;
        Invoke(&KitchenTableGaz::BurgerReady, kCookSeconds);
        Show(BreadHighlighter, true);
    } else if (BurgerIsReady && HasBread) {
        Show(GazHighlighter, false);
        Show(BreadHighlighter, true);
        IsDone = true;
        Show(OtherPatty, false);
        Show(NewPlayerPatty, true);
        PlayerHasBurger = true;
        Baked = true;
        IsDoneCompleatly = true;
        Show(Subtitle, false);
        FirstPersonController::SpeedM = 1;
    } else if (BurgerIsReady) {
        Show(BreadHighlighter, true);
        say(Text01);
    } else if (HasBread) {
        say(Text02);
    } else {
        say(Text03);
        Show(BreadHighlighter, true);
    }
}

// Also ends a line still up, and frees the player; the gate stays as it is.
void KitchenTableGaz::BurgerReady() {
    Debug::Log("burgerIsReady");
    bingsound->Play();
    BurgerIsReady = true;
    Show(Subtitle, false);
    FirstPersonController::SpeedM = 1;
    Show(GazHighlighter, true);
}

void KitchenTableGaz::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, !IsDone && !IsDoneCompleatly, IsInside, E, promptAction);
}

// Anything leaving counts.
void KitchenTableGaz::OnTriggerExit(Collider& other) {
    panels::Leave(other, false, IsInside, E);
    IsDone = false;
}

PF_REGISTER(KitchenTableGaz, [](ClassBuilder<KitchenTableGaz>& c) {
    c.field("promptAction", &KitchenTableGaz::promptAction);
    c.group("Lines");
    c.field("Text01", &KitchenTableGaz::Text01);
    c.field("Text02", &KitchenTableGaz::Text02);
    c.field("Text03", &KitchenTableGaz::Text03);
    c.group("Scene");
    c.field("GazHighlighter", &KitchenTableGaz::GazHighlighter);
    c.field("BreadHighlighter", &KitchenTableGaz::BreadHighlighter);
    c.field("_SmartDoor", &KitchenTableGaz::_SmartDoor);
    c.field("bingsound", &KitchenTableGaz::bingsound);
    c.field("Subtitle", &KitchenTableGaz::Subtitle);
    c.field("PlayerTextGB", &KitchenTableGaz::PlayerTextGB);
    c.field("PlayerText", &KitchenTableGaz::PlayerText);
    c.field("E", &KitchenTableGaz::E);
    c.field("PlayerPatty", &KitchenTableGaz::PlayerPatty);
    c.field("NewPlayerPatty", &KitchenTableGaz::NewPlayerPatty);
    c.field("OtherPatty", &KitchenTableGaz::OtherPatty);
    c.group("State");
    c.field("IsInside", &KitchenTableGaz::IsInside);
    c.field("IsDone", &KitchenTableGaz::IsDone);
    c.field("PlayerHasBurger", &KitchenTableGaz::PlayerHasBurger);
    c.field("Baked", &KitchenTableGaz::Baked);
    c.field("IsDoneCompleatly", &KitchenTableGaz::IsDoneCompleatly);
    c.field("HasBread", &KitchenTableGaz::HasBread);
    c.group("");
    SkipGate::describeGate(c);
    c.step("Interacted", &KitchenTableGaz::Interacted);
    c.step("BurgerReady", &KitchenTableGaz::BurgerReady);
});
