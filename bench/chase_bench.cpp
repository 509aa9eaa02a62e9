// The chase level with the pursuer loose: heap allocations of a steady frame (target: 0),
// counted by bench/AllocationCounter, while the player walks a figure up and down the hall and
// the pursuer walks after him over the nav mesh, setting its destination every frame. Its
// catching volume is switched off, so the level never starts again under the count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene_io/SceneCatalog.h"
#include "game/player/FirstPersonController.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "game/threats/enemy.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/statics.h"

namespace {

using namespace pf;

constexpr float kDt = 1.f / 60;
constexpr int kCycle = 240;  // frames of one figure: out and back

struct Chase {
    Engine engine;
    InputSystem* input = nullptr;
    enemy* pursuer = nullptr;
    std::string error;
    long frame = 0;

    Chase() {
        pf::Statics::resetAll();
        HelpPlayerToSprint::DiedOnce = false;
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        input = engine.service<InputSystem>();
        input->setScreenSize(1280, 720);
        SceneCatalog catalog;
        if (!catalog.scan(bench::contentFolder(), error)) return;
        catalog.install(engine);
        if (!engine.loadSceneNow("Warehouse4")) {
            error = engine.fatalError();
            return;
        }
        GameObject* pellix = engine.scene().findByPath("Pellix");
        pursuer = pellix ? pellix->GetComponent<enemy>() : nullptr;
        if (!pursuer) {
            error = "Warehouse4 has no pursuer at Pellix";
            return;
        }
        pellix->GetComponent<Collider>()->setEnabled(false);
        // Into the hall, past the chase volume: the doors shut and the pursuer sets off.
        FirstPersonController* player = engine.scene().findFirst<FirstPersonController>();
        engine.step(kDt);
        GameObject* volume = engine.scene().findByPath("ChaseVolume");
        player->transform().setPosition(volume->transform().position() + Vec3(0, 1, 0));
        for (int i = 0; i < 30; ++i) engine.step(kDt);
        input->pointerMove({960, 360});
        input->pointerDown(0);
    }
    ~Chase() {
        pf::Statics::resetAll();
        HelpPlayerToSprint::DiedOnce = false;
    }

    void step() {
        int t = int(frame % kCycle);
        if (t == 0) {
            input->keyUp(Key::S);
            input->keyDown(Key::W);
        } else if (t == kCycle / 2) {
            input->keyUp(Key::W);
            input->keyDown(Key::S);
        }
        float swing = std::sin(float(t) / float(kCycle / 2) * 3.14159265f);
        input->pointerMove({960 + (t < kCycle / 2 ? 1 : -1) * 120 * swing, 360});
        engine.step(kDt);
        ++frame;
    }
};

void BM_ChaseSteadyFrame(benchmark::State& state) {
    Chase c;
    if (!c.error.empty()) return bench::fail(state, c.error);
    // Two figures first: every list, pool and path buffer has reached its size.
    for (int i = 0; i < 2 * kCycle; ++i) c.step();
    if (!c.pursuer->FollowPlayer) return bench::fail(state, "the pursuer was not let loose");
    auto* agent = c.pursuer->_PathAgent;
    const Vec3 from = c.pursuer->transform().position();
    long before = bench::allocations();
    for (auto _ : state) c.step();
    long made = bench::allocations() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    state.counters["pursuer_moved_m"] =
        double(glm::length(c.pursuer->transform().position() - from));
    state.counters["pursuer_speed"] = double(glm::length(agent->velocity()));
    if (made != 0)
        bench::failRun("chase", "Warehouse4 with the pursuer walking allocates " +
                                    std::to_string(made) + " times in " +
                                    std::to_string(state.iterations()) + " steady frames");
}
BENCHMARK(BM_ChaseSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A cutscene from its first second to just before it hands over: every timeline event, sound
// and flag of the sequencer runs under the count (target: 0 after the first second). Each
// iteration is one whole play; the load and the first second stay outside the count.
void BM_CutsceneFrames(benchmark::State& state, const char* scene, float lasts) {
    long made = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pf::Statics::resetAll();
        Engine engine;
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        SceneCatalog catalog;
        std::string error;
        if (!catalog.scan(bench::contentFolder(), error)) return bench::fail(state, error);
        catalog.install(engine);
        if (!engine.loadSceneNow(scene)) return bench::fail(state, engine.fatalError());
        for (int i = 0; i < 60; ++i) engine.step(kDt);
        state.ResumeTiming();
        long before = bench::allocations();
        int n = int((lasts - 1.2f) / kDt);
        for (int i = 0; i < n; ++i) engine.step(kDt);
        made += bench::allocations() - before;
        frames += n;
        state.PauseTiming();
        if (engine.scene().name() != scene) return bench::fail(state, "left before its end");
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = double(made) / double(frames);
    state.counters["allocs"] = double(made);
    if (made != 0)
        bench::failRun(scene, std::string(scene) + " allocates " + std::to_string(made) +
                                  " times in " + std::to_string(frames) + " frames");
}
BENCHMARK_CAPTURE(BM_CutsceneFrames, Warehouse3, "Warehouse3", 22.f)->Iterations(2);
BENCHMARK_CAPTURE(BM_CutsceneFrames, EndAnimationWarehouse, "EndAnimationWarehouse", 13.f)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_CutsceneFrames, EndAnimationWarehouse1, "EndAnimationWarehouse 1", 10.f)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_CutsceneFrames, AnimationChaseScene, "AnimationChaseScene", 8.8f)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_CutsceneFrames, AnimationChaseScene1, "AnimationChaseScene 1", 10.f)
    ->Iterations(2);

}  // namespace

PF_BENCHMARK_MAIN();
