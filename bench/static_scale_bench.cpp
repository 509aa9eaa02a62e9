// How loads and frames grow with the count of static objects: a floor with N solid crates
// (0, 500, 1,000, 2,000, 4,000, 10,000), with and without one walker on the nav mesh, loaded
// whole from scene text by the engine, as the game loads a level.
//   StaticLoad/N/agent/cache: cache 0 bakes the nav mesh at every load (no cache folder), 1
//     reads it from a warm disk cache. Targets: 2,000 objects with an agent under 25 ms and
//     within 1.3x of the same scene without one (cache 1).
//   StaticFrame/N/agent: a steady frame (the walker pacing between two corners). Target: the
//     same cost at every N as at 0 (resting colliders cost nothing), and 0 allocations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/navigation.h"

namespace {

using namespace pf;
namespace fs = std::filesystem;

constexpr float kDt = 1.f / 60;
constexpr float kSpacing = 3;

int sideOf(int crates) {
    int side = 1;
    while (side * side < crates) ++side;
    return side;
}

// Crates of varied sizes on a grid (3 m apart, so the walker finds its way between them); the
// walker, when there is one, starts at the grid's near corner.
std::string makeScene(int crates, bool agent) {
    const int side = sideOf(crates);
    const float extent = float(side) * kSpacing + 10;
    auto num = [](float f) { return std::to_string(f); };
    std::string s = R"({"scene": "Bench", "objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [)" +
                    num(extent) + ", 1, " + num(extent) +
                    R"(], "components": [{"type": "BoxCollider"}]})";
    if (agent)
        s += R"(,
  {"name": "Walker", "position": [)" +
             num(-extent / 2 + 2) + ", 0, " + num(-extent / 2 + 2) +
             R"(], "components": [{"type": "NavMeshAgent"}]})";
    for (int i = 0; i < crates; ++i) {
        float x = (float(i % side) - float(side) / 2) * kSpacing;
        float z = (float(i / side) - float(side) / 2) * kSpacing;
        float w = 0.6f + 0.1f * float(i % 7), h = 0.5f + 0.15f * float(i % 5);
        s +=
            R"(,
  {"name": "Crate)" +
            std::to_string(i) + R"(", "position": [)" + num(x) + ", " + num(h / 2) + ", " + num(z) +
            R"(], "rotation": [0, )" + std::to_string(i % 9 * 10) + R"(, 0], "scale": [)" + num(w) +
            ", " + num(h) + ", " + num(w) +
            R"(], "components": [{"type": "MeshRenderer", "shape": "Cube"}, {"type": "BoxCollider"}]})";
    }
    return s + "\n]}";
}

// The benchmark's own cache folder, emptied at the start and removed at exit.
struct BenchCache {
    fs::path path = fs::temp_directory_path() / ("hs-bench-navcache-" + std::to_string(::getpid()));
    BenchCache() { fs::remove_all(path); }
    ~BenchCache() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
BenchCache g_cache;

std::unique_ptr<Engine> makeEngine(const std::string& text) {
    auto engine = std::make_unique<Engine>();
    engine->log().setFile(nullptr);
    engine->installServices({"Renderer"});
    auto loader = std::make_shared<SceneLoader>();
    engine->setSceneFactory({"Bench"}, [loader, text](const std::string&, std::string& error) {
        return loader->loadText(text, "Bench.json", error);
    });
    return engine;
}

void BM_StaticLoad(benchmark::State& state) {
    const int crates = int(state.range(0));
    const bool agent = state.range(1) != 0, cached = state.range(2) != 0;
    const std::string text = makeScene(crates, agent);
    navigation::NavMeshCache::setFolder(cached ? g_cache.path.string() : "");
    if (cached && agent) {
        auto warm = makeEngine(text);  // the bake a first run makes and keeps
        if (!warm->loadSceneNow("Bench")) return bench::fail(state, warm->fatalError());
    }
    int bakes = 0, reads = 0, meshes = 0;
    size_t colliders = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = makeEngine(text);
        state.ResumeTiming();
        if (!engine->loadSceneNow("Bench")) return bench::fail(state, engine->fatalError());
        state.PauseTiming();
        auto* nav = engine->service<navigation::NavigationWorld>();
        bakes += nav->buildCount();
        reads += nav->cacheReads();
        colliders = engine->service<physics::PhysicsWorld>()->bodies().size();
        meshes += nav->hasNavMesh() ? 1 : 0;
        engine.reset();  // unloading is not part of a load
        state.ResumeTiming();
    }
    navigation::NavMeshCache::setFolder("");
    const double n = double(state.iterations());
    state.counters["colliders"] = double(colliders);
    state.counters["bakes_per_load"] = double(bakes) / n;
    state.counters["cache_reads_per_load"] = double(reads) / n;
    // Every size gets its nav mesh (the largest grids are baked as tiles).
    state.counters["has_nav_mesh"] = double(meshes) / n;
    if (agent && meshes != int(state.iterations()))
        bench::failRun("StaticLoad" + std::to_string(crates), "a walker's scene has no nav mesh");
    if (cached && agent && reads != int(state.iterations()))
        bench::failRun("StaticLoad" + std::to_string(crates), "a warm cache was not read");
}

void BM_StaticFrame(benchmark::State& state) {
    const int crates = int(state.range(0));
    const bool agent = state.range(1) != 0;
    navigation::NavMeshCache::setFolder("");
    auto engine = makeEngine(makeScene(crates, agent));
    if (!engine->loadSceneNow("Bench")) return bench::fail(state, engine->fatalError());
    NavMeshAgent* walker = nullptr;
    if (agent && !engine->service<navigation::NavigationWorld>()->hasNavMesh())
        return bench::fail(state, "the walker's scene has no nav mesh");
    if (agent) {
        GameObject* o = engine->scene().findByPath("Walker");
        walker = o ? o->GetComponent<NavMeshAgent>() : nullptr;
        if (!walker) return bench::fail(state, "no walker");
    }
    const float corner = float(sideOf(crates)) * kSpacing / 2 + 3;
    const Vec3 ends[2] = {{-corner, 0, -corner}, {corner, 0, corner}};
    int leg = 0;
    auto frame = [&] {
        if (walker && !walker->pathPending() && walker->remainingDistance() < 1) {
            leg ^= 1;
            walker->SetDestination(ends[leg]);
        }
        engine->step(kDt);
    };
    if (walker) walker->SetDestination(ends[0]);
    for (int i = 0; i < 240; ++i) frame();  // past the first path and the lists' growth
    const long before = bench::allocations();
    for (auto _ : state) frame();
    const long made = bench::allocations() - before;
    state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
    if (made != 0)
        bench::failRun("StaticFrame" + std::to_string(crates), "a static scene frame allocates");
}

void registerSeries() {
    for (int crates : {0, 500, 1000, 2000, 4000, 10000})
        for (int agent : {0, 1}) {
            for (int cached : {0, 1}) {
                if (!agent && cached) continue;  // nothing to bake
                benchmark::RegisterBenchmark("StaticLoad", BM_StaticLoad)
                    ->Args({crates, agent, cached})
                    ->Unit(benchmark::kMillisecond);
            }
            benchmark::RegisterBenchmark("StaticFrame", BM_StaticFrame)
                ->Args({crates, agent})
                ->Unit(benchmark::kMicrosecond);
        }
}

}  // namespace

int main(int argc, char** argv) { return bench::main(argc, argv, registerSeries); }
