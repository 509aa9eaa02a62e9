// The computer in the computer room: the E prompt while the player stands at it, and on E the
// player frozen, the cursor freed and the screen's desktop shown. It is used once per scene.
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/engine.h"

class Trigger;

class computerRoomSystem : public PromptZone {
  public:
    pf::GameObject* ComputerGB = nullptr;  // shown at start only in scenes that preset isDone
    pf::GameObject* PC_UI = nullptr;       // the screen's interface
    pf::GameObject* E = nullptr;
    std::string promptAction = "Use";  // the prompt's word for what E does here
    Trigger* _Trigger = nullptr;       // the floor in front of the computer
    bool spamStoper = false;           // the prompt is up for the computer (as of the last frame)
    bool isDone = false;               // used; may be preset in the scene

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Interact();
    const pf::GameObject& volume() const override;

  protected:
    // The computer answers once; used, it offers nothing more.
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override;
    const std::string& offeredAction() const override { return promptAction; }
};
