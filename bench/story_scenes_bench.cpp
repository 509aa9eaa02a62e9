// The first restaurant visit, the first warehouse and the second visit: how long each takes to load
// from its content files (target: under 50 ms), and the heap allocations of a steady frame in each
// (target: 0), counted by bench/AllocationCounter, with the player leaning into a wall on W's
// neighbour key and every script of the scene running.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene_io/SceneCatalog.h"
#include "game/player/FirstPersonController.h"
#include "platform/registry.h"
#include "platform/statics.h"

namespace {

using namespace pf;

constexpr float kDt = 1.f / 60;

struct Story {
    Engine engine;
    InputSystem* input = nullptr;
    std::string error;

    Story() {
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        input = engine.service<InputSystem>();
        SceneCatalog catalog;
        if (!catalog.scan(PF_SOURCE_DIR "/content", error)) return;
        catalog.install(engine);
    }
    bool load(const std::string& scene) {
        pf::Statics::resetAll();
        if (engine.loadSceneNow(scene)) return true;
        error = engine.fatalError();
        return false;
    }
};

void BM_LoadScene(benchmark::State& state, const char* scene) {
    Story s;
    if (!s.error.empty()) return state.SkipWithError(s.error.c_str());
    for (auto _ : state) {
        if (!s.load(scene)) return state.SkipWithError(s.error.c_str());
        // Wakes and starts every script, as a player's first frame does.
        s.engine.step(kDt);
    }
    state.counters["objects"] = double(s.engine.scene().objects().size());
}
BENCHMARK_CAPTURE(BM_LoadScene, SampleScene, "SampleScene")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, Warehouse, "Warehouse")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, level3, "level3")->Unit(benchmark::kMillisecond);

// The player walks west into the wall (the stair hall's, the dining room's) and stays there;
// past every Start, the first room hiding and the first growth of the engine's lists.
void BM_SteadyFrame(benchmark::State& state, const char* scene) {
    Story s;
    if (!s.error.empty() || !s.load(scene)) return state.SkipWithError(s.error.c_str());
    s.input->setScreenSize(1280, 720);
    s.input->keyDown(Key::A);
    for (int i = 0; i < 600; ++i) s.engine.step(kDt);
    long before = bench::allocations();
    for (auto _ : state) s.engine.step(kDt);
    long made = bench::allocations() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    if (made != 0) state.SkipWithError("a steady-state frame allocated");
}
BENCHMARK_CAPTURE(BM_SteadyFrame, SampleScene, "SampleScene");
BENCHMARK_CAPTURE(BM_SteadyFrame, Warehouse, "Warehouse");
BENCHMARK_CAPTURE(BM_SteadyFrame, level3, "level3");

}  // namespace

BENCHMARK_MAIN();
