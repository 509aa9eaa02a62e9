// The cost of the frame loop itself. One frame over N trivial behaviours, side by side with a
// bare loop of virtual Update calls over the same objects (target: within 2x), and the heap
// allocations of a steady-state frame (target: 0), counted by bench/AllocationCounter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "platform/registry.h"

namespace {

using namespace pf;

// The least a script can do each frame.
class BenchTrivial : public Behaviour {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// A busier script for the allocation count: a named delay that re-arms itself, a routine
// that waits on time and frames for ever, and a toggle of its own enabled flag.
class BenchBusy : public Behaviour {
  public:
    int pings = 0;
    void Start() override {
        Invoke("Ping", 0.05f);
        StartCoroutine(Loop());
    }
    void Update() override {
        if (Time::frameCount() % 30 == 0) transform().Rotate(Vec3(0, 1, 0), 1);
    }
    void LateUpdate() override { ++pings; }
    void Ping() {
        ++pings;
        Invoke("Ping", 0.05f);
    }
    Routine Loop() {
        for (;;) {
            co_await WaitSeconds(0.1f);
            co_await NextFrame();
        }
    }
};

PF_REGISTER(BenchTrivial,
            [](ClassBuilder<BenchTrivial>& c) { c.field(PF_MEMBER(BenchTrivial::ticks)); });
PF_REGISTER(BenchBusy, [](ClassBuilder<BenchBusy>& c) { c.step(PF_MEMBER(BenchBusy::Ping)); });

constexpr float kDt = 1.f / 60;

struct World {
    Engine engine;
    std::vector<Behaviour*> behaviours;
    World(int count, int busy = 0) {
        engine.log().setFile(nullptr);
        auto scene = std::make_unique<Scene>("Bench");
        const ClassInfo& trivial = *Registry::find("BenchTrivial");
        const ClassInfo& busyInfo = *Registry::find("BenchBusy");
        for (int i = 0; i < count; ++i) {
            GameObject* o = scene->createObject("Thing");
            const ClassInfo& info = i < busy ? busyInfo : trivial;
            behaviours.push_back(static_cast<Behaviour*>(scene->addComponent(*o, info)));
        }
        engine.setScene(std::move(scene));
        // Past every Start and the first growth of the engine's lists.
        for (int i = 0; i < 120; ++i) engine.step(kDt);
    }
};

// The baseline: what calling every script's Update costs with nothing around it.
void bareLoop(const std::vector<Behaviour*>& bs) {
    for (Behaviour* b : bs) b->Update();
}

void BM_EngineFrame(benchmark::State& state) {
    World w(int(state.range(0)));
    for (auto _ : state) w.engine.step(kDt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_BareVirtualLoop(benchmark::State& state) {
    World w(int(state.range(0)));
    for (auto _ : state) {
        bareLoop(w.behaviours);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);

// Both, interleaved in one loop so they see the same machine state; ratio = engine / bare.
void BM_FrameVsBareRatio(benchmark::State& state) {
    World w(int(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double engineNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        w.engine.step(kDt);
        auto t1 = Clock::now();
        bareLoop(w.behaviours);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["engine_us"] = engineNs / n / 1000;
    state.counters["bare_us"] = bareNs / n / 1000;
    state.counters["ratio"] = bareNs > 0 ? engineNs / bareNs : 0;
}
BENCHMARK(BM_FrameVsBareRatio)->Arg(10000);

// Heap allocations of a steady-state frame: 10,000 trivial scripts plus 100 busy ones.
void BM_FrameAllocations(benchmark::State& state) {
    World w(10000, 100);
    long before = bench::allocations();
    for (auto _ : state) w.engine.step(kDt);
    long made = bench::allocations() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    if (made != 0) state.SkipWithError("a steady-state frame allocated");
}
BENCHMARK(BM_FrameAllocations);

}  // namespace

BENCHMARK_MAIN();
