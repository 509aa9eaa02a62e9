// Particle emitters: simulated by the engine on the CPU, drawn by the renderer.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace pf {

class ParticleSystem : public Component {
  public:
    enum class SimulationSpace { Local, World };  // Local particles move with the emitter
    enum class Shape { Cone, Sphere };
    struct ShapeModule {
        Shape shape = Shape::Cone;  // cone: along the object's +Z
        float angle = 25;           // cone's half angle, degrees
        float radius = 1;           // of the cone's base disc or the sphere
    };
    struct MainModule {
        float duration = 5;  // seconds of one emission cycle
        bool loop = true;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        // Above 0: each particle's value is random between the start value and this one.
        float startLifetimeMax = 0;
        float startSpeedMax = 0;
        float startSizeMax = 0;
        Color startColor{1, 1, 1, 1};
        int maxParticles = 1000;
        float simulationSpeed = 1;
        float gravityModifier = 0;
        bool playOnAwake = true;
        SimulationSpace simulationSpace = SimulationSpace::Local;
    };
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;  // particles per second
        std::vector<Burst> bursts;
    };

    virtual MainModule& main() = 0;
    virtual EmissionModule& emission() = 0;
    virtual ShapeModule& shape() = 0;
    virtual void Play() = 0;           // starts a new cycle (nothing if already playing)
    virtual void Stop() = 0;           // stops emitting; live particles fade out
    virtual void Clear() = 0;          // removes live particles
    virtual void Emit(int count) = 0;  // now, playing or not, up to maxParticles
    virtual bool isPlaying()
        const = 0;  // until stopped, or a once-through cycle and its particles end
    virtual bool isEmitting() const = 0;
    virtual int particleCount() const = 0;
    virtual float time() const = 0;  // seconds into the current cycle
};

}  // namespace pf
