/*
 * Lets the player take the patty once. E in Update and the on-screen pickupPatty both end in
 * pickUp, which shows the patty in hand, moves the light from the table to the door and sets
 * HasPatty, the flag that refuses a second pick-up.
 */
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

void PattyPickUp::OnTriggerExit(Collider& other) { panels::Leave(other, false, IsInside, E_UI); }

PF_REGISTER(PattyPickUp, [](ClassBuilder<PattyPickUp>& c) {
    c.field("promptAction", &PattyPickUp::promptAction);
    c.field("Highlighter", &PattyPickUp::Highlighter);
    c.field("DoorHighlighter", &PattyPickUp::DoorHighlighter);
    c.field("HasPatty", &PattyPickUp::HasPatty);
    c.field("patty", &PattyPickUp::patty);
    c.field("E_UI", &PattyPickUp::E_UI);
    c.field("IsInside", &PattyPickUp::IsInside);
    c.field("pickUpSound", &PattyPickUp::pickUpSound);
    c.step("pickupPatty", &PattyPickUp::pickupPatty);
});
