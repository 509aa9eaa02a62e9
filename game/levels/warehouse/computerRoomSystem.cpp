#include "game/levels/warehouse/computerRoomSystem.h"

#include "game/conversation/Panels.h"
#include "game/conversation/Trigger.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void computerRoomSystem::Start() {
    if (isDone) {
        Debug::Log("ISWORKING??");
        panels::Show(ComputerGB, true);
    } else {
        panels::Show(PC_UI, false);
        panels::Show(ComputerGB, false);
    }
}

void computerRoomSystem::Update() {
    if (Input::GetKeyDown(Key::E) && _Trigger->IsInside && !isDone) Interact();
}

void computerRoomSystem::Interact() {
    if (!_Trigger->IsInside || isDone) return;
    FirstPersonController::SpeedM = 0;
    // Hidden here because Update leaves the prompt alone once isDone is set.
    panels::Show(E, false);
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    panels::Show(PC_UI, true);
    isDone = true;
}

void computerRoomSystem::LateUpdate() {
    PromptZone::LateUpdate();
    spamStoper = offering();
}

const GameObject& computerRoomSystem::volume() const { return _Trigger->gameObject(); }

bool computerRoomSystem::offersPrompt() const { return _Trigger->IsInside && !isDone; }

PF_REGISTER(computerRoomSystem, [](ClassBuilder<computerRoomSystem>& c) {
    c.field(PF_MEMBER(computerRoomSystem::promptAction));
    c.field(PF_MEMBER(computerRoomSystem::ComputerGB));
    c.field(PF_MEMBER(computerRoomSystem::PC_UI));
    c.field(PF_MEMBER(computerRoomSystem::E));
    c.field(PF_MEMBER(computerRoomSystem::_Trigger));
    c.field(PF_MEMBER(computerRoomSystem::spamStoper));
    c.field(PF_MEMBER(computerRoomSystem::isDone));
    c.step(PF_MEMBER(computerRoomSystem::Interact));
});
