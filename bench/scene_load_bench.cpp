// Scene load time: a generated scene of 2,000 objects (rooms of props, prefab doors, references
// between them) from JSON text to an asleep scene, and the same scene with a collider on every
// shape loaded whole by the engine (parse, wake, colliders into the physics world, and the nav
// mesh bake when an agent needs it). Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/BenchMain.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/registry.h"

namespace {

using namespace pf;

class BenchProp : public Behaviour {
  public:
    bool canUse = true;
    int uses = 1;
    float weight = 1;
    Vec3 offset{0};
    Key useKey = Key::E;
    LayerMask mask;
    std::string label;
};

class BenchLink : public Behaviour {
  public:
    GameObject* room = nullptr;
    BenchProp* prop = nullptr;
    Transform* anchor = nullptr;
    std::vector<GameObject*> stops;
};

PF_REGISTER(BenchProp, [](ClassBuilder<BenchProp>& c) {
    c.field(PF_MEMBER(BenchProp::canUse)).field(PF_MEMBER(BenchProp::uses));
    c.field(PF_MEMBER(BenchProp::weight)).range(0, 100);
    c.field(PF_MEMBER(BenchProp::offset)).field(PF_MEMBER(BenchProp::useKey));
    c.field(PF_MEMBER(BenchProp::mask)).field(PF_MEMBER(BenchProp::label));
});

PF_REGISTER(BenchLink, [](ClassBuilder<BenchLink>& c) {
    c.field(PF_MEMBER(BenchLink::room));
    c.field(PF_MEMBER(BenchLink::prop));
    c.field(PF_MEMBER(BenchLink::anchor)).optional();
    c.field(PF_MEMBER(BenchLink::stops)).optional();
});

const char* kDoor = R"({"prefab": "BenchDoor", "root": {"name": "Door",
  "components": [{"type": "MeshRenderer", "shape": "Cube", "color": [0.3, 0.2, 0.1]},
                 {"type": "BenchProp", "label": "door", "mask": [9]}],
  "children": [
    {"name": "Handle", "position": [0.4, 1, 0.05], "components": [{"type": "BenchProp"}]},
    {"name": "Link", "components": [{"type": "BenchLink", "room": "~", "prop": "~/Handle",
                                     "anchor": "~/Handle"}]}]}})";

// The door with a collider, for scenes loaded whole.
const char* kSolidDoor = R"({"prefab": "BenchDoor", "root": {"name": "Door",
  "components": [{"type": "MeshRenderer", "shape": "Cube", "color": [0.3, 0.2, 0.1]},
                 {"type": "BoxCollider"}, {"type": "BenchProp", "label": "door", "mask": [9]}],
  "children": [
    {"name": "Handle", "position": [0.4, 1, 0.05], "components": [{"type": "BenchProp"}]},
    {"name": "Link", "components": [{"type": "BenchLink", "room": "~", "prop": "~/Handle",
                                     "anchor": "~/Handle"}]}]}})";

// `rooms` rooms of 8 objects, 16 to a row: the room, a table, 3 props and a door prefab of 3. With
// `colliders`, the table, the props and the door are solid, on a floor; with `agent`, one
// walker stands in the first room.
std::string makeScene(int rooms, bool colliders = false, bool agent = false) {
    const std::string box = colliders ? R"(, {"type": "BoxCollider"})" : "";
    const std::string solidProp =
        colliders ? R"({"type": "MeshRenderer", "shape": "Sphere"}, {"type": "BoxCollider"},)" : "";
    std::string s = R"({"scene": "Bench", "objects": [)";
    if (colliders)
        s += R"(
  {"name": "Floor", "position": [)" +
             std::to_string(std::min(rooms, 16) * 3) + R"(, -0.5, )" +
             std::to_string((rooms + 15) / 16 * 3) + R"(], "scale": [)" +
             std::to_string(std::min(rooms, 16) * 6 + 10) + ", 1, " +
             std::to_string((rooms + 15) / 16 * 6 + 10) +
             R"(], "components": [{"type": "BoxCollider"}]},)";
    if (agent)
        s += R"(
  {"name": "Walker", "position": [0, 0, -4], "components": [{"type": "NavMeshAgent"}]},)";
    for (int r = 0; r < rooms; ++r) {
        std::string room = "Room" + std::to_string(r);
        s += R"(
  {"name": ")" +
             room + R"(", "position": [)" + std::to_string(r % 16 * 6) + ", 0, " +
             std::to_string(r / 16 * 6) + R"(], "rotation": [0, 90, 0], "children": [
    {"name": "Table", "scale": [2, 0.1, 1], "components": [
      {"type": "MeshRenderer", "shape": "Cube", "color": [0.5, 0.4, 0.3]})" +
             box + R"(]},)";
        for (int p = 0; p < 3; ++p)
            s += R"(
    {"name": "Prop)" +
                 std::to_string(p) + R"(", "layer": 9, "tag": "Prop", "position": [)" +
                 std::to_string(p) + R"(, 1, 0], "components": [)" + solidProp + R"(
      {"type": "BenchProp", "uses": 3, "weight": 2.5, "offset": [0, 0.1, 0], "useKey": "E",
       "label": "prop"},
      {"type": "BenchLink", "room": ")" +
                 room + R"(", "prop": "~/Prop)" + std::to_string(p) +
                 R"(", "stops": ["~/Table", ")" + room + R"(/Prop0"]}]},)";
        s += R"(
    {"prefab": "BenchDoor", "name": "Door", "position": [0, 0, 3],
     "overrides": {":BenchProp.uses": 2, "Handle:BenchProp.weight": 0.5}}]},)";
    }
    s.pop_back();  // the last comma
    return s + "\n]}";
}

void BM_LoadScene(benchmark::State& state) {
    Engine engine;
    int rooms = int(state.range(0));
    std::string text = makeScene(rooms);
    SceneLoader loader;
    loader.addPrefab("BenchDoor", kDoor);
    size_t objects = 0;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<Scene> scene = loader.loadText(text, "bench.json", error);
        if (!scene) return bench::fail(state, error);
        objects = scene->objects().size();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();  // freeing is not part of a load
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["bytes"] = double(text.size());
}
// 250 rooms = 2,000 objects; 25 and 1,250 rooms show how the cost grows.
BENCHMARK(BM_LoadScene)->Arg(250)->Arg(25)->Arg(1250)->Unit(benchmark::kMillisecond);

// The whole load as the game makes it: Engine::loadSceneNow of the scene with its colliders,
// every service installed as in a headless run, into a fresh engine each time (so a bake is a
// real one, not the engine's cache of the last). Args: rooms, an agent (1) or none (0).
void BM_LoadSceneWhole(benchmark::State& state) {
    const int rooms = int(state.range(0));
    const bool agent = state.range(1) != 0;
    const std::string text = makeScene(rooms, true, agent);
    auto loader = std::make_shared<SceneLoader>();
    loader->addPrefab("BenchDoor", kSolidDoor);
    size_t objects = 0, bodies = 0;
    int bakes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->log().setFile(nullptr);
        engine->installServices({"Renderer"});
        engine->setSceneFactory({"Bench"}, [&](const std::string&, std::string& error) {
            return loader->loadText(text, "Bench.json", error);
        });
        state.ResumeTiming();
        if (!engine->loadSceneNow("Bench")) return bench::fail(state, engine->fatalError());
        state.PauseTiming();
        objects = engine->scene().objects().size();
        bodies = engine->service<physics::PhysicsWorld>()->bodies().size();
        bakes = engine->service<navigation::NavigationWorld>()->buildCount();
        if (bakes != (agent ? 1 : 0))
            return bench::fail(state, "the nav mesh was not baked as needed");
        engine.reset();  // unloading is not part of a load
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["colliders"] = double(bodies);
    state.counters["nav_bakes"] = double(bakes);
}
BENCHMARK(BM_LoadSceneWhole)
    ->Args({250, 0})
    ->Args({250, 1})
    ->Args({25, 0})
    ->Args({1250, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

PF_BENCHMARK_MAIN()
