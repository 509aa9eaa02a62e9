// A level that opens on the player asleep: the sleeping view for 11.5 s, then the playable
// rig. DebugMode skips the wait.
#pragma once

#include "platform/engine.h"

class wakeUpManager : public pf::Behaviour {
  public:
    static constexpr float kAsleepFor = 11.5f;

    bool DebugMode = false;
    pf::GameObject* Player = nullptr;
    pf::GameObject* SleepingCam = nullptr;

    void Awake() override;

    void SpawnPlayer();
};
