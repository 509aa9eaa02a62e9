#include "game/levels/warehouse/TriggerGrivel.h"

#include "game/conversation/Panels.h"
#include "game/levels/Adverts.h"
#include "game/levels/warehouse/PickUpTool.h"
#include "game/player/FirstPersonController.h"
#include "platform/registry.h"

using namespace pf;

TriggerGrivel::TriggerGrivel() {
    // Step 1 of variant 1 matches both the lock and the first line, so toolInHand decides. Once
    // the talk closes, SpeackN is 2 and only the lock step is left, which is why E without the
    // tool then does nothing.
    table = {
        // With the tool the first E breaks the lock; no gate opens, so the cell stays at 1.
        Step(1, {1, 2}, [this] { breakLock(); }).when([this] { return toolInHand(); }),
        Line(1, {1}, Player, Text01),
        Line(2, {1}, Other, Text02),
        Line(3, {1}, Other, Text03),
        Line(4, {1}, Player, Text04),
        Line(5, {1}, Other, Text05),
        Line(6, {1}, Player, Text06),
        Line(7, {1}, Other, Text07),
        Close(8, {1}).after([this] { SpeackN = 2; }),
    };
}

bool TriggerGrivel::toolInHand() const { return _PickUpTool->HasTool; }

// Sets the scene as it is before the lock breaks. The old door and lock are not touched here, so
// they must be stored visible.
void TriggerGrivel::Start() {
    panels::Show(Thankyou, false);
    panels::Show(AnimGrivel, false);
    panels::Show(newDoor, false);
    panels::Show(newLock, false);
    panels::Show(NormalGrivel, true);
}

void TriggerGrivel::breakLock() {
    ToolAnimation->SetBool("Hit", true);
    Invoke(&TriggerGrivel::SetAnimOff, kSwing);
    SpamStoperSubNumber = true;
    FirstPersonController::SpeedM = 1;
    ShatterSound->Play();
    Debug::Log("Break lock");
    IsDone = true;
    panels::Show(oldDoor, false);
    panels::Show(oldLock, false);
    panels::Show(newDoor, true);
    panels::Show(newLock, true);
    panels::Show(NormalGrivel, false);
    panels::Show(AnimGrivel, true);
    Invoke(&TriggerGrivel::TThankYou, kThanks);
    _PickUpTool->IsDone = false;  // the tool may go back now
}

void TriggerGrivel::SetAnimOff() { ToolAnimation->SetBool("Hit", false); }

// Reached through Invoke by its registered name, so the string in breakLock and the one in the
// registration must stay the same.
void TriggerGrivel::TThankYou() {
    panels::Show(Thankyou, true);
    adverts::ShowRewarded();
}

PF_REGISTER(TriggerGrivel, [](ClassBuilder<TriggerGrivel>& c) {
    c.group("Lines");
    c.field(PF_MEMBER(TriggerGrivel::Text01));
    c.field(PF_MEMBER(TriggerGrivel::Text02));
    c.field(PF_MEMBER(TriggerGrivel::Text03));
    c.field(PF_MEMBER(TriggerGrivel::Text04));
    c.field(PF_MEMBER(TriggerGrivel::Text05));
    c.field(PF_MEMBER(TriggerGrivel::Text06));
    c.field(PF_MEMBER(TriggerGrivel::Text07));
    c.group("Scene");
    c.field(PF_MEMBER(TriggerGrivel::_PickUpTool));
    c.field(PF_MEMBER(TriggerGrivel::Thankyou));
    c.field(PF_MEMBER(TriggerGrivel::NormalGrivel));
    c.field(PF_MEMBER(TriggerGrivel::AnimGrivel));
    c.field(PF_MEMBER(TriggerGrivel::oldLock));
    c.field(PF_MEMBER(TriggerGrivel::oldDoor));
    c.field(PF_MEMBER(TriggerGrivel::newLock));
    c.field(PF_MEMBER(TriggerGrivel::newDoor));
    c.field(PF_MEMBER(TriggerGrivel::ShatterSound));
    c.field(PF_MEMBER(TriggerGrivel::ToolAnimation));
    ConversationBeat::describeBeat(c, {.openStep = "freeUpCharacter"});
    c.step(PF_MEMBER(TriggerGrivel::SetAnimOff));
    c.step(PF_MEMBER(TriggerGrivel::TThankYou));
});
