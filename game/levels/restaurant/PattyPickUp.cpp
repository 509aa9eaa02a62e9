#include "game/levels/restaurant/PattyPickUp.h"

#include "game/conversation/Panels.h"
#include "game/levels/Adverts.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;
using panels::Show;

void PattyPickUp::Start() {
    Show(Highlighter, true);
    Show(DoorHighlighter, false);
    Show(patty, false);
    // HasPatty is also a registered field; a value set before Start is overwritten here.
    HasPatty = false;
}

void PattyPickUp::Update() {
    if (Input::GetKeyDown(Key::E) && IsInside && !HasPatty) pickUp();
}

void PattyPickUp::pickupPatty() {
    // pickUp checks nothing itself, so each caller must. The return also keeps a repeated tap from
    // asking for another advert.
    if (!IsInside || HasPatty) return;
    pickUp();
    adverts::ShowInter();
}

// The prompt stays up until the player walks off; E there does nothing more.
void PattyPickUp::pickUp() {
    Show(patty, true);
    pickUpSound->Play();
    HasPatty = true;
    IsInside = false;
    Show(Highlighter, false);
    Show(DoorHighlighter, true);
}

void PattyPickUp::OnTriggerEnter(Collider& other) {
    panels::Arrive(other, !HasPatty, IsInside, E_UI, promptAction);
}

void PattyPickUp::OnTriggerExit(Collider& other) { panels::Leave(other, IsInside, E_UI); }

PF_REGISTER(PattyPickUp, [](ClassBuilder<PattyPickUp>& c) {
    c.field(PF_MEMBER(PattyPickUp::promptAction));
    c.field(PF_MEMBER(PattyPickUp::Highlighter));
    c.field(PF_MEMBER(PattyPickUp::DoorHighlighter));
    c.field(PF_MEMBER(PattyPickUp::HasPatty));
    c.field(PF_MEMBER(PattyPickUp::patty));
    c.field(PF_MEMBER(PattyPickUp::E_UI));
    c.field(PF_MEMBER(PattyPickUp::IsInside));
    c.field(PF_MEMBER(PattyPickUp::pickUpSound));
    c.step(PF_MEMBER(PattyPickUp::pickupPatty));
});
