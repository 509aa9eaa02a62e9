// The player's frame. One FirstPersonController::Update (input, movement with collide and
// slide, look, head bob, the focus probe's ray, footsteps, gravity) set against the engine's
// frame over 1,000 other behaviours in the same scene, and the heap allocations of a steady
// frame with the player walking into a focused crate (target: 0), counted at malloc.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene_io/SceneCatalog.h"
#include "game/player/DialogInteractable.h"
#include "game/player/FirstPersonController.h"
#include "platform/registry.h"

namespace {

using namespace pf;

constexpr float kDt = 1.f / 60;

// The least another script can do each frame.
class PlayerBenchOther : public Behaviour {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
};
PF_REGISTER(PlayerBenchOther,
            [](ClassBuilder<PlayerBenchOther>& c) { c.field(PF_MEMBER(PlayerBenchOther::ticks)); });

// The yard scene with 1,000 other behaviours, the player standing before the crate, looking
// down at it, holding W into it and a finger on the look half: every step of the controller
// runs each frame and the probe's ray hits the focused crate.
struct Yard {
    Engine engine;
    InputSystem* input = nullptr;
    FirstPersonController* fpc = nullptr;
    std::string error;

    explicit Yard(int others) {
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        input = engine.service<InputSystem>();
        SceneCatalog catalog;
        if (!catalog.scan(bench::contentFolder(), error)) return;
        catalog.install(engine);
        if (!engine.loadSceneNow("PlayerYard")) {
            error = engine.fatalError();
            return;
        }
        Scene& scene = engine.scene();
        const ClassInfo& other = *Registry::find("PlayerBenchOther");
        for (int i = 0; i < others; ++i) scene.addComponent(*scene.createObject("Other"), other);
        GameObject* player = scene.findByPath("Player");
        fpc = player->GetComponent<FirstPersonController>();
        player->transform().setPosition({-3, 1, -6.6f});
        fpc->rotationX = 45;  // the ray meets the crate's lid
        input->setScreenSize(1280, 720);
        input->pointerMove({1000, 360});
        input->pointerDown(0);
        input->keyDown(Key::W);
        // Walk up against the crate and let every list, pool and cache settle.
        for (int i = 0; i < 240; ++i) engine.step(kDt);
        if (!fpc->currentInteractable) error = "the probe does not see the crate";
    }
};

// One controller frame on its own.
void BM_ControllerUpdate(benchmark::State& state) {
    Yard y(0);
    if (!y.error.empty()) return bench::fail(state, y.error);
    for (auto _ : state) y.fpc->Update();
}
BENCHMARK(BM_ControllerUpdate);

// The engine's frame over 1,000 other behaviours (the controller switched off and run by
// hand once per frame), timed side by side; share = controller / engine frame.
void BM_ControllerVsEngineFrame(benchmark::State& state) {
    Yard y(int(state.range(0)));
    if (!y.error.empty()) return bench::fail(state, y.error);
    y.fpc->setEnabled(false);
    using Clock = std::chrono::steady_clock;
    double frameNs = 0, controllerNs = 0;
    long before = bench::allocations();
    for (auto _ : state) {
        auto t0 = Clock::now();
        y.engine.step(kDt);
        auto t1 = Clock::now();
        y.fpc->Update();
        auto t2 = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        controllerNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    long made = bench::allocations() - before;
    double n = double(state.iterations());
    state.counters["frame_us"] = frameNs / n / 1000;
    state.counters["controller_us"] = controllerNs / n / 1000;
    state.counters["share"] = frameNs > 0 ? controllerNs / frameNs : 0;
    state.counters["allocs_per_frame"] = double(made) / n;
    if (made != 0) bench::fail(state, "a steady-state player frame allocated");
}
BENCHMARK(BM_ControllerVsEngineFrame)->Arg(1000);

// Bare engine dispatch of 1,000 other behaviours in an empty scene, for scale.
void BM_EngineDispatchOnly(benchmark::State& state) {
    Engine engine;
    engine.log().setFile(nullptr);
    auto scene = std::make_unique<Scene>("Bench");
    const ClassInfo& other = *Registry::find("PlayerBenchOther");
    for (int i = 0; i < state.range(0); ++i)
        scene->addComponent(*scene->createObject("Other"), other);
    engine.setScene(std::move(scene));
    for (int i = 0; i < 120; ++i) engine.step(kDt);
    for (auto _ : state) engine.step(kDt);
}
BENCHMARK(BM_EngineDispatchOnly)->Arg(1000);

// Where the controller's time goes: the mover's collide-and-slide and the probe's ray, each
// alone, from the same spot.
void BM_MoverMoveOnly(benchmark::State& state) {
    Yard y(0);
    if (!y.error.empty()) return bench::fail(state, y.error);
    for (auto _ : state) y.fpc->playerMover->Move(Vec3(0, -0.008f, 0.05f));
}
BENCHMARK(BM_MoverMoveOnly);

void BM_ProbeRayOnly(benchmark::State& state) {
    Yard y(0);
    if (!y.error.empty()) return bench::fail(state, y.error);
    Camera* cam = y.fpc->playerCamera;
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(
            Physics::Raycast(cam->ViewportPointToRay({0.5f, 0.5f, 0}), hit, 2));
    }
}
BENCHMARK(BM_ProbeRayOnly);

}  // namespace

PF_BENCHMARK_MAIN()
