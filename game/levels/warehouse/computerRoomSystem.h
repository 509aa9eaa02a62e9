// The computer in the computer room: the E prompt while the player stands at it, and on E the
// player frozen, the cursor freed and the screen's desktop shown. It is used once per scene.
#pragma once

#include <string>

#include "platform/engine.h"

class Trigger;

class computerRoomSystem : public pf::Behaviour {
  public:
    pf::GameObject* ComputerGB = nullptr;  // shown at start only in scenes that preset isDone
    pf::GameObject* PC_UI = nullptr;       // the screen's interface
    pf::GameObject* E = nullptr;
    std::string promptAction = "Use";  // the prompt's word for what E does here
    Trigger* _Trigger = nullptr;       // the floor in front of the computer
    bool spamStoper = false;           // the prompt is up
    bool isDone = false;               // used; may be preset in the scene

    void Start() override;
    void Update() override;

    void Interact();
};
