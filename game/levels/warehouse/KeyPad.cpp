#include "game/levels/warehouse/KeyPad.h"

#include "game/conversation/Panels.h"
#include "game/levels/Adverts.h"
#include "game/levels/warehouse/Thankyou.h"
#include "game/player/FirstPersonController.h"
#include "game/player/InputHint.h"
#include "game/player/SmartDoor.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void KeyPad::Start() { panels::Show(ValetTrigger, false); }

void KeyPad::Update() {
    // This branch returns before E and Space are read, so pursuit mode has no line to show or
    // dismiss, and its match loads the scene directly instead of calling UnLock.
    if (pursuitMode()) {
        turnWheels();
        if (!IsDone && IsInside && code() == Password) {
            adverts::ShowInter();
            SceneManager::LoadScene("AnimationChaseScene");
        }
        return;
    }
    if (Input::GetKeyDown(Key::E) && IsInside && !IsDone) sayLine();
    // The line has no gate: Space inside dismisses it at once, even in the frame it shows.
    if ((Input::GetKeyDown(Key::Space) || skippit) && IsInside) {
        panels::Show(Subtitle, false);
        FirstPersonController::SpeedM = 1;
        skippit = false;
    }
    turnWheels();
    // Compared on every frame inside, not just after a turn: if the starting digits already equal
    // Password, walking up is enough to open the lock.
    if (!IsDone && IsInside && code() == Password) UnLock();
}

void KeyPad::turnWheels() {
    turnWheel(D1, D1N, Key::T, tkeyKlick);
    turnWheel(D2, D2N, Key::Y, ykeyKlick);
    turnWheel(D3, D3N, Key::U, ukeyKlick);
    turnWheel(D4, D4N, Key::I, ikeyKlick);
}

void KeyPad::turnWheel(GameObject* wheel, int& digit, Key key, bool& request) {
    bool asked = Input::GetKeyDown(key) || request;
    request = false;  // a step tapped away from the lock is not kept for the return
    if (!IsInside || IsDone || !asked) return;
    Vec3 axis = pursuitMode() ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    wheel->transform().Rotate(axis, kWheelStep, true);
    ClickSound->Play();
    digit = digit >= 9 ? 0 : digit + 1;
}

// The player's line; in safe mode it also makes the captive's second talk the next one, once
// his thanks have been given (re-armed before, the thanks would never play and he would never
// follow).
void KeyPad::sayLine() {
    panels::SayAsPlayer(Text01, Subtitle, PlayerTextGB, PlayerText, DorvyTextGB, E);
    FirstPersonController::SpeedM = 0;
    if (safeMode() && _Thankyou->SpeackN >= 2) {
        _Thankyou->IsDone = false;
        _Thankyou->SpeackN = 2;
    }
}

// Tests neither the code nor IsInside, so a caller has to do so first, as Update does.
void KeyPad::UnLock() {
    Debug::Log("UnLocked!!");
    panels::Show(bbuttins, false);
    UnLockedSound->Play();
    if (pursuitMode()) {
        if (!IsSafeVallet) Debug::Log("ISVantle");
    } else if (safeMode()) {
        SceneManager::LoadScene("Warehouse3");
    } else {
        _Door_ThatwillGetUnLocked->DoorIsLocked = false;
    }
    // The digits still match on the next frame; without this Update would unlock again and replay
    // the sound.
    IsDone = true;
}

// On a phone the line shows without freezing the player: the step always ends releasing him.
void KeyPad::pad1() {
    if (!pursuitMode()) {
        Debug::Log("pad 1");
        if (IsInside && !IsDone) {
            // Safe mode has already shown the buttons on entry; in door mode this is where they
            // first appear.
            if (!safeMode()) {
                Debug::Log("pad 11");
                panels::Show(bbuttins, true);
            }
            sayLine();
        }
    }
    FirstPersonController::SpeedM = 1;
}

// These steps only leave a request. turnWheel carries it out in Update, under the same conditions
// as the key.
void KeyPad::TkeyKilcked() { tkeyKlick = true; }
void KeyPad::YkeyKilcked() { ykeyKlick = true; }
void KeyPad::UkeyKilcked() { ukeyKlick = true; }
void KeyPad::IkeyKilcked() { ikeyKlick = true; }
void KeyPad::skipit() { skippit = true; }

void KeyPad::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || IsDone) return;
    if (safeMode()) ComputerRoomSmartDoor->DoorIsLocked = false;
    // The door's lock offers the prompt too: on a phone it is the way to the step buttons, and
    // the door's own zone, which lent it its prompt, now lies apart.
    if (!pursuitMode()) InputHint::Offer(E, promptAction);
    // The step buttons are the wheels' keys on a touch screen: the pursuit's lock would
    // otherwise be out of reach there.
    if (safeMode() || pursuitMode()) panels::Show(bbuttins, true);
    IsInside = true;
}

// In pursuit mode the player never counts as gone: the wheels keep answering their keys.
// The step buttons go with him, though: left up they cover the run control, and a tap made
// away from the lock would turn a wheel on his return.
void KeyPad::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (!pursuitMode()) IsInside = false;
    panels::Show(E, false);
    panels::Show(bbuttins, false);
}

namespace {
// What each mode needs of the scene; the others may stay empty.
std::string checkKeyPad(KeyPad& k) {
    // Follows the same precedence as the modes: with both flags set IsVantle wins, and none of the
    // references tested below is demanded.
    if (k.pursuitMode()) return "";
    if (k.safeMode()) {
        if (!k._Thankyou) return "KeyPad: _Thankyou is needed on a safe keypad";
        if (!k.ComputerRoomSmartDoor)
            return "KeyPad: ComputerRoomSmartDoor is needed on a safe keypad";
        return "";
    }
    if (!k._Door_ThatwillGetUnLocked)
        return "KeyPad: _Door_ThatwillGetUnLocked is needed on a door keypad";
    return "";
}
}  // namespace

PF_REGISTER(KeyPad, [](ClassBuilder<KeyPad>& c) {
    c.field(PF_MEMBER(KeyPad::promptAction));
    c.group("Story");
    c.field(PF_MEMBER(KeyPad::Text01));
    c.field(PF_MEMBER(KeyPad::_Thankyou)).optional();
    c.field(PF_MEMBER(KeyPad::ComputerRoomSmartDoor)).optional();
    c.field(PF_MEMBER(KeyPad::ValetTrigger)).optional();
    c.group("Lock");
    c.field(PF_MEMBER(KeyPad::Password));
    c.field(PF_MEMBER(KeyPad::IsSafeVallet));
    c.field(PF_MEMBER(KeyPad::IsVantle));
    c.field(PF_MEMBER(KeyPad::_Door_ThatwillGetUnLocked)).optional();
    c.field(PF_MEMBER(KeyPad::ClickSound));
    c.field(PF_MEMBER(KeyPad::UnLockedSound));
    c.group("Conversation");
    c.field(PF_MEMBER(KeyPad::E));
    c.field(PF_MEMBER(KeyPad::Subtitle));
    c.field(PF_MEMBER(KeyPad::PlayerText));
    c.field(PF_MEMBER(KeyPad::PlayerTextGB));
    c.field(PF_MEMBER(KeyPad::DorvyTextGB));
    c.group("Wheels");
    c.field(PF_MEMBER(KeyPad::D1));
    c.field(PF_MEMBER(KeyPad::D2));
    c.field(PF_MEMBER(KeyPad::D3));
    c.field(PF_MEMBER(KeyPad::D4));
    c.field(PF_MEMBER(KeyPad::D1N));
    c.field(PF_MEMBER(KeyPad::D2N));
    c.field(PF_MEMBER(KeyPad::D3N));
    c.field(PF_MEMBER(KeyPad::D4N));
    c.group("State");
    c.field(PF_MEMBER(KeyPad::IsInside));
    c.field(PF_MEMBER(KeyPad::IsDone));
    c.field(PF_MEMBER(KeyPad::bbuttins));
    c.field(PF_MEMBER(KeyPad::ukeyKlick));
    c.field(PF_MEMBER(KeyPad::tkeyKlick));
    c.field(PF_MEMBER(KeyPad::ikeyKlick));
    c.field(PF_MEMBER(KeyPad::ykeyKlick));
    c.field(PF_MEMBER(KeyPad::skippit));
    c.check(checkKeyPad);
    c.step(PF_MEMBER(KeyPad::TkeyKilcked));
    c.step(PF_MEMBER(KeyPad::YkeyKilcked));
    c.step(PF_MEMBER(KeyPad::UkeyKilcked));
    c.step(PF_MEMBER(KeyPad::IkeyKilcked));
    c.step(PF_MEMBER(KeyPad::skipit));
    c.step(PF_MEMBER(KeyPad::pad1));
    c.step(PF_MEMBER(KeyPad::UnLock));
});
