/*
 * Releases the pursuer in two stages: the trigger callback only records the entry, and the next
 * Update swaps the doors and starts the walk. Nothing here clears the two latches, so later
 * entries change nothing.
 */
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
    c.field("EnemyOB", &TriggerForStartChase::EnemyOB);
    c.field("_enemy", &TriggerForStartChase::_enemy);
    c.field("OldDoors", &TriggerForStartChase::OldDoors);
    c.field("NewDoors", &TriggerForStartChase::NewDoors);
    c.field("PelixAnim", &TriggerForStartChase::PelixAnim);
});
