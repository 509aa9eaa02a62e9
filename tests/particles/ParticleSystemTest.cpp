// Emitters: rate and burst counts over time, cycles, stop and clear, motion and settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystemImpl.h"
#include "engine/particles/ParticleSystems.h"
#include "platform/registry.h"

using namespace pf;

namespace {

// Runs particle emitters on a real engine and counts or inspects their particles after a known
// number of frames. Frames last 1/64 s, which floats hold exactly, so 64 frames make precisely one
// second and counts can be compared without tolerance. Most tests take a stopped emitter from
// ParticleWorld, set it up, then call Play and step frames, or call Emit, which acts at once.
// Tests about seeds and loaded fields build a second scene by hand, because those values are read
// when the emitter wakes.
constexpr float kDt = 1.f / 64;  // frames that add up exactly

struct ParticleWorld {
    Engine engine;
    Scene* scene = nullptr;
    ParticleWorld() {
        engine.log().setFile(nullptr);
        engine.installServices();
        auto s = std::make_unique<Scene>("Particles");
        scene = s.get();
        engine.setScene(std::move(s));
    }
    // An emitter that waits for Play, with long-lived particles unless told otherwise.
    ParticleSystemImpl* emitter(const char* name = "Emitter") {
        // The scene is already live, so the component wakes inside AddComponent, before the caller
        // can set a field.
        GameObject* o = scene->createObject(name);
        auto* p = dynamic_cast<ParticleSystemImpl*>(o->AddComponent<ParticleSystem>());
        p->Stop();
        // A lifetime of 100 s outlasts the tests' runs, so the count equals the number of
        // particles born.
        p->main().startLifetime = 100;
        p->emission().rateOverTime = 0;
        return p;
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

struct RateCase {
    const char* name;
    float rate;
    float duration;
    bool loop;
    float simulationSpeed;
    int frames;
    int expected;
};

class RateOverTime : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateOverTime, EmitsTheRateTimesTheTimeEmitting) {
    // The lifetime stays at 100 s, so the expected count is the rate times the simulated time, cut
    // off at the duration when the emitter does not loop.
    const RateCase c = GetParam();
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().duration = c.duration;
    p->main().loop = c.loop;
    p->main().simulationSpeed = c.simulationSpeed;
    p->emission().rateOverTime = c.rate;
    p->Play();
    w.frames(c.frames);
    EXPECT_EQ(p->particleCount(), c.expected);
}

// At 50 a second, 64 frames give 50 and 96 give 75. Without looping it stays at 75 after 300
// frames, as emission ended at 1.5 s. At rate 3 a frame adds only 3/64 of a particle, so the
// remainder has to carry over to reach 3.
INSTANTIATE_TEST_SUITE_P(
    Counts, RateOverTime,
    ::testing::Values(RateCase{"TenPerSecondForOneSecond", 10, 5, true, 1, 64, 10},
                      RateCase{"HalfASecond", 10, 5, true, 1, 32, 5},
                      RateCase{"FractionsCarryOver", 3, 5, true, 1, 64, 3},
                      RateCase{"BubbleBurstWhileRunning", 50, 1.5f, false, 1, 64, 50},
                      RateCase{"BubbleBurstAtItsEnd", 50, 1.5f, false, 1, 96, 75},
                      RateCase{"NothingAfterAOnceThroughCycle", 50, 1.5f, false, 1, 300, 75},
                      RateCase{"LoopingKeepsGoing", 50, 1.5f, true, 1, 192, 150},
                      RateCase{"DoubleSimulationSpeed", 10, 5, true, 2, 64, 20},
                      RateCase{"FrozenSimulation", 10, 5, true, 0, 64, 0}),
    [](const auto& info) { return info.param.name; });

TEST(ParticleSystem, BurstsFireOncePerCycleAtTheirTime) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().duration = 1;
    p->emission().bursts = {{0, 30}, {0.5f, 10}};
    p->Play();
    struct Step {
        int frames;
        // A burst fires in the frame that reaches its time: 30 in frame 1, 10 more in frame 32 at
        // 0.5 s. Frame 64 ends the first cycle and already fires the next one's burst at 0, giving
        // 70. Frame 96 makes it 80, and frames 128 and 160 add 30 and 10 for 120.
        int count;
    } steps[] = {{1, 30}, {30, 30}, {1, 40}, {31, 40}, {1, 70}, {32, 80}, {64, 120}};
    int frame = 0;
    for (const Step& s : steps) {
        w.frames(s.frames);
        frame += s.frames;
        EXPECT_EQ(p->particleCount(), s.count) << "after frame " << frame;
    }
}

TEST(ParticleSystem, BurstsOfAOnceThroughCycleDoNotRepeat) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().duration = 1;
    p->main().loop = false;
    // The second burst lies exactly on the end of the cycle. Each fires once, 5 + 7 = 12, although
    // 200 frames last more than three cycles.
    p->emission().bursts = {{0, 5}, {1, 7}};
    p->Play();
    w.frames(200);
    EXPECT_EQ(p->particleCount(), 12) << "a burst at the very end still fires, once";
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()) << "its particles still live";
}

TEST(ParticleSystem, AOnceThroughCycleStopsPlayingWhenItsLastParticleDies) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().duration = 1;
    p->main().loop = false;
    p->main().startLifetime = 0.5f;
    p->emission().rateOverTime = 4;
    p->Play();
    // Four a second means births at 0.25, 0.5, 0.75 and 1 s, so the last comes just as emission
    // ends.
    w.frames(64);  // emitting ends at 1 s
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    w.frames(32);  // the last one, born at 1 s, dies at 1.5 s
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().startLifetime = 1;
    // One particle per frame, which makes the count a record of which frames' particles still
    // live.
    p->emission().rateOverTime = 64;
    p->Play();
    w.frames(32);
    ASSERT_EQ(p->particleCount(), 32);
    p->Stop();
    // After Stop the emitter does not count as playing even while its particles live, unlike a
    // once-through cycle that ran out by itself.
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isEmitting());
    w.frames(16);
    EXPECT_EQ(p->particleCount(), 32) << "none born, none old enough to die";
    // This is frame 95. The particle born in frame 32 is 63/64 s old; all the earlier ones have
    // reached 1 s.
    w.frames(47);
    EXPECT_EQ(p->particleCount(), 1) << "the youngest has one frame to go";
    w.frames(1);
    EXPECT_EQ(p->particleCount(), 0) << "all lived their second";
    p->Play();
    w.frames(8);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isPlaying()) << "clearing does not stop emitting";
    w.frames(8);
    EXPECT_EQ(p->particleCount(), 8);
}

TEST(ParticleSystem, PlayWhilePlayingKeepsTheCycleAndStopThenPlayRestartsIt) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().duration = 2;
    p->emission().bursts = {{0, 3}};
    p->Play();
    w.frames(32);
    p->Play();
    // 32 frames are 0.5 s; a restart by the second Play would have set the time back to 0.
    EXPECT_FLOAT_EQ(p->time(), 0.5f);
    w.frames(1);
    // Still the first burst alone: the repeated Play did not fire it again.
    EXPECT_EQ(p->particleCount(), 3);
    p->Stop();
    p->Play();  // how the bubbles are fired again
    EXPECT_EQ(p->time(), 0.f);
    // The restarted cycle fires its burst at 0 again, and the first three particles are still
    // alive, so 3 + 3.
    w.frames(1);
    EXPECT_EQ(p->particleCount(), 6);
}

TEST(ParticleSystem, TheGameTimeScaleScalesTheSimulation) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->emission().rateOverTime = 10;
    p->Play();
    Time::setTimeScale(0);
    w.frames(64);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_EQ(p->time(), 0.f);
    Time::setTimeScale(0.5f);
    // At half scale 64 frames advance the simulation by 0.5 s, and 10 a second give 5. The frames
    // at scale 0 left nothing behind to catch up on.
    w.frames(64);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST(ParticleSystem, MaxParticlesCapsThePool) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().maxParticles = 50;
    p->emission().rateOverTime = 1000;
    // The burst alone is ten times the cap, so the pool is full from the first frame on.
    p->emission().bursts = {{0, 500}};
    p->Play();
    w.frames(64);
    EXPECT_EQ(p->particleCount(), 50);
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 50);
    p->main().maxParticles = 60;
    // Only 10 of the 100 fit under the new cap; the rest are dropped.
    p->Emit(100);
    EXPECT_EQ(p->particleCount(), 60) << "a raised cap takes effect at once within the pool";
}

TEST(ParticleSystem, EmitWorksWhileStoppedAndThoseParticlesAge) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().startLifetime = 0.25f;
    p->Emit(7);
    EXPECT_EQ(p->particleCount(), 7);
    EXPECT_FALSE(p->isPlaying());
    // 16 frames are the whole 0.25 s lifetime, so a stopped emitter still has to age what it
    // holds.
    w.frames(16);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, ParticlesMoveFromTheEmitterWithGravity) {
    ParticleWorld w;
    ParticleSystemImpl* local = w.emitter("Local");
    ParticleSystemImpl* world = w.emitter("World");
    for (ParticleSystemImpl* p : {local, world}) {
        p->shape().angle = 0;
        p->shape().radius = 0;
        p->main().startSpeed = 2;
        p->transform().setLocalPosition({5, 0, 0});
        p->transform().setLocalEulerAngles({0, 90, 0});  // +Z turns to +X
        p->Emit(1);
    }
    world->main().simulationSpace = ParticleSystem::SimulationSpace::World;
    world->Clear();
    world->Emit(1);
    world->main().gravityModifier = 1;
    w.frames(64);
    const Particle& l = local->particles()[0];
    EXPECT_NEAR(l.position.z, 2, 1e-4) << "local: along the emitter's own +Z";
    Vec3 lw = local->worldPosition(l);
    EXPECT_NEAR(lw.x, 7, 1e-4);
    EXPECT_NEAR(lw.z, 0, 1e-4);
    const Particle& g = world->particles()[0];
    EXPECT_NEAR(g.position.x, 7, 1e-4) << "world: from the emitter's place, its +Z";
    EXPECT_NEAR(g.velocity.y, -9.81f, 1e-3);
    EXPECT_LT(g.position.y, -4.5f);
    // Moving the emitter afterwards carries local particles along, not world ones.
    local->transform().setLocalPosition({0, 0, 0});
    world->transform().setLocalPosition({0, 0, 0});
    EXPECT_NEAR(local->worldPosition(l).x, 2, 1e-4);
    EXPECT_NEAR(world->worldPosition(g).x, 7, 1e-4);
}

TEST(ParticleSystem, StartValuesFallInTheirRangesAndColourFades) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    p->main().startSize = 0.3f;
    p->main().startSizeMax = 1.5f;
    p->main().startSpeed = 1;
    p->main().startSpeedMax = 3;
    p->main().startLifetime = 2;
    p->main().startColor = {0.2f, 0.4f, 1, 0.8f};
    p->fadeOut = true;
    p->shape().shape = ParticleSystem::Shape::Sphere;
    p->shape().radius = 2;
    p->Emit(200);
    std::set<float> sizes;
    for (int i = 0; i < p->particleCount(); ++i) {
        const Particle& q = p->particles()[i];
        ASSERT_GE(q.size, 0.3f);
        ASSERT_LE(q.size, 1.5f);
        float speed = glm::length(q.velocity);
        ASSERT_GE(speed, 1 - 1e-4f);
        ASSERT_LE(speed, 3 + 1e-4f);
        // Holds only before the first frame, while the particles are still where they were born.
        ASSERT_LE(glm::length(q.position), 2 + 1e-4f);
        sizes.insert(q.size);
    }
    EXPECT_GT(sizes.size(), 150u) << "each particle its own size";
    w.frames(64);  // half their life
    // After 1 s of a 2 s life the alpha has dropped from 0.8 to 0.4; blue is untouched because
    // only the alpha fades.
    EXPECT_NEAR(p->particles()[0].color.a, 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(p->particles()[0].color.b, 1);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    ParticleWorld w;
    // The seed is read when the emitter wakes, so build the scene asleep like the loader.
    auto next = std::make_unique<Scene>("Seeds");
    std::vector<ParticleSystemImpl*> p;
    struct {
        const char* name;
        int seed;
    } made[] = {{"A", 42}, {"B", 42}, {"C", 43}, {"D", 0}, {"E", 0}};
    for (auto& m : made) {
        GameObject* o = next->createObject(m.name);
        // Added through the scene that is not yet running, so the seed can be set before the
        // emitter wakes.
        auto* e = dynamic_cast<ParticleSystemImpl*>(
            next->addComponent(*o, *Registry::find("ParticleSystem")));
        e->randomSeed = m.seed;
        // Keeps Emit the only source of particles, so every emitter draws the same number of them.
        e->main_.playOnAwake = false;
        e->shape_.shape = ParticleSystem::Shape::Sphere;
        p.push_back(e);
    }
    // Wakes all five emitters, which is when they take up their seeds.
    w.engine.setScene(std::move(next));
    for (ParticleSystemImpl* e : p) e->Emit(20);
    auto same = [](ParticleSystemImpl* a, ParticleSystemImpl* b) {
        // Exact comparison: equal seeds must give identical positions, not just close ones.
        for (int i = 0; i < 20; ++i)
            if (a->particles()[i].position != b->particles()[i].position) return false;
        return true;
    };
    EXPECT_TRUE(same(p[0], p[1]));
    EXPECT_FALSE(same(p[0], p[2]));
    EXPECT_FALSE(same(p[3], p[4])) << "without a seed, each emitter differs by its path";
}

TEST(ParticleSystem, DeactivationClearsAndPlayOnAwakeStartsAgain) {
    ParticleWorld w;
    ParticleSystemImpl* p = w.emitter();
    // The helper had already stopped this emitter, so the setting first takes effect when the
    // object is activated again.
    p->main().playOnAwake = true;
    p->emission().rateOverTime = 64;
    GameObject& o = p->gameObject();
    o.SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    w.frames(16);
    EXPECT_EQ(p->particleCount(), 16);
    o.SetActive(false);
    EXPECT_EQ(p->particleCount(), 0);
    w.frames(16);
    EXPECT_EQ(p->particleCount(), 0) << "an inactive emitter does not run";
    Destroy(&o);
    // The frame lets the destruction take effect; after it the service must not hold on to the
    // dead emitter.
    w.frames(1);
    EXPECT_TRUE(w.engine.service<ParticleSystems>()->emitters().empty());
}

TEST(ParticleSystem, SceneFieldsBurstsAndContentChecks) {
    ParticleWorld w;
    const ClassInfo* info = Registry::find("ParticleSystem");
    ASSERT_NE(info, nullptr);
    // Looking up the public interface type has to lead to the same class as its scene name.
    EXPECT_EQ(Registry::find(typeid(ParticleSystem)), info);
    for (const char* f :
         {"duration", "looping", "startLifetime", "startSpeed", "startSize", "startSizeMax",
          "startColor", "maxParticles", "simulationSpeed", "gravityModifier", "playOnAwake",
          "simulationSpace", "emissionEnabled", "rateOverTime", "bursts", "shape", "shapeAngle",
          "shapeRadius", "fadeOut"})
        EXPECT_NE(info->field(f), nullptr) << f;

    // Built asleep as the loader does: fields first, then the wake.
    auto next = std::make_unique<Scene>("Loaded");
    GameObject* o = next->createObject("Bubbles");
    auto* p = dynamic_cast<ParticleSystemImpl*>(next->addComponent(*o, *info));
    *static_cast<float*>(info->field("duration")->address(p)) = 2;
    *static_cast<int*>(info->field("maxParticles")->address(p)) = 64;
    // A time and a count each, written straight to the field as loaded data would be, before the
    // wake turns them into emission bursts.
    p->bursts_ = {{0, 12}, {1, 3}};
    EXPECT_EQ(info->check(p), "");
    w.engine.setScene(std::move(next));
    EXPECT_EQ(p->capacity(), 64);
    ASSERT_EQ(p->emission().bursts.size(), 2u);
    EXPECT_EQ(p->emission().bursts[1].count, 3);
    EXPECT_TRUE(p->isPlaying()) << "playOnAwake is on by default";
    // The pool is sized at attach; a script raising the cap grows it at the next Play only.
    p->main().maxParticles = 100;
    p->Emit(100);
    // The cap already says 100, but the pool still has its 64 places, and the smaller of the two
    // limits the count.
    EXPECT_EQ(p->particleCount(), 64);
    p->Stop();
    p->Play();
    EXPECT_EQ(p->capacity(), 100);
    // Stop leaves particles alive, so the count reaches the new capacity of 100 without needing
    // all the particles asked for.
    p->Emit(100);
    EXPECT_EQ(p->particleCount(), 100);

    struct Bad {
        void (*spoil)(ParticleSystemImpl&);
        const char* error;
    } bad[] = {
        {[](ParticleSystemImpl& q) { q.main_.duration = 0; }, "\"duration\" must be above 0"},
        {[](ParticleSystemImpl& q) { q.main_.startLifetime = -1; },
         "\"startLifetime\" must be above 0"},
        {[](ParticleSystemImpl& q) { q.main_.maxParticles = 1 << 30; },
         "\"maxParticles\" must be between 0 and 100000"},
        {[](ParticleSystemImpl& q) {
             q.bursts_ = {{0, 2.5f}};
         },
         "\"bursts\" are [time, count] pairs with a time from 0 and a whole count"},
    };
    for (const Bad& b : bad) {
        // A component with default values that belongs to no object; check reads only its fields.
        // Each case spoils one of them, so the message can be compared whole.
        ParticleSystemImpl fresh;
        b.spoil(fresh);
        EXPECT_EQ(info->check(&fresh), b.error);
    }
}

}  // namespace
