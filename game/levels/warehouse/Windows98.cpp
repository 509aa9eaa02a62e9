#include "game/levels/warehouse/Windows98.h"

#include "game/conversation/Panels.h"
#include "game/levels/warehouse/computerRoomSystem.h"
#include "game/player/FirstPersonController.h"
#include "game/player/SmartDoor.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

// Acts only when both flags agree. If the computer was used but the video not started, or the
// reverse, the objects stay as the scene stored them.
void Windows98::Start() {
    bool used = _computerRoomSystem->isDone;
    if (used && IsDone) {
        panels::Show(NormalComputer, false);
        panels::Show(ComputerWithVid, true);
        panels::Show(windowsUI, false);
    } else if (!used && !IsDone) {
        panels::Show(NormalComputer, true);
        panels::Show(ComputerWithVid, false);
    }
}

void Windows98::Error() { panels::Show(ErrorUI, true); }

void Windows98::Skip() {
    panels::Show(ErrorUI, false);
    Invoke(&Windows98::Error, kErrorReturns);
    ClickSound->Play();
}

// Cancels nothing: an error box already on its way back still comes.
void Windows98::ZindleRoll() {
    panels::Show(NormalComputer, false);
    panels::Show(ComputerWithVid, true);
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    FirstPersonController::SpeedM = 1;
    panels::Show(windowsUI, false);
    _SmartDoor->DoorIsLocked = true;
    Invoke(&Windows98::UnlockDoor, kDoorLocked);
    IsDone = true;
}

void Windows98::UnlockDoor() { _SmartDoor->DoorIsLocked = false; }

PF_REGISTER(Windows98, [](ClassBuilder<Windows98>& c) {
    c.field(PF_MEMBER(Windows98::_computerRoomSystem));
    c.field(PF_MEMBER(Windows98::NormalComputer));
    c.field(PF_MEMBER(Windows98::ComputerWithVid));
    c.field(PF_MEMBER(Windows98::_SmartDoor));
    c.field(PF_MEMBER(Windows98::windowsUI));
    c.field(PF_MEMBER(Windows98::ErrorUI));
    c.field(PF_MEMBER(Windows98::ClickSound));
    c.field(PF_MEMBER(Windows98::IsDone));
    c.step(PF_MEMBER(Windows98::Error));
    c.step(PF_MEMBER(Windows98::Skip));
    c.step(PF_MEMBER(Windows98::ZindleRoll));
    c.step(PF_MEMBER(Windows98::UnlockDoor));
});
