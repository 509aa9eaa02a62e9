#include "game/conversation/Remark.h"

#include "game/conversation/Panels.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"

using namespace pf;

void Remark::Update() {
    // E is handled first, so pressing both keys in one frame says the line and closes it at once.
    if (Input::GetKeyDown(Key::E)) sayRemark();
    if (Input::GetKeyDown(Key::Space)) dismissRemark();
}

void Remark::sayRemark() {
    if (!IsInside) return;
    panels::Show(DorvyTextGB, false);
    panels::Show(E, false);
    panels::Show(Subtitle, true);
    panels::Show(PlayerTextGB, !saidByDorvane);
    panels::Show(DorvyTextGB, saidByDorvane);
    panels::Say(saidByDorvane ? DorvyText : PlayerText, line());
    FirstPersonController::SpeedM = 0;
    saying_ = true;
}

// Also when the line is not up: the remark is spent, and its prompt goes, until the player
// leaves and comes back.
void Remark::dismissRemark() {
    if (!IsInside) return;
    panels::Show(Subtitle, false);
    FirstPersonController::SpeedM = 1;
    IsInside = false;
    saying_ = false;
}

void Remark::OnTriggerEnter(Collider& other) {
    // With enterNeedsOutside set, an entry while IsInside is still true is refused and the prompt
    // is not offered again.
    panels::Arrive(other, !(enterNeedsOutside && IsInside), IsInside, E, promptAction);
}

void Remark::OnTriggerExit(Collider& other) {
    if (panels::Leave(other, IsInside, E)) saying_ = false;
}
