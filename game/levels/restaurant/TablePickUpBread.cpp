/*
 * Hands out the bread in two goes, choosing by the stove's flags, which it reads through
 * _KitchenTableGaz. With no patty and no bread in hand, Interacted gives the first bread and sets
 * the stove's HasBread, which lets the stove hand back the cooked patty. With that patty in hand,
 * it finishes the burger, unlocks the door and lets the counter talk again. In the cases between,
 * the player speaks a line, which Update closes.
 */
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

// Anything leaving counts, and takes a waiting line with it.
void TablePickUpBread::OnTriggerExit(Collider& other) {
    panels::Leave(other, false, IsInside, E);
    IsDone = false;
    Show(Subtitle, false);
}

PF_REGISTER(TablePickUpBread, [](ClassBuilder<TablePickUpBread>& c) {
    c.field("promptAction", &TablePickUpBread::promptAction);
    c.group("Lines");
    c.field("Text01", &TablePickUpBread::Text01);
    c.field("Text02", &TablePickUpBread::Text02);
    c.group("Scene");
    c.field("BreadHighlighter", &TablePickUpBread::BreadHighlighter);
    c.field("DoorHighlighter", &TablePickUpBread::DoorHighlighter);
    c.field("_TableCollider", &TablePickUpBread::_TableCollider);
    c.field("_SmartDoor", &TablePickUpBread::_SmartDoor);
    c.field("E", &TablePickUpBread::E);
    c.field("PlayerFirstBread", &TablePickUpBread::PlayerFirstBread);
    c.field("PlayerSecondBread", &TablePickUpBread::PlayerSecondBread);
    c.field("SmallBread", &TablePickUpBread::SmallBread);
    c.field("BigBread", &TablePickUpBread::BigBread);
    c.field("_KitchenTableGaz", &TablePickUpBread::_KitchenTableGaz);
    c.field("Subtitle", &TablePickUpBread::Subtitle);
    c.field("SpaceToSkip", &TablePickUpBread::SpaceToSkip);
    c.field("PlayerTextGB", &TablePickUpBread::PlayerTextGB);
    c.field("PlayerText", &TablePickUpBread::PlayerText);
    c.group("State");
    c.field("IsInside", &TablePickUpBread::IsInside);
    c.field("IsDone", &TablePickUpBread::IsDone);
    c.field("BurgerIsCompleated", &TablePickUpBread::BurgerIsCompleated);
    c.group("");
    SkipGate::describeGate(c);
    c.step("Interacted", &TablePickUpBread::Interacted);
});
