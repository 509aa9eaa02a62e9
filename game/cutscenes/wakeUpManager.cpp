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
    c.field("DebugMode", &wakeUpManager::DebugMode);
    c.field("Player", &wakeUpManager::Player);
    c.field("SleepingCam", &wakeUpManager::SleepingCam);
    c.step("SpawnPlayer", &wakeUpManager::SpawnPlayer);
});
