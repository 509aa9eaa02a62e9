// The bread table of the second visit: E takes the first bun; with the cooked patty from the
// stove, E completes the burger, which unlocks and lights the kitchen door and lets Dorvane's
// table talk start again. Out of order, the player says a line of why not (gated as the
// stove's). The table reads the stove's flags and writes its HasBread.
#pragma once

#include <string>

#include "game/conversation/SkipGate.h"
#include "platform/physics.h"

class KitchenTableGaz;
class SmartDoor;
class TableColliderLevel3;

class TablePickUpBread : public SkipGate {
  public:
    std::string Text01, Text02;  // bread already taken; raw patty still in hand
    pf::GameObject* BreadHighlighter = nullptr;
    pf::GameObject* DoorHighlighter = nullptr;  // the kitchen door, at completion
    TableColliderLevel3* _TableCollider = nullptr;
    SmartDoor* _SmartDoor = nullptr;
    bool IsInside = false;
    pf::GameObject* E = nullptr;
    std::string promptAction = "Take";  // the prompt's word for what E does here
    bool IsDone = false;                // used on this visit to the table
    pf::GameObject* PlayerFirstBread = nullptr;
    pf::GameObject* PlayerSecondBread = nullptr;
    pf::GameObject* SmallBread = nullptr;  // on the table
    pf::GameObject* BigBread = nullptr;
    bool IsDoneCompleatly = false;  // the burger is complete; the table is done
    KitchenTableGaz* _KitchenTableGaz = nullptr;
    pf::GameObject* Subtitle = nullptr;
    pf::GameObject* SpaceToSkip = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::Text* PlayerText = nullptr;
    bool BurgerIsCompleated = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void OnTriggerExit(pf::Collider& other) override;

    void Interacted();  // E, or the on-screen control

  private:
    void say(const std::string& line);

  protected:
    pf::GameObject* offeredPrompt() const override { return E; }
    bool offersPrompt() const override {
        return IsInside && !IsDone && !IsDoneCompleatly && !Subtitle->activeSelf();
    }
    const std::string& offeredAction() const override { return promptAction; }
};
