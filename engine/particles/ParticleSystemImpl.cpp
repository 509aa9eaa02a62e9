#include "engine/particles/ParticleSystemImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystems.h"
#include "platform/registry.h"

namespace pf {

namespace {

std::string checkContent(ParticleSystemImpl& p) {
    const ParticleSystem::MainModule& m = p.main_;
    if (!(m.duration > 0)) return "\"duration\" must be above 0";
    if (!(m.startLifetime > 0)) return "\"startLifetime\" must be above 0";
    if (m.maxParticles < 0 || m.maxParticles > ParticleSystemImpl::kMaxPool)
        return "\"maxParticles\" must be between 0 and " +
               std::to_string(ParticleSystemImpl::kMaxPool);
    // Counts arrive as floats and onAttached() casts them to int, so 2.5 is refused here rather
    // than cut to 2.
    for (const Vec2& b : p.bursts_)
        if (!(b.x >= 0) || !(b.y >= 0) || b.y != std::floor(b.y))
            return "\"bursts\" are [time, count] pairs with a time from 0 and a whole count";
    return {};
}

}  // namespace

using PS = ParticleSystemImpl;

PF_REGISTER_AS(ParticleSystemImpl, "ParticleSystem", [](ClassBuilder<ParticleSystemImpl>& c) {
    c.implements<ParticleSystem>();
    c.group("Main");
    c.fieldAt<float>("duration", [](PS& p) { return &p.main_.duration; });
    c.fieldAt<bool>("looping", [](PS& p) { return &p.main_.loop; });
    c.fieldAt<float>("startLifetime", [](PS& p) { return &p.main_.startLifetime; });
    c.fieldAt<float>("startLifetimeMax", [](PS& p) { return &p.main_.startLifetimeMax; });
    c.fieldAt<float>("startSpeed", [](PS& p) { return &p.main_.startSpeed; });
    c.fieldAt<float>("startSpeedMax", [](PS& p) { return &p.main_.startSpeedMax; });
    c.fieldAt<float>("startSize", [](PS& p) { return &p.main_.startSize; });
    c.fieldAt<float>("startSizeMax", [](PS& p) { return &p.main_.startSizeMax; });
    c.fieldAt<Color>("startColor", [](PS& p) { return &p.main_.startColor; });
    c.fieldAt<int>("maxParticles", [](PS& p) { return &p.main_.maxParticles; });
    c.fieldAt<float>("simulationSpeed", [](PS& p) { return &p.main_.simulationSpeed; });
    c.fieldAt<float>("gravityModifier", [](PS& p) { return &p.main_.gravityModifier; });
    c.fieldAt<bool>("playOnAwake", [](PS& p) { return &p.main_.playOnAwake; });
    c.fieldAt<ParticleSystem::SimulationSpace>("simulationSpace", [](PS& p) {
         return &p.main_.simulationSpace;
     }).enumNames({"Local", "World"});
    c.group("Emission");
    c.fieldAt<bool>("emissionEnabled", [](PS& p) { return &p.emission_.enabled; });
    c.fieldAt<float>("rateOverTime", [](PS& p) { return &p.emission_.rateOverTime; });
    c.field("bursts", &PS::bursts_);
    c.group("Shape");
    c.fieldAt<ParticleSystem::Shape>("shape", [](PS& p) {
         return &p.shape_.shape;
     }).enumNames({"Cone", "Sphere"});
    c.fieldAt<float>("shapeAngle", [](PS& p) { return &p.shape_.angle; });
    c.fieldAt<float>("shapeRadius", [](PS& p) { return &p.shape_.radius; });
    c.group("Look");
    c.field(PF_MEMBER(PS::look)).enumNames({"Glint", "Soft"});
    c.field(PF_MEMBER(PS::fadeOut));
    c.field(PF_MEMBER(PS::randomSeed));
    c.step(PF_MEMBER(PS::Play));
    c.step(PF_MEMBER(PS::Stop));
    c.step(PF_MEMBER(PS::Clear));
    c.check(&checkContent);
});

void ParticleSystemImpl::onAttached() {
    attached_ = true;
    pool_.assign(size_t(std::clamp(main_.maxParticles, 0, kMaxPool)), Particle{});
    // An empty list leaves emission_.bursts alone, so bursts set from code survive.
    if (!bursts_.empty()) {
        emission_.bursts.clear();
        for (const Vec2& b : bursts_) emission_.bursts.push_back({b.x, int(b.y)});
    }
    uint32_t seed = uint32_t(randomSeed);
    if (!seed) {
        seed = 2166136261u;  // FNV-1a of the path: each emitter its own, every run the same
        for (char ch : gameObject().path()) seed = (seed ^ uint8_t(ch)) * 16777619u;
    }
    // Xorshift never leaves zero: a zero state would make random01() return 0 for good.
    rng_ = seed ? seed : 1;
    if (ParticleSystems* s = ParticleSystems::current()) s->add(this);
    if (main_.playOnAwake && gameObject().activeInHierarchy()) Play();
}

void ParticleSystemImpl::onActivation(bool active) {
    if (!active) {
        Stop();
        Clear();
    } else if (main_.playOnAwake) {
        Play();
    }
}

void ParticleSystemImpl::onDetached() {
    if (ParticleSystems* s = ParticleSystems::current()) s->remove(this);
    attached_ = false;
}

void ParticleSystemImpl::Play() {
    if (playing_) return;
    const int wanted = std::clamp(main_.maxParticles, 0, kMaxPool);
    // This only ever grows the pool, so live particles keep their slots. A maxParticles raised
    // beyond the pool during play has to wait for the next Play(), because spawn() is also bounded
    // by the pool's size.
    if (wanted > int(pool_.size())) pool_.resize(size_t(wanted));
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    owed_ = 0;
    firstStep_ = true;
}

void ParticleSystemImpl::Stop() { playing_ = emitting_ = false; }

void ParticleSystemImpl::Emit(int count) { spawn(std::max(0, count)); }

// One xorshift step, then the top 24 bits over 2^24. A float holds 24 bits exactly, so the largest
// result is 16777215 / 16777216 and 1 is never returned.
float ParticleSystemImpl::random01() {
    rng_ ^= rng_ << 13, rng_ ^= rng_ >> 17, rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1 << 24);
}

// A `hi` of 0 or less means no range is set: between(5, 0) is 5. No random number is drawn then,
// so setting a maximum shifts the later draws of the same seed.
float ParticleSystemImpl::between(float lo, float hi) {
    return hi > 0 ? lo + (hi - lo) * random01() : lo;
}

glm::mat4 ParticleSystemImpl::simulationToWorld() const {
    return main_.simulationSpace == SimulationSpace::Local ? transform().localToWorld()
                                                           : glm::mat4(1);
}

Vec3 ParticleSystemImpl::worldPosition(const Particle& p) const {
    return main_.simulationSpace == SimulationSpace::Local ? transform().TransformPoint(p.position)
                                                           : p.position;
}

void ParticleSystemImpl::spawn(int n) {
    const int limit = std::min(std::clamp(main_.maxParticles, 0, kMaxPool), int(pool_.size()));
    // With a limit of 100 and 95 alive, a request for 10 gives 5. If maxParticles was lowered
    // below count_, n turns negative and the loop does not run.
    n = std::min(n, limit - count_);
    const bool world = main_.simulationSpace == SimulationSpace::World;
    for (int i = 0; i < n; ++i) {
        Vec3 origin, dir;
        const float twoPi = 6.2831853f;
        if (shape_.shape == Shape::Cone) {
            // Uniform over the cone's cap of directions, from a random point of its base disc.
            float cosMax = std::cos(glm::radians(std::clamp(shape_.angle, 0.f, 90.f)));
            // Bands of equal height on a sphere have equal area, so an even cosT spreads
            // directions evenly. Angle 0 gives cosMax 1, which is straight along +z; 90 gives a
            // half sphere.
            float cosT = 1 - random01() * (1 - cosMax);
            float sinT = std::sqrt(std::max(0.f, 1 - cosT * cosT));
            float phi = twoPi * random01();
            dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
            float r = shape_.radius * std::sqrt(random01());
            float a = twoPi * random01();
            origin = {r * std::cos(a), r * std::sin(a), 0};
        } else {
            float z = 2 * random01() - 1;
            float phi = twoPi * random01();
            float s = std::sqrt(std::max(0.f, 1 - z * z));
            dir = {s * std::cos(phi), s * std::sin(phi), z};
            // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands
            // at half the radius. Starting along dir makes particles fly straight outwards.
            origin = dir * (shape_.radius * std::cbrt(random01()));
        }
        Particle& p = pool_[size_t(count_++)];
        const float speed = between(main_.startSpeed, main_.startSpeedMax);
        p.position = world ? transform().TransformPoint(origin) : origin;
        p.velocity = (world ? transform().TransformDirection(dir) : dir) * speed;
        p.size = between(main_.startSize, main_.startSizeMax);
        p.age = 0;
        // The floor keeps age / lifetime in the fade from dividing by zero.
        p.lifetime = std::max(1e-4f, between(main_.startLifetime, main_.startLifetimeMax));
        p.color = main_.startColor;
        p.startAlpha = main_.startColor.a;
    }
}

// The span excludes `from` and includes `to`, so a burst on the border of two steps fires once:
// with steps 0 to 0.1 to 0.2, one at 0.1 belongs to the first. includeFrom lets a burst at 0 fire
// as a cycle starts.
void ParticleSystemImpl::emitBursts(double from, double to, bool includeFrom) {
    for (const Burst& b : emission_.bursts)
        if ((b.time > from || (includeFrom && b.time == from)) && b.time <= to) spawn(b.count);
}

void ParticleSystemImpl::simulate(float dt) {
    dt *= std::isfinite(main_.simulationSpeed) ? std::max(0.f, main_.simulationSpeed) : 0.f;
    // Frozen time changes nothing, not even the bursts due at the start.
    if (!(dt > 0) || !std::isfinite(dt)) return;

    // Live particles first, so the ones born this step start where they are born.
    Vec3 gravity{0, -9.81f * main_.gravityModifier, 0};
    // Local particles live in the emitter's axes, so world-down is turned into them; otherwise
    // particles of a tilted emitter would fall sideways.
    if (main_.simulationSpace == SimulationSpace::Local)
        gravity = glm::inverse(transform().rotation()) * gravity;
    for (int i = 0; i < count_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, as that one has not been
            // stepped yet. The order in the pool is therefore not kept.
            p = pool_[size_t(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (fadeOut) p.color.a = p.startAlpha * (1 - p.age / p.lifetime);
        ++i;
    }

    if (emitting_) {
        const double duration = std::max(1e-3, double(main_.duration));
        double t0 = cycleTime_, t1 = t0 + dt;
        bool cycleStart = firstStep_;
        firstStep_ = false;
        // A very long step on a short looping cycle still ends: at most a few hundred laps.
        for (int lap = 0; lap < 256; ++lap) {
            // Handles one lap at a time. With duration 1, the clock at 0.9 and dt 0.3, the first
            // lap covers 0.9 to 1; then t1 becomes 0.2 and the second covers 0 to 0.2 as a new
            // cycle.
            const double end = std::min(t1, duration);
            if (emission_.enabled) {
                // The fraction is carried over: a rate of 10 at 60 steps a second owes 1/6 a step,
                // so about one particle every sixth step. Whole ones the pool has no room for are
                // dropped, not saved up.
                owed_ += std::max(0.f, emission_.rateOverTime) * (end - t0);
                const double whole = std::floor(owed_);
                owed_ -= whole;
                // Clamped while still a double, since converting a value too large for int is
                // undefined.
                spawn(int(std::min(whole, double(kMaxPool))));
            }
            emitBursts(t0, end, cycleStart);
            if (t1 < duration) {
                cycleTime_ = t1;
                break;
            }
            if (!main_.loop) {
                emitting_ = false;
                cycleTime_ = duration;
                break;
            }
            t1 -= duration;
            t0 = 0;
            cycleTime_ = 0;
            cycleStart = true;
        }
    }
    // Until the last particle dies playing_ stays true, and Play() does nothing.
    if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

// ---- the service ----

PF_REGISTER_SYSTEM(ParticleSystems, 40);

ParticleSystems* ParticleSystems::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<ParticleSystems>() : nullptr;
}

void ParticleSystems::add(ParticleSystemImpl* emitter) {
    // A duplicate entry would be simulated twice a frame.
    if (std::find(emitters_.begin(), emitters_.end(), emitter) == emitters_.end())
        emitters_.push_back(emitter);
}

void ParticleSystems::remove(ParticleSystemImpl* emitter) {
    emitters_.erase(std::remove(emitters_.begin(), emitters_.end(), emitter), emitters_.end());
}

void ParticleSystems::afterRoutines() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < emitters_.size(); ++i) {
        ParticleSystemImpl* e = emitters_[i];
        if (e->idle() || !e->gameObject().activeInHierarchy()) continue;
        e->simulate(dt);
    }
}

}  // namespace pf
