// The restaurant's back door to the warehouse. The counter keeps it hidden until its last talk
// is over; E there fades the screen, holds the player and, a second later, loads "Warehouse".
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/engine.h"
#include "platform/physics.h"

class DoorTrigger : public PromptZone {
  public:
    static constexpr float kFadeSeconds = 1.f;  // the load follows the fade, whatever it shows

    pf::GameObject* FadeInScreen = nullptr;
    pf::GameObject* E = nullptr;
    std::string promptAction = "Open";  // the prompt's word for what E does here
    bool IsClose = false;               // the player is in the door's volume

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void unloackDoor();    // E, or the on-screen control
    void GoToWarehouse();  // run by name after the fade
  protected:
    // Once E has started the fade there is nothing more to open.
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override {
        return IsClose && !IsInvoking(&DoorTrigger::GoToWarehouse);
    }
    const std::string& offeredAction() const override { return promptAction; }
};
