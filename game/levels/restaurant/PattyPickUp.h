// The patty in the first warehouse: E inside its volume, or the on-screen pick-up, puts it in
// the player's hand and lights the way out. The warehouse exit and the crab read HasPatty.
// The on-screen pick-up also asks for an interstitial advert; the E key never does.
#pragma once

#include <string>

#include "game/player/PromptZone.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

class PattyPickUp : public PromptZone {
  public:
    pf::GameObject* Highlighter = nullptr;      // the lit patty waiting on its table
    pf::GameObject* DoorHighlighter = nullptr;  // the way out, once it is taken
    bool HasPatty = false;
    pf::GameObject* patty = nullptr;  // in the player's hand
    pf::GameObject* E_UI = nullptr;
    std::string promptAction = "Take";  // the prompt's word for what E does here
    bool IsInside = false;
    pf::AudioSource* pickUpSound = nullptr;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void pickupPatty();  // the on-screen pick-up

  private:
    void pickUp();

  protected:
    // Taken, the patty offers nothing more, though the player still stands by its table.
    pf::GameObject* offeredPrompt() const override { return E_UI; }
    bool offersPrompt() const override { return IsInside && !HasPatty; }
    const std::string& offeredAction() const override { return promptAction; }
};
