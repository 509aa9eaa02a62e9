// The second ending: a growl that swells and sinks as the timeline says, the blows, the dark,
// and on to the end screens.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class EndDeathAnimationManager : public pf::Behaviour {
  public:
    pf::AudioSource* GhrrSound = nullptr;
    float speed = 5;  // growl volume per second, up or down
    float MaxVolume = 1;
    pf::AudioSource* HitSound = nullptr;
    pf::AudioSource* SquishSound = nullptr;
    pf::AudioSource* Squish2Sound = nullptr;
    pf::AudioSource* Squish3Sound = nullptr;
    pf::GameObject* DarkUI = nullptr;

    bool GrrrGoDown = false;  // the growl is sinking

    void Start() override;
    void Update() override;

    void MoveIt();
    void StopIt();
    void Hit();
    void Squish();
    void Squish2();
    void Squish3();
    void stopSqush3();
    void DarkIt();
    void GoNext();
};
