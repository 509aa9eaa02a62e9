// The first warehouse's way out. With the patty in hand, E fades the screen and a second later
// "level3" loads; without it the player says why he cannot leave yet, until Space (or the
// on-screen skip). E answers once per visit to the volume.
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

class PattyPickUp;

class ExitWarehouse : public PromptZone {
  public:
    static constexpr float kFadeSeconds = 1.f;

    std::string Text01;  // the player's line without the patty
    PattyPickUp* _PattyPickUp = nullptr;
    pf::GameObject* E_UI = nullptr;
    std::string promptAction = "Open";  // the prompt's word for what E does here
    bool IsInside = false;
    pf::GameObject* FadeInScreen = nullptr;
    pf::AudioSource* DoorSound = nullptr;  // as the scene starts, and again on leaving
    pf::GameObject* Subtitle = nullptr;
    pf::GameObject* PlayerGB = nullptr;  // the player's speaker panel
    pf::Text* PlayerText = nullptr;
    bool isDone = false;   // E does nothing until the player has left the volume
    bool skippit = false;  // a pending on-screen skip; it waits even outside the volume

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void exitDoor();          // E, or the on-screen control
    void skip();              // the on-screen skip
    void ExitingWarehouse();  // run by name after the fade
  protected:
    pf::GameObject* offeredPrompt() const override { return E_UI; }
    bool offersPrompt() const override { return IsInside && !isDone; }
    const std::string& offeredAction() const override { return promptAction; }
};
