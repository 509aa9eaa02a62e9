#include "game/levels/warehouse/checkIfEverythingIsDone.h"

#include "game/conversation/Panels.h"
#include "game/levels/warehouse/Collider2CheckIfAllDone.h"
#include "game/levels/warehouse/PickUpTool.h"
#include "game/levels/warehouse/Thankyou.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

bool checkIfEverythingIsDone::inside() const { return _Collider1->IsInside; }

void checkIfEverythingIsDone::Update() {
    swing();
    // A skip request stays raised until a frame finds the player inside with IsDone set. IsDone is
    // left alone here, so closing the line does not let E answer again.
    if ((Input::GetKeyDown(Key::Space) || skippit) && inside() && IsDone) {
        panels::Show(Subtitle, false);
        FirstPersonController::SpeedM = 1;
        skippit = false;
    }
    if (inside()) {
        if (IsDone) return;
        if (Input::GetKeyDown(Key::E) && !DoorIsLocked)
            ulockmydoor();
        else if (Input::GetKeyDown(Key::E) && DoorIsLocked)
            doorLocked();
    } else if (isOpen && !IsDone) {
        ToggleDoor(player->position());  // walked away: it closes behind the player
    }
}

// Opens the door in spite of its name; the lock is cleared in doorLocked. The checks repeat those
// in Update because this is also a registered step that can be called from elsewhere.
void checkIfEverythingIsDone::ulockmydoor() {
    if (!inside() || IsDone || DoorIsLocked) return;
    ToggleDoor(player->position());
    IsDone = true;
}

void checkIfEverythingIsDone::doorLocked() {
    if (!inside() || IsDone || !DoorIsLocked) return;
    // IsDone is not set on this path, so the next E gets past Update's check and finds the door
    // unlocked.
    if (_Thankyou->GrivelIsFree && _PickUpTool->IsDone && !_PickUpTool->HasTool) {
        DoorIsLocked = false;  // the rescue is complete; the next E opens
        return;
    }
    // With the captive still locked up this picks Text01, wherever the tool is. With him free and
    // HasTool still true it picks Text02.
    const std::string& line = _Thankyou->GrivelIsFree ? Text02 : Text01;
    panels::SayAsPlayer(line, Subtitle, PlayerTextGB, PlayerText, DorvyTextGB, E);
    // The player stays frozen until Update sees Space or skippit, which needs the IsDone set
    // below.
    FirstPersonController::SpeedM = 0;
    LockedDoorSound->Play();
    IsDone = true;
}

PF_REGISTER(checkIfEverythingIsDone, [](ClassBuilder<checkIfEverythingIsDone>& c) {
    c.group("Lines");
    c.field(PF_MEMBER(checkIfEverythingIsDone::Text01));
    c.field(PF_MEMBER(checkIfEverythingIsDone::Text02));
    c.group("Rescue");
    c.field(PF_MEMBER(checkIfEverythingIsDone::_PickUpTool));
    c.field(PF_MEMBER(checkIfEverythingIsDone::_Thankyou));
    c.group("Door");
    HingedDoor::describeLocks(c);
    c.field(PF_MEMBER(checkIfEverythingIsDone::_Collider1));
    HingedDoor::describeSwing(c);
    c.group("Conversation");
    c.field(PF_MEMBER(checkIfEverythingIsDone::E));
    c.field(PF_MEMBER(checkIfEverythingIsDone::Subtitle));
    c.field(PF_MEMBER(checkIfEverythingIsDone::PlayerText));
    c.field(PF_MEMBER(checkIfEverythingIsDone::PlayerTextGB));
    c.field(PF_MEMBER(checkIfEverythingIsDone::DorvyTextGB));
    c.field(PF_MEMBER(checkIfEverythingIsDone::skippit));
    c.step(PF_MEMBER(checkIfEverythingIsDone::ulockmydoor));
    c.step(PF_MEMBER(checkIfEverythingIsDone::doorLocked));
    c.step(PF_MEMBER(checkIfEverythingIsDone::skipit));
});
