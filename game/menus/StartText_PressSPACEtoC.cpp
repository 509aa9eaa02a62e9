#include "game/menus/StartText_PressSPACEtoC.h"

#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void StartText_PressSPACEtoC::Start() {
    CanSkip = false;
    Invoke(&StartText_PressSPACEtoC::CanBeSkipd, kClosedSeconds);
    SkipUI->SetActive(false);
}

void StartText_PressSPACEtoC::Update() {
    // A press made before the gate opens is dropped, not remembered: GetKeyDown reports only the
    // frame in which the key goes down.
    if (!CanSkip) return;
    if (!SpamStoper) {
        SkipUI->SetActive(true);
        SpamStoper = true;
    }
    if (Input::GetKeyDown(Key::Space)) StartTheGame();
}

void StartText_PressSPACEtoC::CanBeSkipd() { CanSkip = true; }

void StartText_PressSPACEtoC::StartTheGame() { SceneManager::LoadScene("SampleScene"); }

PF_REGISTER(StartText_PressSPACEtoC, [](ClassBuilder<StartText_PressSPACEtoC>& c) {
    c.field(PF_MEMBER(StartText_PressSPACEtoC::CanSkip));
    c.field(PF_MEMBER(StartText_PressSPACEtoC::SkipUI));
    c.step(PF_MEMBER(StartText_PressSPACEtoC::CanBeSkipd));
    c.step(PF_MEMBER(StartText_PressSPACEtoC::StartTheGame));
});
