#include "game/levels/warehouse/ExitWarehouse.h"

#include "game/conversation/Panels.h"
#include "game/levels/restaurant/PattyPickUp.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

void ExitWarehouse::Start() {
    Show(FadeInScreen, false);
    DoorSound->Play();
}

void ExitWarehouse::Update() {
    // No gate: the line goes as soon as Space comes. It also frees a player in the fade, who
    // may then walk until the load.
    if (IsInside && (Input::GetKeyDown(Key::Space) || skippit)) {
        Show(Subtitle, false);
        FirstPersonController::SpeedM = 1;
        skippit = false;
    }
    // Tested after the skip, so when Space and a first E fall in the same frame the line still
    // ends up showing and the player stopped.
    if (Input::GetKeyDown(Key::E) && IsInside && !isDone) exitDoor();
}

void ExitWarehouse::exitDoor() {
    if (!IsInside || isDone) return;
    if (_PattyPickUp->HasPatty) {
        Debug::Log("Spaming?");
        Show(FadeInScreen, true);
        FirstPersonController::SpeedM = 0;
        Invoke(&ExitWarehouse::ExitingWarehouse, kFadeSeconds);
        DoorSound->Play();
        Show(E_UI, false);
        isDone = true;
        return;
    }
    Show(E_UI, false);
    Show(Subtitle, true);
    Show(PlayerGB, true);
    panels::Say(PlayerText, Text01);
    isDone = true;
    FirstPersonController::SpeedM = 0;
}

void ExitWarehouse::skip() { skippit = true; }

void ExitWarehouse::ExitingWarehouse() {
    SceneManager::LoadScene("level3");
    // Seen by the next scene: the load comes at the end of the frame.
    FirstPersonController::SpeedM = 1;
}

void ExitWarehouse::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, !IsInside, IsInside, E_UI, promptAction);
}

void ExitWarehouse::OnTriggerExit(Collider& other) {
    if (!panels::Leave(other, IsInside, E_UI)) return;
    Show(Subtitle, false);
    isDone = false;
}

PF_REGISTER(ExitWarehouse, [](ClassBuilder<ExitWarehouse>& c) {
    c.field(PF_MEMBER(ExitWarehouse::promptAction));
    c.field(PF_MEMBER(ExitWarehouse::Text01));
    c.field(PF_MEMBER(ExitWarehouse::_PattyPickUp));
    c.field(PF_MEMBER(ExitWarehouse::E_UI));
    c.field(PF_MEMBER(ExitWarehouse::IsInside));
    c.field(PF_MEMBER(ExitWarehouse::FadeInScreen));
    c.field(PF_MEMBER(ExitWarehouse::DoorSound));
    c.field(PF_MEMBER(ExitWarehouse::Subtitle));
    c.field(PF_MEMBER(ExitWarehouse::PlayerGB));
    c.field(PF_MEMBER(ExitWarehouse::PlayerText));
    c.step(PF_MEMBER(ExitWarehouse::exitDoor));
    c.step(PF_MEMBER(ExitWarehouse::skip));
    c.step(PF_MEMBER(ExitWarehouse::ExitingWarehouse));
});
