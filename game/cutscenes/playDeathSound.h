// The first ending: the pursuer is dragged into the machine. The scene lasts 13 s whatever its
// timeline does; once the pursuer is gone, the alarm and the machine fade away.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class playDeathSound : public pf::Behaviour {
  public:
    static constexpr float kLasts = 13.f;

    pf::GameObject* SqushSound = nullptr;  // carries the squish, which plays as it appears
    pf::GameObject* Pellix = nullptr;
    pf::AudioSource* Alarm = nullptr;
    pf::AudioSource* MachinSound = nullptr;

    bool slowDown = false;  // the alarm and the machine are fading
    float speed = 1;        // volume per second while fading

    void Start() override;
    void Update() override;

    void PlaySqoushSFX();
    void CanSlowDown();
    void ChangeScene();
};
