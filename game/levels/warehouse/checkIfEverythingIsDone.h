// The exit door of the captive's warehouse. Locked, it answers E with the player's line about
// what is still to do (the captive, then the tool); once the captive is free and the tool is
// back in its place, the first E unlocks it without a word and the next one opens it.
#pragma once

#include <string>

#include "game/player/HingedDoor.h"
#include "platform/ui.h"

class PickUpTool;
class Thankyou;
class Collider2CheckIfAllDone;

class checkIfEverythingIsDone : public HingedDoor {
  public:
    std::string Text01;  // while the captive is locked up
    std::string Text02;  // while the tool is still in hand
    PickUpTool* _PickUpTool = nullptr;
    Thankyou* _Thankyou = nullptr;
    Collider2CheckIfAllDone* _Collider1 = nullptr;
    pf::GameObject* E = nullptr;
    pf::GameObject* Subtitle = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::GameObject* DorvyTextGB = nullptr;
    bool skippit = false;

    void Update() override;

    void ulockmydoor();
    void doorLocked();
    void skipit() { skippit = true; }

  private:
    bool inside() const;
};
