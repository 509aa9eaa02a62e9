// Particle emitters: simulated by the engine on the CPU, drawn by the renderer.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace pf {

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;                      // seconds of one emission cycle
        bool loop = true;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor{1, 1, 1, 1};
        int maxParticles = 1000;
        float simulationSpeed = 1;
        float gravityModifier = 0;
        bool playOnAwake = true;
    };
    struct Burst {
        float time = 0;                          // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;                 // particles per second
        std::vector<Burst> bursts;
    };

    virtual MainModule& main() = 0;
    virtual EmissionModule& emission() = 0;
    virtual void Play() = 0;                     // starts a new cycle
    virtual void Stop() = 0;                     // stops emitting; live particles fade out
    virtual void Clear() = 0;                    // removes live particles
    virtual void Emit(int count) = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isEmitting() const = 0;
    virtual int particleCount() const = 0;
};

}  // namespace pf
