// A bang for an animation event: a crate that falls, a door that slams.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class SmashSoundWithAnimation : public pf::Behaviour {
  public:
    pf::AudioSource* BangSound = nullptr;

    void Bang();
};
