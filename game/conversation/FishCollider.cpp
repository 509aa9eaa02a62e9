#include "game/conversation/FishCollider.h"

#include "game/conversation/Panels.h"
#include "platform/registry.h"

using namespace pf;

void FishCollider::Start() {
    panels::Show(CrazyFish, false);
    panels::Show(RelaxedFish, true);
    panels::Show(Subtitle, false);
    panels::Show(TextGB, false);
}

// The two fish get opposite values, so one replaces the other, while the subtitle and its panel
// follow the agitated one.
void FishCollider::agitate(bool agitated) {
    panels::Show(CrazyFish, agitated);
    panels::Show(RelaxedFish, !agitated);
    panels::Show(Subtitle, agitated);
    panels::Show(TextGB, agitated);
}

void FishCollider::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    agitate(true);
    panels::Say(FishText, Text01);
    panels::Show(SpaceToSkip, false);
    Debug::Log("Spaming?");
}

void FishCollider::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    agitate(false);
    // Start leaves this hint alone, so its state before the first visit is the scene's; after a
    // visit it is on.
    panels::Show(SpaceToSkip, true);
}

PF_REGISTER(FishCollider, [](ClassBuilder<FishCollider>& c) {
    c.field(PF_MEMBER(FishCollider::Text01));
    c.field(PF_MEMBER(FishCollider::RelaxedFish));
    c.field(PF_MEMBER(FishCollider::CrazyFish));
    c.field(PF_MEMBER(FishCollider::Subtitle));
    c.field(PF_MEMBER(FishCollider::FishText));
    c.field(PF_MEMBER(FishCollider::TextGB));
    c.field(PF_MEMBER(FishCollider::SpaceToSkip));
});
