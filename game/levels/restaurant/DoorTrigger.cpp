#include "game/levels/restaurant/DoorTrigger.h"

#include "game/conversation/Panels.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void DoorTrigger::Start() { panels::Show(FadeInScreen, false); }

void DoorTrigger::Update() {
    if (IsClose && Input::GetKeyDown(Key::E)) unloackDoor();
}

void DoorTrigger::unloackDoor() {
    if (!IsClose) return;
    Debug::Log("OpenTheDoor");
    // The prompt stays up; the fade covers it.
    panels::Show(FadeInScreen, true);
    FirstPersonController::SpeedM = 0;
    Invoke(&DoorTrigger::GoToWarehouse, kFadeSeconds);
}

void DoorTrigger::GoToWarehouse() {
    // Written before the load so the warehouse starts with a free player.
    FirstPersonController::SpeedM = 1;
    SceneManager::LoadScene("Warehouse");
}

void DoorTrigger::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, true, IsClose, E, promptAction);
}

void DoorTrigger::OnTriggerExit(Collider& other) { panels::Leave(other, IsClose, E); }

PF_REGISTER(DoorTrigger, [](ClassBuilder<DoorTrigger>& c) {
    c.field(PF_MEMBER(DoorTrigger::promptAction));
    c.field(PF_MEMBER(DoorTrigger::FadeInScreen));
    c.field(PF_MEMBER(DoorTrigger::E));
    c.step(PF_MEMBER(DoorTrigger::unloackDoor));
    c.step(PF_MEMBER(DoorTrigger::GoToWarehouse));
});
