/*
 * Swaps two objects, the tool in its place and the one in the hand, with HasTool recording which
 * is in use. Each use sets IsDone, and nothing in this class clears it, so the second use waits
 * until other code does. Update handles the line separately from the tool: Space or a skip hides
 * the subtitle and frees the player, whatever state the tool is in.
 */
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

void PickUpTool::OnTriggerExit(Collider& other) { panels::Leave(other, true, IsInside, E); }

PF_REGISTER(PickUpTool, [](ClassBuilder<PickUpTool>& c) {
    c.field("promptAction", &PickUpTool::promptAction);
    c.group("Story");
    c.field("Text01", &PickUpTool::Text01);
    c.field("_TriggerGrivel", &PickUpTool::_TriggerGrivel);
    c.field("PickUpSound", &PickUpTool::PickUpSound);
    c.field("ToolOnPlayerHand", &PickUpTool::ToolOnPlayerHand);
    c.field("Tool", &PickUpTool::Tool);
    c.group("Conversation");
    c.field("E", &PickUpTool::E);
    c.field("Subtitle", &PickUpTool::Subtitle);
    c.field("PlayerText", &PickUpTool::PlayerText);
    c.field("PlayerTextGB", &PickUpTool::PlayerTextGB);
    c.field("DorvyTextGB", &PickUpTool::DorvyTextGB);
    c.group("State");
    c.field("IsInside", &PickUpTool::IsInside);
    c.field("IsDone", &PickUpTool::IsDone);
    // Set to true in a scene, this makes the first E take the branch that puts the tool back.
    c.field("HasTool", &PickUpTool::HasTool);
    c.field("skippit", &PickUpTool::skippit);
    c.step("pickmyTool", &PickUpTool::pickmyTool);
    c.step("skipit", &PickUpTool::skipit);
});
