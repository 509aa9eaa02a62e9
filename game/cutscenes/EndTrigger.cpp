#include "game/cutscenes/EndTrigger.h"

#include "platform/registry.h"

using namespace pf;

void EndTrigger::OnTriggerEnter(Collider& other) {
    // Every entry asks; the first load ends the level.
    if (other.gameObject().CompareTag("Player")) SceneManager::LoadScene("EndAnimationWarehouse");
}

PF_REGISTER(EndTrigger, [](ClassBuilder<EndTrigger>&) {});
