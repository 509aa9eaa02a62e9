// One row of the controls page: what an action does, and a button showing the key bound to
// it now. Clicking the button asks the page to listen for the action's new key.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

class ControlsMenu;

class KeyBindingButton : public pf::Behaviour {
  public:
    pf::Key gameKey = pf::Key::None;  // the key the game asks for (the scene's default)
    std::string action;               // "Interact / use"
    pf::Text* keyText = nullptr;      // the button's label: the key bound now
    ControlsMenu* menu = nullptr;

    void Listen();       // the button's click
    void ShowBound();    // the label back to the key bound now
    void ShowWaiting();  // the label while the page waits for a key
};
