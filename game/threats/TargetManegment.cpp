/*
 * Watches the corridor volume and starts the crab's sound and walk on the first frame it reads as
 * inside.
 */
#include "game/threats/TargetManegment.h"

#include "game/conversation/Trigger.h"
#include "platform/registry.h"

using namespace pf;

void TargetManegment::Update() {
    // The pointer is tested first, so an empty trigger is never dereferenced.
    if (!CorridorTrigger || spamStoper || !CorridorTrigger->IsInside) return;
    CrabGo();
    Debug::Log("Isinside");
    // Set here and not in CrabGo, so running that step by name leaves the latch alone.
    spamStoper = true;
}

void TargetManegment::CrabGo() {
    creepySound->Play();
    CrabAnim->SetBool("Go", true);
}

void TargetManegment::Destroy() {
    Debug::Log("sfgdsdfhgdfxg");
    pf::Destroy(&gameObject());
}

PF_REGISTER(TargetManegment, [](ClassBuilder<TargetManegment>& c) {
    c.field("creepySound", &TargetManegment::creepySound);
    c.field("CrabAnim", &TargetManegment::CrabAnim);
    c.field("CorridorTrigger", &TargetManegment::CorridorTrigger).optional();
    c.step("CrabGo", &TargetManegment::CrabGo);
    c.step("Destroy", &TargetManegment::Destroy);
});
