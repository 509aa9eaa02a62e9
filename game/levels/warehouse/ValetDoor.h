// The valet door of the second warehouse: E inside its volume takes the player through to
// "Warehouse3", unless the scene keeps it locked, in which case it only notes the attempt in
// the log. One E per visit to the volume.
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/engine.h"
#include "platform/physics.h"

class ValetDoor : public PromptZone {
  public:
    pf::GameObject* E_UI = nullptr;
    std::string promptAction = "Open";  // the prompt's word for what E does here
    bool DoorIsLocked = false;          // set in the scene
    bool IsDone = false;                // used on this visit; cleared on leaving the volume
    bool IsInside = false;              // the player is at the door

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void Interact();  // goes through, whatever the lock says (for a scene control)
  protected:
    // A locked valet door does not give, so it offers nothing.
    pf::GameObject* offeredPrompt() const override { return E_UI; }
    bool offersPrompt() const override { return IsInside && !IsDone && !DoorIsLocked; }
    const std::string& offeredAction() const override { return promptAction; }
};
