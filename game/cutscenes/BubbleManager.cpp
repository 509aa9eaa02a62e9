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
    c.field("DoBubbleOnAwake", &BubbleManager::DoBubbleOnAwake);
    c.field("_BubbleParticles", &BubbleManager::_BubbleParticles);
    c.field("_BubbleParticleObject", &BubbleManager::_BubbleParticleObject);
    c.step("TurnoffBubble", &BubbleManager::TurnoffBubble);
});
