#include "game/menus/ControlsMenu.h"

#include <string>

#include "game/menus/KeyBindingButton.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/registry.h"

using namespace pf;

namespace {
std::string label(Key key) { return std::string(KeyLabel(key)); }
}  // namespace

void ControlsMenu::OnEnable() {
    // Every time the settings open: the page starts closed, the rows as bound now.
    page->SetActive(false);
    captureRow->SetActive(!Application::isMobilePlatform());
    captureToggle->setIsOnWithoutNotify(Input::mouseCaptureAllowed());
    showCaptureHint();
    status->text.clear();
    showAll();
}

void ControlsMenu::OnDisable() {
    // The settings closed (Back, Escape, resume): nothing goes on listening unseen.
    stopListening();
    page->SetActive(false);
}

void ControlsMenu::Update() {
    if (!listeningTo) return;
    const Key key = Input::heardKey();
    if (key != Key::None) heard(key);
}

void ControlsMenu::Open() {
    page->SetActive(true);
    status->text.clear();
    showAll();
}

void ControlsMenu::Back() {
    stopListening();
    page->SetActive(false);
}

void ControlsMenu::ResetKeys() {
    // Ends a wait first, or the next key pressed would still rebind a row just put back to its
    // default.
    stopListening();
    Input::resetBindings();
    PlayerPrefs::Save();
    showAll();
    status->text = "Keys back to the defaults";
}

void ControlsMenu::Listen(KeyBindingButton& row) {
    if (listeningTo == &row) {  // the same action again: a cancel a touch screen can give
        stopListening();
        status->text = row.action + " stays on " + std::string(Input::keyLabel(row.gameKey));
        return;
    }
    // Gives a different waiting row its bound label back before listeningTo moves on to the new
    // one.
    stopListening();
    listeningTo = &row;
    row.ShowWaiting();
    status->text = "Press a key for " + row.action + " (Esc cancels)";
    Input::listenForKey(true);
}

void ControlsMenu::heard(Key key) {
    // Taken before stopListening sets listeningTo to null, as the messages below still need the
    // row.
    KeyBindingButton& row = *listeningTo;
    // Tested before any rebinding, so Escape cannot become a binding through this page.
    if (key == Key::Escape) {
        stopListening();
        status->text = row.action + " stays on " + std::string(Input::keyLabel(row.gameKey));
        return;
    }
    // Read before rebind replaces it, for the message about a displaced action. Moving an action
    // from E to F, where F belonged to another, leaves old at E, and the status ends with the
    // other action "moved to E".
    const Key old = Input::boundKey(row.gameKey);
    const Input::Rebinding r = Input::rebind(row.gameKey, key);
    using Outcome = Input::Rebinding::Outcome;
    if (r.outcome == Outcome::Refused) {
        // Keeps listening: the player is still choosing.
        status->text = label(key) + " cannot be used; press another key (Esc cancels)";
        Input::listenForKey(true);
        return;
    }
    stopListening();
    if (r.outcome == Outcome::Unchanged) {
        status->text = row.action + " stays on " + label(key);
        return;
    }
    PlayerPrefs::Save();
    showAll();
    // Two actions never share a key: the one that had it takes the old one, and says so.
    const KeyBindingButton* other = rowFor(r.displaced);
    status->text = row.action + ": " + label(key);
    if (other) status->text += "; " + other->action + " moved to " + label(old);
}

void ControlsMenu::OnCaptureChanged(bool on) {
    PlayerPrefs::SetString(Input::kMouseCaptureKey, on ? "True" : "False");
    PlayerPrefs::Save();
    showCaptureHint();
}

// The words beside the switch tell what it does in the state it shows.
void ControlsMenu::showCaptureHint() {
    if (captureHint) captureHint->text = captureToggle->isOn() ? captureOnHint : captureOffHint;
}

// Does nothing when no row waits, so callers need not check first.
void ControlsMenu::stopListening() {
    if (!listeningTo) return;
    listeningTo->ShowBound();
    listeningTo = nullptr;
    Input::listenForKey(false);
}

void ControlsMenu::showAll() {
    for (KeyBindingButton* row : rows) row->ShowBound();
}

// Searches by gameKey, the key that identifies the action, not by the key bound now. Null means no
// row has it, and heard then leaves the displaced action out of the status.
const KeyBindingButton* ControlsMenu::rowFor(Key gameKey) const {
    for (const KeyBindingButton* row : rows)
        if (row->gameKey == gameKey) return row;
    return nullptr;
}

PF_REGISTER(ControlsMenu, [](ClassBuilder<ControlsMenu>& c) {
    using C = ControlsMenu;
    c.field(PF_MEMBER(C::rows)).field(PF_MEMBER(C::page)).field(PF_MEMBER(C::status));
    c.field(PF_MEMBER(C::captureToggle)).field(PF_MEMBER(C::captureRow));
    c.field(PF_MEMBER(C::captureHint)).optional();
    c.field(PF_MEMBER(C::captureOnHint)).field(PF_MEMBER(C::captureOffHint));
    c.step(PF_MEMBER(C::Open));
    c.step(PF_MEMBER(C::Back));
    c.step(PF_MEMBER(C::ResetKeys));
    c.step("OnCaptureChanged", &C::captureClicked);
});
