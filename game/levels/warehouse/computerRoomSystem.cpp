#include "game/levels/warehouse/computerRoomSystem.h"

#include "game/conversation/Panels.h"
#include "game/conversation/Trigger.h"
#include "game/player/FirstPersonController.h"
#include "game/player/InputHint.h"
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
    // The prompt shows whenever the player stands at the computer, even after another zone's
    // exit hid the shared prompt; after use it is left alone.
    if (_Trigger->IsInside) {
        if (!isDone && (!spamStoper || !E->activeSelf())) {
            spamStoper = true;
            InputHint::Offer(E, promptAction);
        }
    } else if (spamStoper && !isDone) {
        spamStoper = false;
        panels::Show(E, false);
    }
    if (Input::GetKeyDown(Key::E) && _Trigger->IsInside && !isDone) Interact();
}

void computerRoomSystem::Interact() {
    if (!_Trigger->IsInside || isDone) return;
    FirstPersonController::SpeedM = 0;
    panels::Show(E, false);
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    panels::Show(PC_UI, true);
    isDone = true;
}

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
