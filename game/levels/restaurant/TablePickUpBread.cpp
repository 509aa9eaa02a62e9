#include "game/levels/restaurant/TablePickUpBread.h"

#include "game/conversation/Panels.h"
#include "game/levels/restaurant/KitchenTableGaz.h"
#include "game/levels/warehouse/TableColliderLevel3.h"
#include "game/player/FirstPersonController.h"
#include "game/player/SmartDoor.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

void TablePickUpBread::Start() {
    Show(PlayerFirstBread, false);
    Show(PlayerSecondBread, false);
}

void TablePickUpBread::Update() {
    if (Input::GetKeyDown(Key::E) && IsInside) Interacted();
    if (closeGatedLine(Subtitle)) {
        // As at the stove, the player has to step off before E answers again: IsInside is now
        // false, and IsDone refuses a new arrival until OnTriggerExit clears it.
        IsDone = true;
        Show(E, false);
        IsInside = false;
    }
}

void TablePickUpBread::say(const std::string& line) {
    Show(SpaceToSkip, true);
    showGatedLine(PlayerTextGB, PlayerText, line, Subtitle, E);
    Show(BreadHighlighter, false);
}

void TablePickUpBread::Interacted() {
    if (!IsInside) return;
    // Dereferenced on each use, so the scene must set _KitchenTableGaz.
    KitchenTableGaz& stove = *_KitchenTableGaz;
    // This test has to come first. HasBread is still true when the cooked patty is in hand, so
    // testing it earlier would answer with Text01 and the burger could not be finished.
    if (stove.PlayerHasBurger && stove.Baked) {
        Show(E, false);
        Show(BigBread, false);
        Show(PlayerSecondBread, true);
        BurgerIsCompleated = true;
        FirstPersonController::SpeedM = 1;
        IsDoneCompleatly = true;
        _TableCollider->IsDone = false;  // Dorvane will talk again
        // Locked since the raw patty went on the stove, in KitchenTableGaz::Interacted.
        _SmartDoor->DoorIsLocked = false;
        Show(BreadHighlighter, false);
        Show(DoorHighlighter, true);
    } else if (stove.PlayerHasBurger) {
        // The patty in hand is still raw, as it is when the level opens, because the stove's Start
        // sets PlayerHasBurger.
        say(Text02);
    } else if (stove.HasBread) {
        // The first bread is already taken and the patty is still on the stove, cooked or not.
        say(Text01);
    } else {
        Show(PlayerFirstBread, true);
        Show(SmallBread, false);
        // Kept on the stove, not here, since both Interacted methods choose by it. The next E at
        // this table without a patty in hand gets Text01.
        stove.HasBread = true;
        Show(E, false);
        IsDone = true;
        Show(BreadHighlighter, false);
    }
}

void TablePickUpBread::OnTriggerEnter(Collider& other) {
    // IsDone refuses the prompt for the rest of a visit, IsDoneCompleatly for good once the burger
    // is finished.
    panels::Arrive(other, !IsDone && !IsDoneCompleatly, IsInside, E, promptAction);
}

// The player stepping off re-arms the table and takes a waiting line with him.
void TablePickUpBread::OnTriggerExit(Collider& other) {
    if (!panels::Leave(other, IsInside, E)) return;
    IsDone = false;
    Show(Subtitle, false);
}

PF_REGISTER(TablePickUpBread, [](ClassBuilder<TablePickUpBread>& c) {
    c.field(PF_MEMBER(TablePickUpBread::promptAction));
    c.group("Lines");
    c.field(PF_MEMBER(TablePickUpBread::Text01));
    c.field(PF_MEMBER(TablePickUpBread::Text02));
    c.group("Scene");
    c.field(PF_MEMBER(TablePickUpBread::BreadHighlighter));
    c.field(PF_MEMBER(TablePickUpBread::DoorHighlighter));
    c.field(PF_MEMBER(TablePickUpBread::_TableCollider));
    c.field(PF_MEMBER(TablePickUpBread::_SmartDoor));
    c.field(PF_MEMBER(TablePickUpBread::E));
    c.field(PF_MEMBER(TablePickUpBread::PlayerFirstBread));
    c.field(PF_MEMBER(TablePickUpBread::PlayerSecondBread));
    c.field(PF_MEMBER(TablePickUpBread::SmallBread));
    c.field(PF_MEMBER(TablePickUpBread::BigBread));
    c.field(PF_MEMBER(TablePickUpBread::_KitchenTableGaz));
    c.field(PF_MEMBER(TablePickUpBread::Subtitle));
    c.field(PF_MEMBER(TablePickUpBread::SpaceToSkip));
    c.field(PF_MEMBER(TablePickUpBread::PlayerTextGB));
    c.field(PF_MEMBER(TablePickUpBread::PlayerText));
    c.group("State");
    c.field(PF_MEMBER(TablePickUpBread::IsInside));
    c.field(PF_MEMBER(TablePickUpBread::IsDone));
    c.field(PF_MEMBER(TablePickUpBread::BurgerIsCompleated));
    c.group("");
    SkipGate::describeGate(c);
    c.step(PF_MEMBER(TablePickUpBread::Interacted));
});
