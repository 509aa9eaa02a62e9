#include "game/levels/warehouse/SitDownTriggerLevel3.h"

#include "game/conversation/Panels.h"
#include "game/levels/Adverts.h"
#include "game/levels/warehouse/TableColliderLevel3.h"
#include "game/player/Accessibility.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

void SitDownTriggerLevel3::Start() {
    Show(BurgerEat, false);
    Show(SitCam, false);
    Show(PressSpaceToStandUpUI, false);
    IsSit = false;
    _TableCollider->SpeackN = 1;
}

// The order matters: a Space already held when the burger is finished stands the player up in
// that frame, and the E press that sits him down starts no hold until the next one.
void SitDownTriggerLevel3::Update() {
    eatingTimer();
    if (IsSit) eatingInput();
    if (IsClose && Input::GetKeyDown(Key::E) && !IsSit && !Eated) preSitDown();
    standUp();
    closeGatedLine(Subtitle);  // nothing of its own after: the seat's story is over
}

void SitDownTriggerLevel3::eatingTimer() {
    if (!IsEating) return;
    EatingTime += Time::deltaTime();
    if (EatingTime <= kEatSeconds) return;
    Debug::Log("Eated");
    Eated = true;
    Show(BurgerEat, false);
    Show(BurgerOnHand, false);
    Show(PressSpaceToStandUpUI, true);
    PlayerCanStandUp = true;
    Debug::Log("PlayerCanStandUp");
    IsEating = false;
    IsDone = true;
    adverts::ShowRewarded();
}

void SitDownTriggerLevel3::eatingInput() {
    // For a player who cannot hold the key: one press starts eating, the next one stops.
    if (Accessibility::pressToEat) {
        if (!Input::GetKeyDown(Key::E)) return;
        if (!SpamStoper02)
            spanstopper();
        else if (!Eated)
            eating();
        return;
    }
    if (Input::GetKey(Key::E) && !SpamStoper02)
        spanstopper();
    else if (Input::GetKeyUp(Key::E) && !Eated)
        eating();
}

void SitDownTriggerLevel3::standUp() {
    if (!PlayerCanStandUp || !IsDone || !IsSit) return;
    if (!Input::GetKey(Key::Space) && !skippit) return;
    Show(TableHighlighter, true);
    Show(PlayerOB, true);
    Show(SitCam, false);
    IsSit = false;
    Show(PressSpaceToStandUpUI, false);
    _TableCollider->IsDone = false;
    _TableCollider->SpeackN = 2;
    _TableCollider->PlayerCanSit = false;
    // The prompt went at sit-down; the line leaves it alone.
    showGatedLine(PlayerTextGB, PlayerText, Text01, Subtitle, nullptr);
    IsDone = true;
    Debug::Log("IsSpaming?");
    Show(BubbleGB, false);
}

void SitDownTriggerLevel3::preSitDown() {
    if (!IsClose || IsSit || Eated) return;
    Debug::Log("Sit");
    Show(SitHighlighter, false);
    Show(PlayerBurger, false);
    Show(SitCam, true);
    Show(PlayerOB, false);
    Show(E, false);
    IsSit = true;
    Show(HoldE, true);
    PlayerCanStandUp = false;
    // The skip control is shared by every line of the level: a request left from one of them
    // must not stand the player up the moment the meal ends. One made while seated still does.
    skippit = false;
}

void SitDownTriggerLevel3::spanstopper() {
    if (!IsSit || SpamStoper02) return;
    IsEating = true;
    Show(BurgerOnHand, false);
    Show(BurgerEat, true);
    Debug::Log("SppamingHold?");
    SpamStoper02 = true;
    Show(HoldE, false);
}

void SitDownTriggerLevel3::eating() {
    if (!IsSit || Eated) return;
    IsEating = false;
    Show(BurgerOnHand, true);
    Show(BurgerEat, false);
    Debug::Log("SppamingUP?");
    SpamStoper02 = false;
    EatingTime = 0;
    Show(HoldE, true);
}

void SitDownTriggerLevel3::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, !IsClose && _TableCollider->PlayerCanSit, IsClose, E, promptAction);
}

void SitDownTriggerLevel3::OnTriggerExit(Collider& other) { panels::Leave(other, IsClose, E); }

PF_REGISTER(SitDownTriggerLevel3, [](ClassBuilder<SitDownTriggerLevel3>& c) {
    c.field(PF_MEMBER(SitDownTriggerLevel3::promptAction));
    using T = SitDownTriggerLevel3;
    c.group("Lines");
    c.field(PF_MEMBER(T::Text01));
    c.group("Scene");
    c.field(PF_MEMBER(T::SitHighlighter));
    c.field(PF_MEMBER(T::TableHighlighter));
    c.field(PF_MEMBER(T::_TableCollider));
    c.field(PF_MEMBER(T::BubbleGB));
    c.field(PF_MEMBER(T::Subtitle));
    c.field(PF_MEMBER(T::PlayerText));
    c.field(PF_MEMBER(T::PlayerTextGB));
    c.field(PF_MEMBER(T::PlayerBurger));
    c.field(PF_MEMBER(T::BurgerOnHand));
    c.field(PF_MEMBER(T::BurgerEat));
    c.field(PF_MEMBER(T::HoldE));
    c.field(PF_MEMBER(T::E));
    c.field(PF_MEMBER(T::PlayerOB));
    c.field(PF_MEMBER(T::SitCam));
    c.field(PF_MEMBER(T::PressSpaceToStandUpUI));
    c.group("State");
    c.field(PF_MEMBER(T::IsClose));
    c.field(PF_MEMBER(T::IsDone));
    c.field(PF_MEMBER(T::PlayerCanStandUp));
    c.field(PF_MEMBER(T::EatingTime));
    c.field(PF_MEMBER(T::IsEating));
    c.field(PF_MEMBER(T::Eated));
    c.group("");
    SkipGate::describeGate(c);
    c.step(PF_MEMBER(T::preSitDown));
    c.step(PF_MEMBER(T::spanstopper));
    c.step(PF_MEMBER(T::eating));
});
