// The other ending, second half: the pointed finger, the drone of the machine, the shot, the
// blast, and on to the end screens.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class VantleAnimationManager2 : public pf::Behaviour {
  public:
    static constexpr float kDroneVolume = 3;  // asked for above full; the source caps it

    pf::AudioSource* BRRRR = nullptr;
    pf::AudioSource* GunShot = nullptr;
    pf::GameObject* YouUI = nullptr;
    pf::GameObject* Nuke = nullptr;
    pf::GameObject* ShootUI = nullptr;

    void Start() override;

    void TurnUOn();
    void TurnUOff();
    void GoBRRRR();
    void nukeEnd();
    void Shoot();
    void finishGame();
};
