// The stove of the second visit. The player walks in with the raw patty; E puts it on the
// stove (the kitchen door locks behind him), and 15 s later the bell says it is cooked; E with
// bread in hand takes it back. Out of order, the player says a line of why not, passed on with
// Space once its gate is open. The bread table writes HasBread and reads the rest.
#pragma once

#include <string>

#include "game/conversation/SkipGate.h"
#include "platform/audio.h"
#include "platform/physics.h"

class SmartDoor;

class KitchenTableGaz : public SkipGate {
  public:
    static constexpr float kCookSeconds = 15.f;

    // Lines: cooked but no bread; not cooked, bread in hand; not cooked, no bread.
    std::string Text01, Text02, Text03;
    pf::GameObject* GazHighlighter = nullptr;
    pf::GameObject* BreadHighlighter = nullptr;
    SmartDoor* _SmartDoor = nullptr;  // locked while the patty cooks
    pf::AudioSource* bingsound = nullptr;
    pf::GameObject* Subtitle = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::Text* PlayerText = nullptr;
    bool IsInside = false;
    pf::GameObject* E = nullptr;
    std::string promptAction = "Cook";         // the prompt's word for what E does here
    bool IsDone = false;                       // used on this visit to the stove
    pf::GameObject* PlayerPatty = nullptr;     // raw, in hand
    pf::GameObject* NewPlayerPatty = nullptr;  // cooked, in hand
    pf::GameObject* OtherPatty = nullptr;      // on the stove
    bool BurgerIsReady = false;                // the patty on the stove is cooked
    bool PlayerHasBurger = false;              // a patty in hand (raw until Baked)
    bool Baked = false;
    bool IsDoneCompleatly = false;  // the stove's part is over
    bool HasBread = false;          // written by the bread table

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void Interacted();  // E, or the on-screen control
    void BurgerReady();

  private:
    void say(const std::string& line);

  protected:
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override {
        return IsInside && !IsDone && !IsDoneCompleatly && !Subtitle->activeSelf();
    }
    const std::string& offeredAction() const override { return promptAction; }
};
