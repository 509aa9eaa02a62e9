// Particle emitters: simulated by the engine on the CPU, drawn by the renderer.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace pf {

// Emits particles from its object's place, as its modules say; scene files set the modules.
class ParticleSystem : public Component {
  public:
    enum class SimulationSpace { Local, World };  // Local particles move with the emitter
    enum class Shape { Cone, Sphere };
    // Where particles start and which way they fly.
    struct ShapeModule {
        Shape shape = Shape::Cone;  // cone: along the object's +Z
        float angle = 25;           // cone's half angle, degrees
        float radius = 1;           // of the cone's base disc or the sphere
    };
    struct MainModule {
        float duration = 5;       // seconds of one emission cycle
        bool loop = true;         // a new cycle after each one; false: one cycle, then stop
        float startLifetime = 5;  // seconds each particle lives
        float startSpeed = 5;     // units per second, along its shape's direction
        float startSize = 1;      // world units across
        // Above 0: each particle's value is random between the start value and this one.
        float startLifetimeMax = 0;
        float startSpeedMax = 0;
        float startSizeMax = 0;
        Color startColor{1, 1, 1, 1};
        int maxParticles = 1000;    // alive at once; more are not emitted
        float simulationSpeed = 1;  // 2 runs twice as fast
        float gravityModifier = 0;  // times the world's gravity; 0 floats
        bool playOnAwake = true;    // starts by itself when the object wakes
        SimulationSpace simulationSpace = SimulationSpace::Local;
    };
    // A number of particles at once, at a moment of each cycle.
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 10;
    };
    struct EmissionModule {
        bool enabled = true;      // false: no rate and no bursts (Emit still works)
        float rateOverTime = 10;  // particles per second
        std::vector<Burst> bursts;
    };

    // The modules, to change in place; they live as long as the component.
    virtual MainModule& main() = 0;
    virtual EmissionModule& emission() = 0;
    virtual ShapeModule& shape() = 0;
    virtual void Play() = 0;           // starts a new cycle (nothing if already playing)
    virtual void Stop() = 0;           // stops emitting; live particles fade out
    virtual void Clear() = 0;          // removes live particles
    virtual void Emit(int count) = 0;  // now, playing or not, up to maxParticles
    // Until stopped, or a once-through cycle and its particles end.
    virtual bool isPlaying() const = 0;
    virtual bool isEmitting() const = 0;    // playing and its cycles not over
    virtual int particleCount() const = 0;  // alive now
    virtual float time() const = 0;         // seconds into the current cycle
};

}  // namespace pf
