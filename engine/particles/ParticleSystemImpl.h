// "ParticleSystem": an emitter simulated on the CPU into a pool sized once, when it attaches
// (and again only if a script raises maxParticles above it before a Play).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineComponent.h"
#include "platform/particles.h"

namespace pf {

// One live particle, in the emitter's simulation space (see simulationToWorld()).
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float size = 1;
    float age = 0;       // seconds lived
    float lifetime = 1;  // seconds it lives
    Color color;         // as drawn now (its alpha fades when the emitter fades out)
    float startAlpha = 1;
};

class ParticleSystemImpl final : public ParticleSystem, public EngineComponent {
  public:
    static constexpr int kMaxPool = 100000;

    // Stored settings; scene files name their fields (see the registration).
    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    std::vector<Vec2> bursts_;  // scene field "bursts": [time, count] pairs, into emission_
    // How each particle is drawn: a glint (bright rim, faint middle: a bubble, a mote of dust)
    // or a soft puff (bright middle fading out to nothing: steam, smoke).
    enum class Look { Glint, Soft };
    Look look = Look::Glint;
    bool fadeOut = false;  // colour alpha falls to 0 over each particle's life
    int randomSeed = 0;    // 0: taken from the object's path, so runs repeat

    MainModule& main() override { return main_; }
    EmissionModule& emission() override { return emission_; }
    ShapeModule& shape() override { return shape_; }
    void Play() override;
    void Stop() override;
    void Clear() override { count_ = 0; }
    void Emit(int count) override;
    bool isPlaying() const override { return playing_; }
    bool isEmitting() const override { return emitting_; }
    int particleCount() const override { return count_; }
    float time() const override { return float(cycleTime_); }

    // For the renderer: the live particles and the matrix that places them in the world.
    const Particle* particles() const { return pool_.data(); }
    glm::mat4 simulationToWorld() const;
    Vec3 worldPosition(const Particle& p) const;
    int capacity() const { return int(pool_.size()); }

    // For the service: one step of `dt` scaled game seconds.
    void simulate(float dt);
    bool idle() const { return !playing_ && count_ == 0; }

  private:
    void onAttached() override;
    void onActivation(bool active) override;
    void onDetached() override;
    void emitBursts(double from, double to, bool includeFrom);
    void spawn(int n);
    float random01();
    float between(float lo, float hi);

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool firstStep_ = false;
    double cycleTime_ = 0;
    double owed_ = 0;  // fraction of a particle the rate still owes
    uint32_t rng_ = 1;
    bool attached_ = false;
};

}  // namespace pf
