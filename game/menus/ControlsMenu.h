// The controls page of the settings: every key the game reads can be moved to another key
// (click an action, press the new key; Escape, or the same action again, cancels), the keys can
// go back to the defaults, and on the desktop the mouse capture can be turned off for a
// look that turns only while the left button is held on the right half. Every change is saved
// at once. The page opens from the settings panel and closes with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

class KeyBindingButton;

class ControlsMenu : public pf::Behaviour {
  public:
    std::vector<KeyBindingButton*> rows;
    pf::GameObject* page = nullptr;        // shown over the settings panel while open
    pf::Text* status = nullptr;            // what the last click or key did
    pf::Toggle* captureToggle = nullptr;   // the mouse capture (desktop only)
    pf::GameObject* captureRow = nullptr;  // hidden on a touch screen
    pf::Text* captureHint = nullptr;       // optional: says what the switch does as it is now
    std::string captureOnHint = "On: a click into the window takes the mouse; Escape lets it go";
    std::string captureOffHint = "Off: hold the left button on the right half to look";
    KeyBindingButton* listeningTo = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Open();  // the settings panel's "Controls" button
    void Back();
    void ResetKeys();
    void Listen(KeyBindingButton& row);
    void OnCaptureChanged(bool on);
    void captureClicked() { OnCaptureChanged(captureToggle->isOn()); }
    void showCaptureHint();

  private:
    void heard(pf::Key key);
    void stopListening();
    void showAll();
    const KeyBindingButton* rowFor(pf::Key gameKey) const;
};
