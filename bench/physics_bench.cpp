// Physics and navigation costs: rays and capsule moves among many static colliders, the
// per-frame collider sync, the nav mesh build, and a frame of 50 agents.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/navigation.h"
#include "platform/physics.h"

using namespace pf;

namespace {

constexpr float kDt = 1.f / 60;
constexpr float kSpacing = 4;  // one crate per 4 x 4 m, whatever the count

struct Level {
    Engine engine;
    Scene* scene;
    float half;  // the crates cover -half..half on X and Z

    explicit Level(int crates, unsigned seed = 7) {
        engine.log().setFile(nullptr);
        engine.installServices();
        auto s = std::make_unique<Scene>("Bench");
        scene = s.get();
        int side = int(std::ceil(std::sqrt(float(crates))));
        half = side * kSpacing / 2;
        GameObject* floor = scene->createObject("Floor");
        floor->transform().setLocalPosition({0, -0.5f, 0});
        floor->transform().setLocalScale({half * 2 + 20, 1, half * 2 + 20});
        floor->AddComponent<BoxCollider>();
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> jitter(-1.2f, 1.2f), size(0.4f, 1.6f);
        for (int i = 0; i < crates - 1; ++i) {
            GameObject* o = scene->createObject("Crate");
            float x = -half + (float(i % side) + 0.5f) * kSpacing + jitter(rng);
            float z = -half + (float(i / side) + 0.5f) * kSpacing + jitter(rng);
            float h = size(rng);
            o->transform().setLocalPosition({x, h / 2, z});
            o->transform().setLocalScale({size(rng), h, size(rng)});
            o->transform().setLocalRotation(EulerToQuat({0, jitter(rng) * 40, 0}));
            o->AddComponent<BoxCollider>();
        }
        engine.setScene(std::move(s));
    }
};

void BM_Raycast(benchmark::State& state) {
    Level level(int(state.range(0)));
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> where(-level.half, level.half), angle(0, 6.2832f);
    std::vector<Ray> rays(1024);
    for (Ray& r : rays) {
        float a = angle(rng);
        r = {{where(rng), 0.5f, where(rng)}, {std::sin(a), -0.02f, std::cos(a)}};
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(rays[i++ & 1023], hit, 20);  // an interaction-length ray
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Raycast)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oAuto);

void BM_CapsuleMove(benchmark::State& state) {
    Level level(int(state.range(0)));
    GameObject* p = level.scene->createObject("Player");
    p->transform().setLocalPosition({0, 1.1f, 0});
    auto* cc =
        static_cast<physics::CharacterControllerImpl*>(p->AddComponent<CharacterController>());
    float heading = 0, vy = 0;
    int n = 0;
    for (auto _ : state) {
        // Running at 6 m/s, turning now and then, pressing down as the player does.
        if (++n % 90 == 0) heading += 2.1f;
        if (!cc->isGrounded()) vy -= 30 * kDt;
        cc->Move(Vec3(std::sin(heading) * 6, vy, std::cos(heading) * 6) * kDt);
        Vec3 at = p->transform().position();
        if (std::abs(at.x) > level.half || std::abs(at.z) > level.half)
            p->transform().setLocalPosition({0, 1.1f, 0});
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CapsuleMove)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oAuto);

// The queries of one move and one frame of a walking mover: in the open, pressed head-on
// against a wall, sliding along a wall it meets at 30 degrees, and up a ramp into a wall at its
// top. Arg: 0 open, 1 head-on, 2 sliding, 3 ramp. metres_per_move says whether it gets anywhere:
// on this 400 m floor the mover meeting the 400 m wall at 30 degrees slides about 19 m along it,
// then a sweep that starts touching the wall misses it and the capsule ends up inside the wall,
// shuffling there at 6 sweeps a move (it slides on smaller walls; kept as it is, so the fault
// stays in view).
void BM_MoverQueries(benchmark::State& state) {
    Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices();
    auto s = std::make_unique<Scene>("Bench");
    GameObject* floor = s->createObject("Floor");
    floor->transform().setLocalPosition({0, -0.5f, 0});
    floor->transform().setLocalScale({400, 1, 400});
    floor->AddComponent<BoxCollider>();
    const int kind = int(state.range(0));
    if (kind == 3) {
        GameObject* ramp = s->createObject("Ramp");
        ramp->transform().setLocalPosition({0, 0, 4});
        ramp->transform().setLocalRotation(EulerToQuat({-20, 0, 0}));
        ramp->transform().setLocalScale({400, 1, 8});
        ramp->AddComponent<BoxCollider>();
    }
    if (kind > 0) {
        GameObject* wall = s->createObject("Wall");
        wall->transform().setLocalPosition({0, 1.5f, kind == 3 ? 7.5f : 3});
        wall->transform().setLocalScale({400, kind == 3 ? 6 : 3, 0.2f});
        wall->AddComponent<BoxCollider>();
    }
    GameObject* p = s->createObject("Player");
    const Vec3 start(0, 1.1f, 0);
    p->transform().setLocalPosition(start);
    auto* cc =
        static_cast<physics::CharacterControllerImpl*>(p->AddComponent<CharacterController>());
    engine.setScene(std::move(s));
    auto* world = engine.service<physics::PhysicsWorld>();
    const float heading = kind == 2 ? glm::radians(60.f) : 0;  // 30 degrees off the wall
    const Vec3 run = Vec3(std::sin(heading), 0, std::cos(heading)) * 6.f;
    float vy = 0;
    auto frame = [&] {
        if (!cc->isGrounded())
            vy -= 30 * kDt;
        else
            vy = -1;
        cc->Move(Vec3(run.x, vy, run.z) * kDt);
        engine.step(kDt);
    };
    for (int i = 0; i < 120; ++i) frame();  // on the floor, at the wall
    long moves = 0;
    double walked = 0;
    physics::PhysicsWorld::Stats before = world->stats();
    for (auto _ : state) {
        Vec3 was = p->transform().position();
        frame();
        ++moves;
        walked += glm::length(p->transform().position() - was);
        if (p->transform().position().x > 150 || p->transform().position().z > 150) {
            state.PauseTiming();
            p->transform().setPosition(Vec3(0, p->transform().position().y, 0));
            state.ResumeTiming();
        }
    }
    physics::PhysicsWorld::Stats after = world->stats();
    double n = double(moves);
    state.counters["sweeps_per_move"] = double(after.sweeps - before.sweeps) / n;
    state.counters["metres_per_move"] = walked / n;
    state.counters["rays_per_move"] = double(after.rays - before.rays) / n;
    state.counters["proven_clear_per_move"] = double(after.provenClear - before.provenClear) / n;
    state.counters["nearby_tests_per_move"] = double(after.nearbyTests - before.nearbyTests) / n;
    state.counters["contact_tests_per_frame"] =
        double(after.contactTests - before.contactTests) / n;
    const char* labels[] = {"open", "head-on", "sliding", "ramp"};
    state.SetLabel(labels[kind]);
}
BENCHMARK(BM_MoverQueries)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// A whole frame with nothing moving: what keeping colliders in step with their transforms costs.
void BM_FrameWithStaticColliders(benchmark::State& state) {
    Level level(int(state.range(0)));
    for (auto _ : state) level.engine.step(kDt);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameWithStaticColliders)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Complexity(benchmark::oAuto);

// Waking a scene of N colliders (each joins the world), then the tree is rebuilt once; no
// nav mesh (BM_NavMeshBuild has that).
void BM_CollidersJoinOnLoad(benchmark::State& state) {
    Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"NavigationWorld"});
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Scene>("Crates" + std::to_string(state.iterations()));
        for (int i = 0; i < state.range(0); ++i) {
            GameObject* o = s->createObject("Crate");
            o->transform().setLocalPosition({float(i % 100) * 3, 0.5f, float(i / 100) * 3});
            o->AddComponent<BoxCollider>();
        }
        state.ResumeTiming();
        engine.setScene(std::move(s));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollidersJoinOnLoad)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oAuto);

// A warehouse-sized level: floor, walls and a few dozen crates.
void buildWarehouse(Scene& scene) {
    auto box = [&](const Vec3& c, const Vec3& size) {
        GameObject* o = scene.createObject("Box");
        o->transform().setLocalPosition(c);
        o->transform().setLocalScale(size);
        o->AddComponent<BoxCollider>();
    };
    box({0, -0.5f, 0}, {40, 1, 40});
    for (float s : {-1.f, 1.f}) {
        box({s * 20, 2, 0}, {0.5f, 4, 40});
        box({0, 2, s * 20}, {40, 4, 0.5f});
    }
    for (int i = 0; i < 6; ++i) box({-15.f + i * 6, 1.5f, (i % 2 ? 4.f : -4.f)}, {4, 3, 0.5f});
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> where(-17, 17);
    for (int i = 0; i < 40; ++i) box({where(rng), 0.5f, where(rng)}, {1, 1, 1});
}

void BM_NavMeshBuild(benchmark::State& state) {
    int n = 0;
    Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices();
    for (auto _ : state) {
        // A new name each time: a cache miss, as on the first load of a level.
        auto s = std::make_unique<Scene>("Warehouse" + std::to_string(n++));
        buildWarehouse(*s);
        engine.setScene(std::move(s));
    }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_FrameOf50Agents(benchmark::State& state) {
    Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices();
    auto s = std::make_unique<Scene>("Warehouse");
    buildWarehouse(*s);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject* o = s->createObject("Agent");
        o->transform().setLocalPosition(
            {-16.f + float(i % 10) * 3.5f, 0, -16.f + float(i / 10) * 1.5f});
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    engine.setScene(std::move(s));
    int frame = 0;
    for (auto _ : state) {
        // Every agent chases a quarry that keeps moving, re-aimed every frame like the pursuer.
        float t = float(frame++) * kDt;
        for (size_t i = 0; i < agents.size(); ++i) {
            float a = t * 0.3f + float(i);
            agents[i]->SetDestination({std::sin(a) * 14, 0, std::cos(a * 0.7f) * 14});
        }
        engine.step(kDt);
    }
}
BENCHMARK(BM_FrameOf50Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
