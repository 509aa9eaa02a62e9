#include "game/levels/restaurant/SitDownTrigger.h"

#include <string>

#include "game/conversation/Panels.h"
#include "game/levels/restaurant/TableCollider.h"
#include "game/player/FirstPersonController.h"
#include "game/player/InputHint.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

void SitDownTrigger::Start() {
    Show(HighlightTable, false);
    Show(SitCam, false);
    IsSit = false;
    Show(DeadFish, false);
    Show(PressSpaceToStandUpUI, false);
    Show(Tumbrel, false);
    // TableCollider::Start writes the same 1, so it does not matter which of the two runs first.
    _TableCollider->SpeackN = 1;
    Show(DorvyWantsTalk, false);
}

void SitDownTrigger::Update() {
    if (IsClose && Input::GetKeyDown(Key::E) && !IsSit) sitRequest();
    if (PlayerCanStandUp && IsDone && IsSit) {
        Debug::Log(std::to_string(_TableCollider->SpeackN));
        // Held, not pressed: the request repeats every frame until the first StandUp has run,
        // and those repeated runs are what carry the counter from variant 1 through 2 to 3.
        if (Input::GetKey(Key::Space) || skipme) {
            Show(standup, false);
            Debug::Log("Yoooo SKIP");
            Show(blink, true);
            Invoke(&SitDownTrigger::StandUp, kBlink);
            IsClose = false;
        }
    }
}

void SitDownTrigger::setSitDown() { sitRequest(); }

// Only leaves a flag for Update, which acts on it in a frame where standing is allowed. As the
// flag stays set, it repeats the request like a held Space until the player is up.
void SitDownTrigger::canStand() { skipme = true; }

void SitDownTrigger::sitRequest() {
    if (!IsClose || IsSit) return;
    Debug::Log("Sit");
    Show(blink, true);
    Invoke(&SitDownTrigger::SitDown, kBlink);
    PlayerCanStandUp = false;
    Show(Highlighter, false);
}

void SitDownTrigger::SitDown() {
    if (isFirsttime) {
        Invoke(&SitDownTrigger::turnOfBlink, kBlink);
        SpawnTumbrel();
        Show(SitCam, true);
        Show(PlayerOB, false);
        Show(E, false);
        IsSit = true;
        if (!FishIsDead) Invoke(&SitDownTrigger::fishDies, kFishDies);
        return;
    }
    // A later sitting (the level never offers one): the fish is already dead, so the player
    // may stand again at once, and the blink lifts as it does the first time.
    Invoke(&SitDownTrigger::turnOfBlink, kBlink);
    Show(SitCam, true);
    Show(PlayerOB, false);
    Show(E, false);
    IsSit = true;
    PlayerCanStandUpp();
}

void SitDownTrigger::StandUp() {
    Debug::Log("Stand|Up");
    Invoke(&SitDownTrigger::turnOfBlink, kBlink);
    switch (_TableCollider->SpeackN) {
        case 1:
            isFirsttime = false;
            TumbrelCanGo();
            Show(PlayerOB, true);
            Show(SitCam, false);
            IsSit = false;
            Show(PressSpaceToStandUpUI, false);
            Show(FishTrigger, false);
            _TableCollider->IsDone = false;
            _TableCollider->SpeackN = 2;
            _TableCollider->PlayerCanSit = false;
            break;
        case 2:
            Show(PlayerOB, true);
            Show(SitCam, false);
            IsSit = false;
            Show(PressSpaceToStandUpUI, false);
            _TableCollider->IsDone = false;
            _TableCollider->PlayerCanSit = false;
            _TableCollider->SpeackN = 3;
            Show(DorvyWantsTalk, false);
            break;
        default:
            // Only a player still seated is got up; the repeated runs after the first two
            // find the player standing and do nothing more.
            if (!IsSit) break;
            Show(PlayerOB, true);
            Show(SitCam, false);
            IsSit = false;
            Show(PressSpaceToStandUpUI, false);
            break;
    }
}

void SitDownTrigger::turnOfBlink() { Show(blink, false); }

void SitDownTrigger::fishDies() {
    Show(DeadFish, true);
    Show(NormalFish, false);
    PlayerCanStandUpp();
    IsDone = true;
    FishIsDead = true;
}

void SitDownTrigger::SpawnTumbrel() {
    if (!PlayerCanSeeTumbrel) Show(Tumbrel, true);
}

void SitDownTrigger::TumbrelCanGo() { Show(Tumbrel, false); }

void SitDownTrigger::PlayerCanStandUpp() {
    Show(PressSpaceToStandUpUI, true);
    PlayerCanStandUp = true;
    Debug::Log("PlayerCanStandUp");
    Show(HighlightTable, true);
    Show(standup, true);
}

void SitDownTrigger::OnTriggerEnter(Collider& other) {
    // PlayerCanSit turns true when the order talk closes and false when the player stands up.
    // Testing IsClose keeps a second entry without an exit from offering the prompt again.
    if (!other.CompareTag("Player") || IsClose || !_TableCollider->PlayerCanSit) return;
    if (FirstPersonController* player = FirstPersonController::Instance.get())
        player->DisableMobileController();
    InputHint::Offer(E, promptAction);
    IsClose = true;
}

void SitDownTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    IsClose = false;
    Show(E, false);
}

PF_REGISTER(SitDownTrigger, [](ClassBuilder<SitDownTrigger>& c) {
    c.field(PF_MEMBER(SitDownTrigger::promptAction));
    c.group("Scene");
    c.field(PF_MEMBER(SitDownTrigger::HighlightTable));
    c.field(PF_MEMBER(SitDownTrigger::Highlighter)).optional();
    c.field(PF_MEMBER(SitDownTrigger::blink));
    c.field(PF_MEMBER(SitDownTrigger::DorvyWantsTalk));
    c.field(PF_MEMBER(SitDownTrigger::FishTrigger));
    c.field(PF_MEMBER(SitDownTrigger::DeadFish));
    c.field(PF_MEMBER(SitDownTrigger::NormalFish));
    c.field(PF_MEMBER(SitDownTrigger::E));
    c.field(PF_MEMBER(SitDownTrigger::PlayerOB));
    c.field(PF_MEMBER(SitDownTrigger::SitCam));
    c.field(PF_MEMBER(SitDownTrigger::Tumbrel));
    c.field(PF_MEMBER(SitDownTrigger::PressSpaceToStandUpUI));
    c.group("State");
    c.field(PF_MEMBER(SitDownTrigger::PlayerCanSeeTumbrel));
    c.field(PF_MEMBER(SitDownTrigger::PlayerCanStandUp));
    c.field(PF_MEMBER(SitDownTrigger::FishIsDead));
    c.field(PF_MEMBER(SitDownTrigger::IsClose));
    c.field(PF_MEMBER(SitDownTrigger::IsDone));
    c.group("Scene");
    c.field(PF_MEMBER(SitDownTrigger::standup));
    c.field(PF_MEMBER(SitDownTrigger::_TableCollider));
    c.group("");
    c.step(PF_MEMBER(SitDownTrigger::setSitDown));
    c.step(PF_MEMBER(SitDownTrigger::canStand));
    c.step(PF_MEMBER(SitDownTrigger::SitDown));
    c.step(PF_MEMBER(SitDownTrigger::StandUp));
    c.step(PF_MEMBER(SitDownTrigger::turnOfBlink));
    c.step(PF_MEMBER(SitDownTrigger::fishDies));
});
