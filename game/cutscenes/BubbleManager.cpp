#include "game/cutscenes/BubbleManager.h"

#include "platform/registry.h"

void BubbleManager::Start() {
    if (!DoBubbleOnAwake) return;
    // Shown first, so the bubbles have woken and found their emitter before the burst.
    _BubbleParticleObject->SetActive(true);
    _BubbleParticles->TriggerBubbles();
}

void BubbleManager::TurnoffBubble() { _BubbleParticleObject->SetActive(false); }

PF_REGISTER(BubbleManager, [](pf::ClassBuilder<BubbleManager>& c) {
    c.field(PF_MEMBER(BubbleManager::DoBubbleOnAwake));
    c.field(PF_MEMBER(BubbleManager::_BubbleParticles));
    c.field(PF_MEMBER(BubbleManager::_BubbleParticleObject));
    c.step(PF_MEMBER(BubbleManager::TurnoffBubble));
});
