// The whole story at speed. The main road (tests/story/main_road.txt) played headless by the
// game's own run, fixed 1/60 s steps, pinned to one core (target: at least 200x real time);
// each story scene's load from its content files to its first frame (target: under 50 ms);
// and a generated stress scene of N moving behaviours each with a collider, whose per-item
// frame cost should stay flat from 100 to 10,000 (linear in N).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/Adverts.h"
#include "app/runner/GameRun.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/scene_io/SceneCatalog.h"
#include "game/player/DialogInteractable.h"
#include "game/player/FirstPersonController.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/statics.h"

namespace {

using namespace pf;

constexpr float kDt = 1.f / 60;

// One core, as a phone's game thread has: the run must not borrow a second one.
bool pinToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpu = sched_getcpu();
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

void BM_MainRoad(benchmark::State& state) {
    if (!pinToOneCore()) return bench::fail(state, "cannot pin the run to one core");
    app::Options o;
    o.headless = true;
    o.script = PF_SOURCE_DIR "/tests/story/main_road.txt";
    o.log = "/dev/null";
    o.logGiven = true;
    o.contentDir = bench::contentFolder();
    using Clock = std::chrono::steady_clock;
    double wall = 0;
    long frames = 0;
    for (auto _ : state) {
        // Only the play is timed; the run's set-up and tear-down are not part of a frame.
        state.PauseTiming();
        {
            app::GameRun run(o, stderr);
            run.open();
            run.engine().installServices({"Renderer"});
            if (!run.openPrefs({}) || !app::OpenAdverts(run, o, false) || !run.installScenes() ||
                !run.start())
                return bench::fail(state, "the main road does not start");
            state.ResumeTiming();
            auto t0 = Clock::now();
            long frame = 0;
            for (; run.beforeFrame(frame); ++frame) {
                run.engine().step(o.dt);
                if (!run.afterFrame(o.dt)) break;
            }
            wall += std::chrono::duration<double>(Clock::now() - t0).count();
            frames = frame;
            state.PauseTiming();
            if (run.exitCode() != 0)
                return bench::fail(state, "the main road failed (run it with the game to see why)");
        }
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    state.counters["frames"] = double(frames);
    state.counters["game_s"] = double(frames) * o.dt;
    state.counters["x_real_time"] = wall > 0 ? double(frames) * o.dt * n / wall : 0;
    state.counters["us_per_frame"] = frames ? wall / n / double(frames) * 1e6 : 0;
    if (wall > 0 && double(frames) * o.dt * n / wall < 200)
        bench::failRun("MainRoad", "the main road runs below 200x real time");
}
BENCHMARK(BM_MainRoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

SceneCatalog g_catalog;

// Each load goes into a fresh engine, as the game's first visit to the scene does: no nav mesh
// or scene kept from an earlier iteration. The sounds the scene names stay made for the
// process, as they do for a run.
void BM_StorySceneLoad(benchmark::State& state, const std::string& scene) {
    long objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            pf::Statics::resetAll();
            auto engine = std::make_unique<Engine>();
            engine->log().setFile(nullptr);
            engine->installServices({"Renderer"});
            g_catalog.install(*engine);
            state.ResumeTiming();
            bool loaded = engine->loadSceneNow(scene);
            if (loaded) engine->step(kDt);  // wakes and starts every script
            state.PauseTiming();
            if (!loaded)
                return bench::fail(state,
                                   "\"" + scene + "\" does not load: " + engine->fatalError());
            objects = long(engine->scene().objects().size());
        }
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
}

// A script that keeps its object bobbing, so its collider moves every frame.
class BenchBob : public Behaviour {
  public:
    float phase = 0;
    void Update() override {
        Vec3 p = transform().localPosition();
        p.y = 0.5f + 0.2f * std::sin(Time::time() * 2 + phase);
        transform().setLocalPosition(p);
    }
};
PF_REGISTER(BenchBob, [](ClassBuilder<BenchBob>& c) { c.field(PF_MEMBER(BenchBob::phase)); });

// N crates 3 m apart on a floor, each with a BenchBob and a box collider (every fourth a
// trigger), so behaviours, collider syncs and trigger tests all grow with N.
void BM_StressScene(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"Renderer"});
    auto scene = std::make_unique<Scene>("Stress");
    int side = int(std::ceil(std::sqrt(double(n))));
    GameObject* floor = scene->createObject("Floor");
    floor->transform().setLocalPosition({0, -0.5f, 0});
    floor->transform().setLocalScale({float(side) * 3 + 10, 1, float(side) * 3 + 10});
    floor->AddComponent<BoxCollider>();
    const ClassInfo& bob = *Registry::find("BenchBob");
    for (int i = 0; i < n; ++i) {
        GameObject* o = scene->createObject("Crate");
        o->transform().setLocalPosition({float(i % side) * 3, 0.5f, float(i / side) * 3});
        static_cast<BenchBob*>(scene->addComponent(*o, bob))->phase = float(i) * 0.37f;
        auto* box = o->AddComponent<BoxCollider>();
        box->setTrigger(i % 4 == 0);
    }
    engine.setScene(std::move(scene));
    for (int i = 0; i < 120; ++i) engine.step(kDt);  // past Start and the lists' first growth
    long before = bench::allocations();
    for (auto _ : state) engine.step(kDt);
    long made = bench::allocations() - before;
    double iterations = double(state.iterations());
    state.counters["allocs_per_frame"] = double(made) / iterations;
    // Seconds per item per frame: flat from 100 to 10,000 items when the cost is linear.
    state.counters["per_item"] = benchmark::Counter(
        double(n) * iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
    if (made != 0)
        bench::failRun("Stress" + std::to_string(n), "the stress scene allocates in a frame");
}
BENCHMARK(BM_StressScene)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// Says a line every frame, as the player's probe does while it faces something to use.
class BenchTalker : public Behaviour {
  public:
    void Update() override { Debug::Log("the talker says a line every frame"); }
};
PF_REGISTER(BenchTalker, [](ClassBuilder<BenchTalker>&) {});

// A scripted run's steady frames: the input script's player hears every log line, and keeps
// only what its `expect log` commands still to come may match (target: 0 allocations a frame).
void BM_ScriptedFrames(benchmark::State& state) {
    const std::string script = "/tmp/bench_scripted_" + std::to_string(::getpid()) + ".txt";
    std::FILE* f = std::fopen(script.c_str(), "w");
    if (!f) return bench::fail(state, "cannot write the bench script");
    std::fputs("wait 1000000f\nexpect log \"never said\"\n", f);
    std::fclose(f);
    app::Options o;
    o.headless = true;
    o.script = script;
    o.log = "/dev/null";
    o.logGiven = true;
    o.scene = "Talk";
    o.sceneGiven = true;
    app::GameRun run(o, stderr);
    run.open();
    std::remove(script.c_str());
    run.engine().installServices({"Renderer"});
    auto install = [](Engine& e, std::string&) {
        e.setSceneFactory({"Talk"}, [](const std::string& name, std::string&) {
            auto scene = std::make_unique<Scene>(name);
            scene->createObject("Talker")->AddComponent<BenchTalker>();
            return scene;
        });
        return true;
    };
    if (!run.openPrefs({}) || !run.installScenes(install, {"Talk"}) || !run.start())
        return bench::fail(state, "the scripted run does not start");
    long frame = 0;
    auto one = [&] {
        if (!run.beforeFrame(frame)) return false;
        run.engine().step(o.dt);
        ++frame;
        return run.afterFrame(o.dt);
    };
    for (int i = 0; i < 120; ++i) one();  // past Start and the lists' first growth
    long before = bench::allocations();
    for (auto _ : state)
        if (!one()) return bench::fail(state, "the scripted run ended early");
    long made = bench::allocations() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    if (made != 0) bench::failRun("ScriptedFrames", "a scripted frame allocates");
}
BENCHMARK(BM_ScriptedFrames)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void registerStory() {
    std::string error;
    std::vector<std::string> story;
    if (!g_catalog.scan(bench::contentFolder(), error) || !g_catalog.readStory(story, error)) {
        bench::failRun(error, error);
        return;
    }
    for (const std::string& name : story)
        benchmark::RegisterBenchmark(("StorySceneLoad/" + name).c_str(), BM_StorySceneLoad, name)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) { return bench::main(argc, argv, registerStory); }
