// The tool that breaks the captive's lock. The first E takes it into the player's hand with one
// line of his and lets the cell answer again; once the lock is broken a second E puts it back,
// which the exit door waits for. The line has no gate: Space inside the volume hides it.
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

class TriggerGrivel;

class PickUpTool : public PromptZone {
  public:
    std::string Text01;
    TriggerGrivel* _TriggerGrivel = nullptr;
    pf::AudioSource* PickUpSound = nullptr;
    pf::GameObject* ToolOnPlayerHand = nullptr;
    pf::GameObject* Tool = nullptr;  // the tool in its place
    pf::GameObject* E = nullptr;
    std::string promptAction = "Take";  // the prompt's word for what E does here
    pf::GameObject* Subtitle = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::GameObject* DorvyTextGB = nullptr;
    bool IsInside = false;
    bool IsDone = false;   // E does nothing here
    bool HasTool = false;  // in the player's hand
    bool skippit = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void pickmyTool();
    void skipit() { skippit = true; }

  protected:
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override { return IsInside && !IsDone; }
    const std::string& offeredAction() const override { return promptAction; }
};
