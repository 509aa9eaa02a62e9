#include "game/menus/latGameManager.h"

#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

namespace {

constexpr Key kChord[] = {Key::LeftAlt, Key::Q, Key::G, Key::Z, Key::O, Key::P};

// A touch screen has no keys: there, three fingers held on the screen at once are the chord.
constexpr int kTouchChordFingers = 3;

bool chordHeld() {
    // With fewer than three fingers down a mobile device still falls through to the key test, so
    // the full key chord works there too.
    if (Application::isMobilePlatform() && Input::touchCount() >= kTouchChordFingers) return true;
    for (Key k : kChord)
        if (!Input::GetKey(k)) return false;
    return true;
}

void freeCursor() {
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
}

}  // namespace

void latGameManager::Start() {
    freeCursor();
    HoldBs->SetActive(true);
    const bool touch = Application::isMobilePlatform();
    if (KeyHint) KeyHint->SetActive(!touch);
    if (TouchHint) TouchHint->SetActive(touch);
    // These four panels and HoldBs are used without a null check, so the scene must set them; only
    // the two device hints are optional.
    for (GameObject* q : {AreUSureUWantToExit, SoUAreNotSure, ByNoUMenNo, OkChill})
        q->SetActive(false);
}

void latGameManager::Update() {
    // Every frame the chord is held: answering while holding it starts the questions over.
    if (!chordHeld()) return;
    freeCursor();
    Debug::Log("Are You Sure?");
    HoldBs->SetActive(false);
    AreUSureUWantToExit->SetActive(true);
    SpeackN = 1;
}

void latGameManager::Yes() { answer(true); }

void latGameManager::No() { answer(false); }

void latGameManager::answer(bool yes) {
    switch (SpeackN) {
        // The answer itself is ignored in the first three cases: no, yes, no takes SpeackN from 1
        // to 2, 3 and 4 just as three times yes does.
        case 1:
            SoUAreNotSure->SetActive(true);
            AreUSureUWantToExit->SetActive(false);
            SpeackN = 2;
            break;
        case 2:
            SoUAreNotSure->SetActive(false);
            ByNoUMenNo->SetActive(true);
            SpeackN = 3;
            break;
        case 3:
            OkChill->SetActive(true);
            ByNoUMenNo->SetActive(false);
            SpeackN = 4;
            break;
        case 4:
            // A "no" here changes nothing, so the last question stays open and a later "yes" can
            // still quit.
            if (yes) Application::Quit();
            break;
        default:
            break;  // no question open yet
    }
}

PF_REGISTER(latGameManager, [](ClassBuilder<latGameManager>& c) {
    using L = latGameManager;
    c.field(PF_MEMBER(L::HoldBs));
    c.field(PF_MEMBER(L::AreUSureUWantToExit));
    c.field(PF_MEMBER(L::SoUAreNotSure));
    c.field(PF_MEMBER(L::ByNoUMenNo));
    c.field(PF_MEMBER(L::OkChill));
    c.field(PF_MEMBER(L::KeyHint)).optional();
    c.field(PF_MEMBER(L::TouchHint)).optional();
    c.field(PF_MEMBER(L::SpeackN));
    c.step(PF_MEMBER(L::Yes));
    c.step(PF_MEMBER(L::No));
});
