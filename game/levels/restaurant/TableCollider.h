// The counter where Dorvane takes the order, and the conductor of the first restaurant visit:
// it lights the way, opens the order menu, arms the exit remark, lets the player sit once the
// order is in and, after the fish has died, opens the back door to the warehouse.
//
// Variant 1: greeting, order menu, the player's order, "go and sit"; the seat opens at the
// close. Variant 3 (the seat moves it there through 2 when the player stands up): the player
// speaks first, then five more lines; the back door opens at the close. Opened while still in
// variant 2 (a stand-up too short to carry it on), the counter tells variant 3.
#pragma once

#include <string>

#include "game/conversation/ConversationBeat.h"
#include "platform/engine.h"
#include "platform/physics.h"

class BubbleParticles;

class TableCollider : public ConversationBeat {
  public:
    std::string Text01, Text02, Text03, Text05, Text06, Text07, Text08, Text09, Text10;
    pf::GameObject* Highlighter = nullptr;        // the way to the seat
    pf::GameObject* DoorHighlighter = nullptr;    // the way out, at the very end
    pf::GameObject* TableHighlighter = nullptr;   // the counter, until the talk opens
    pf::GameObject* PlayerWantToExitt = nullptr;  // carries the exit remark
    pf::GameObject* Particel = nullptr;
    BubbleParticles* _BubbleParticles = nullptr;
    pf::GameObject* WarehouseTrigger = nullptr;  // carries the back door
    pf::GameObject* ListUI = nullptr;            // the order menu
    pf::GameObject* SitDownCollider = nullptr;   // carries the seat
    bool DoNothing = false;                      // while set, walking in shows no prompt
    bool PlayerCanSit = false;                   // read by the seat

    // The beat's IsInside and skippit are stored as "IsClose" and "skipme".
    TableCollider();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(pf::Collider& other) override;

    void startInteracting();
    void HollambyPattySelected();  // the order menu's control
    void enableskip();             // the on-screen skip
    void CanGoToWerehouse();

  protected:
    void onOpened() override;
    bool mayPrompt() const override { return !IsInside && !IsDone && !DoNothing; }

  private:
    void settleVariant();
};
