#include "game/cutscenes/wakeUpManager.h"

#include "platform/registry.h"

using namespace pf;

// At creation, before any start step, so the rig's scripts never start in the sleeping view.
void wakeUpManager::Awake() {
    if (DebugMode) {
        SleepingCam->SetActive(false);
        Player->SetActive(true);
    } else {
        SleepingCam->SetActive(true);
        Player->SetActive(false);
        Invoke(&wakeUpManager::SpawnPlayer, kAsleepFor);
    }
}

void wakeUpManager::SpawnPlayer() {
    Debug::Log("SpawnPlayer");
    Player->SetActive(true);
    SleepingCam->SetActive(false);
}

PF_REGISTER(wakeUpManager, [](ClassBuilder<wakeUpManager>& c) {
    c.field(PF_MEMBER(wakeUpManager::DebugMode));
    c.field(PF_MEMBER(wakeUpManager::Player));
    c.field(PF_MEMBER(wakeUpManager::SleepingCam));
    c.step(PF_MEMBER(wakeUpManager::SpawnPlayer));
});
