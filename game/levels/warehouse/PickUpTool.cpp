#include "game/levels/warehouse/PickUpTool.h"

#include "game/conversation/Panels.h"
#include "game/levels/warehouse/TriggerGrivel.h"
#include "game/player/FirstPersonController.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void PickUpTool::Start() { panels::Show(ToolOnPlayerHand, false); }

void PickUpTool::Update() {
    if (Input::GetKeyDown(Key::E) && IsInside && !IsDone) pickmyTool();
    if ((Input::GetKeyDown(Key::Space) || skippit) && IsInside) {
        panels::Show(Subtitle, false);
        FirstPersonController::SpeedM = 1;
        skippit = false;
    }
}

void PickUpTool::pickmyTool() {
    // Repeated from Update because the registered step can call this method directly.
    if (!IsInside || IsDone) return;
    if (!HasTool) {
        panels::SayAsPlayer(Text01, Subtitle, PlayerTextGB, PlayerText, DorvyTextGB, E);
        // The player stands still until Update handles Space or a skip. He cannot walk out
        // meanwhile, so the test for IsInside there still holds.
        FirstPersonController::SpeedM = 0;
        panels::Show(Tool, false);
        panels::Show(ToolOnPlayerHand, true);
        HasTool = true;
        _TriggerGrivel->IsDone = false;  // the cell answers E again
        PickUpSound->Play();
        IsDone = true;
    } else {
        // Putting the tool back says no line and leaves the speed alone, so this branch needs no
        // release.
        IsDone = true;
        panels::Show(Tool, true);
        panels::Show(ToolOnPlayerHand, false);
        HasTool = false;
        PickUpSound->Play();
    }
}

void PickUpTool::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, !IsInside && !IsDone, IsInside, E, promptAction);
}

void PickUpTool::OnTriggerExit(Collider& other) { panels::Leave(other, IsInside, E); }

PF_REGISTER(PickUpTool, [](ClassBuilder<PickUpTool>& c) {
    c.field(PF_MEMBER(PickUpTool::promptAction));
    c.group("Story");
    c.field(PF_MEMBER(PickUpTool::Text01));
    c.field(PF_MEMBER(PickUpTool::_TriggerGrivel));
    c.field(PF_MEMBER(PickUpTool::PickUpSound));
    c.field(PF_MEMBER(PickUpTool::ToolOnPlayerHand));
    c.field(PF_MEMBER(PickUpTool::Tool));
    c.group("Conversation");
    c.field(PF_MEMBER(PickUpTool::E));
    c.field(PF_MEMBER(PickUpTool::Subtitle));
    c.field(PF_MEMBER(PickUpTool::PlayerText));
    c.field(PF_MEMBER(PickUpTool::PlayerTextGB));
    c.field(PF_MEMBER(PickUpTool::DorvyTextGB));
    c.group("State");
    c.field(PF_MEMBER(PickUpTool::IsInside));
    c.field(PF_MEMBER(PickUpTool::IsDone));
    c.field(PF_MEMBER(PickUpTool::HasTool));
    c.field(PF_MEMBER(PickUpTool::skippit));
    c.step(PF_MEMBER(PickUpTool::pickmyTool));
    c.step(PF_MEMBER(PickUpTool::skipit));
});
