#include "game/threats/TriggerForStartChase.h"

#include "game/threats/enemy.h"
#include "platform/registry.h"

using namespace pf;

void TriggerForStartChase::Start() {
    EnemyOB->SetActive(false);
    OldDoors->SetActive(true);
    NewDoors->SetActive(false);
    // Overrides a value given to the pursuer's registered field, so it waits for the volume.
    _enemy->FollowPlayer = false;
}

void TriggerForStartChase::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player") && !IsInside && !SpamStoper) IsInside = true;
}

void TriggerForStartChase::Update() {
    if (!IsInside || SpamStoper) return;
    EnemyOB->SetActive(true);
    // From here on Update returns at its first line.
    SpamStoper = true;
    _enemy->FollowPlayer = true;
    OldDoors->SetActive(false);
    NewDoors->SetActive(true);
    PelixAnim->SetBool("Walk", true);
}

PF_REGISTER(TriggerForStartChase, [](ClassBuilder<TriggerForStartChase>& c) {
    c.field(PF_MEMBER(TriggerForStartChase::EnemyOB));
    c.field(PF_MEMBER(TriggerForStartChase::_enemy));
    c.field(PF_MEMBER(TriggerForStartChase::OldDoors));
    c.field(PF_MEMBER(TriggerForStartChase::NewDoors));
    c.field(PF_MEMBER(TriggerForStartChase::PelixAnim));
});
