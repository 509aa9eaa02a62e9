// One burst of bubbles with a bubbling sound a moment later: the counter fires it when the
// restaurant opens, the main menu during its start sequence. Firing again restarts the burst.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/particles.h"

class BubbleParticles : public pf::Behaviour {
  public:
    float duration = 1.5f;  // seconds of the burst
    float rate = 50;        // bubbles per second
    float speed = 25;       // start speed of each bubble
    float minSize = 0.3f;   // each bubble starts between these two sizes
    float maxSize = 1.5f;
    pf::AudioSource* bubbleAudioSource = nullptr;  // may be empty: a silent burst
    float audioDelaySeconds = 0.3f;                // the sound follows the first bubbles
    pf::ParticleSystem* particleSystem = nullptr;  // the one on this object, taken at Awake

    void Awake() override;

    void TriggerBubbles();
};
