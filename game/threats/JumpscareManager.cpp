#include "game/threats/JumpscareManager.h"

#include "game/threats/JumpscareReveal.h"
#include "platform/registry.h"

using namespace pf;

void JumpscareManager::Start() {
    CrabJump->SetActive(false);
    JumpScareUI->SetActive(false);
    CameraShake->SetBool("Shake", false);
    HollamHead->SetActive(false);
}

void JumpscareManager::OnTriggerEnter(Collider& other) {
    // Not latched: each entry leaps again and schedules one more reload; the first one wins.
    if (!other.gameObject().CompareTag("Player")) return;
    Invoke(&JumpscareManager::JumpScare, kLeap);
    CrabJump->SetActive(true);
    jumpscare::Freeze(kLookDuringLeap);
}

void JumpscareManager::JumpScare() {
    // Reveal waits kRevealToLoad, so the load is asked for 0.55 + 2 = 2.55 s after the entry.
    jumpscare::Reveal(*this, JumpScareUI, HollamHead, CameraShake, "RestartGame");
    CrabJump->SetActive(false);
}

void JumpscareManager::RestartGame() { jumpscare::LoadNext("Warehouse", true); }

PF_REGISTER(JumpscareManager, [](ClassBuilder<JumpscareManager>& c) {
    c.field(PF_MEMBER(JumpscareManager::CameraShake));
    c.field(PF_MEMBER(JumpscareManager::JumpScareUI));
    c.field(PF_MEMBER(JumpscareManager::CrabJump));
    c.field(PF_MEMBER(JumpscareManager::HollamHead));
    c.step(PF_MEMBER(JumpscareManager::JumpScare));
    c.step(PF_MEMBER(JumpscareManager::RestartGame));
});
