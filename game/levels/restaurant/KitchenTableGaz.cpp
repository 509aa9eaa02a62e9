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
        // IsInside false makes E do nothing, and IsDone refuses a new arrival until OnTriggerExit
        // clears it.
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
    // Opens the two branches for a cooked patty: with HasBread the next E takes it back, without
    // it E speaks Text01.
    BurgerIsReady = true;
    Show(Subtitle, false);
    FirstPersonController::SpeedM = 1;
    Show(GazHighlighter, true);
}

void KitchenTableGaz::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, !IsDone && !IsDoneCompleatly, IsInside, E, promptAction);
}

// The player stepping off re-arms the stove.
void KitchenTableGaz::OnTriggerExit(Collider& other) {
    if (panels::Leave(other, IsInside, E)) IsDone = false;
}

PF_REGISTER(KitchenTableGaz, [](ClassBuilder<KitchenTableGaz>& c) {
    c.field(PF_MEMBER(KitchenTableGaz::promptAction));
    c.group("Lines");
    c.field(PF_MEMBER(KitchenTableGaz::Text01));
    c.field(PF_MEMBER(KitchenTableGaz::Text02));
    c.field(PF_MEMBER(KitchenTableGaz::Text03));
    c.group("Scene");
    c.field(PF_MEMBER(KitchenTableGaz::GazHighlighter));
    c.field(PF_MEMBER(KitchenTableGaz::BreadHighlighter));
    c.field(PF_MEMBER(KitchenTableGaz::_SmartDoor));
    c.field(PF_MEMBER(KitchenTableGaz::bingsound));
    c.field(PF_MEMBER(KitchenTableGaz::Subtitle));
    c.field(PF_MEMBER(KitchenTableGaz::PlayerTextGB));
    c.field(PF_MEMBER(KitchenTableGaz::PlayerText));
    c.field(PF_MEMBER(KitchenTableGaz::E));
    c.field(PF_MEMBER(KitchenTableGaz::PlayerPatty));
    c.field(PF_MEMBER(KitchenTableGaz::NewPlayerPatty));
    c.field(PF_MEMBER(KitchenTableGaz::OtherPatty));
    c.group("State");
    c.field(PF_MEMBER(KitchenTableGaz::IsInside));
    c.field(PF_MEMBER(KitchenTableGaz::IsDone));
    c.field(PF_MEMBER(KitchenTableGaz::PlayerHasBurger));
    c.field(PF_MEMBER(KitchenTableGaz::Baked));
    c.field(PF_MEMBER(KitchenTableGaz::IsDoneCompleatly));
    c.field(PF_MEMBER(KitchenTableGaz::HasBread));
    c.group("");
    SkipGate::describeGate(c);
    c.step(PF_MEMBER(KitchenTableGaz::Interacted));
    c.step(PF_MEMBER(KitchenTableGaz::BurgerReady));
});
