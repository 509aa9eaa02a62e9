#include "game/menus/KeyBindingButton.h"

#include "game/menus/ControlsMenu.h"
#include "platform/registry.h"

using namespace pf;

void KeyBindingButton::Listen() { menu->Listen(*this); }

// A key's name is its own in every language; the waiting words are looked up as drawn.
void KeyBindingButton::ShowBound() {
    keyText->text = std::string(Input::keyLabel(gameKey));
    keyText->translated = true;
}

void KeyBindingButton::ShowWaiting() {
    keyText->text = "Press a key";
    keyText->translated = false;
}

PF_REGISTER(KeyBindingButton, [](ClassBuilder<KeyBindingButton>& c) {
    using K = KeyBindingButton;
    c.field(PF_MEMBER(K::gameKey)).field(PF_MEMBER(K::action));
    c.field(PF_MEMBER(K::keyText)).field(PF_MEMBER(K::menu));
    c.step(PF_MEMBER(K::Listen));
    c.check([](K& k) -> std::string {
        if (Input::mayRebind(k.gameKey)) return "";
        return "gameKey " + std::string(KeyName(k.gameKey)) + " is a key players cannot move";
    });
});
