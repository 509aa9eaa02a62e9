// Scene load time: a generated scene of 2,000 objects (rooms of props, prefab doors, references
// between them) from JSON text to an asleep scene. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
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
    c.field("canUse", &BenchProp::canUse).field("uses", &BenchProp::uses);
    c.field("weight", &BenchProp::weight).range(0, 100);
    c.field("offset", &BenchProp::offset).field("useKey", &BenchProp::useKey);
    c.field("mask", &BenchProp::mask).field("label", &BenchProp::label);
});

PF_REGISTER(BenchLink, [](ClassBuilder<BenchLink>& c) {
    c.field("room", &BenchLink::room);
    c.field("prop", &BenchLink::prop);
    c.field("anchor", &BenchLink::anchor).optional();
    c.field("stops", &BenchLink::stops).optional();
});

const char* kDoor = R"({"prefab": "BenchDoor", "root": {"name": "Door",
  "components": [{"type": "MeshRenderer", "shape": "Cube", "color": [0.3, 0.2, 0.1]},
                 {"type": "BenchProp", "label": "door", "mask": [9]}],
  "children": [
    {"name": "Handle", "position": [0.4, 1, 0.05], "components": [{"type": "BenchProp"}]},
    {"name": "Link", "components": [{"type": "BenchLink", "room": "~", "prop": "~/Handle",
                                     "anchor": "~/Handle"}]}]}})";

// `rooms` rooms of 8 objects: the room, a table, 3 props and a door prefab of 3.
std::string makeScene(int rooms) {
    std::string s = R"({"scene": "Bench", "objects": [)";
    for (int r = 0; r < rooms; ++r) {
        std::string room = "Room" + std::to_string(r);
        s += R"(
  {"name": ")" +
             room + R"(", "position": [)" + std::to_string(r * 6) +
             R"(, 0, 0], "rotation": [0, 90, 0], "children": [
    {"name": "Table", "scale": [2, 0.1, 1], "components": [
      {"type": "MeshRenderer", "shape": "Cube", "color": [0.5, 0.4, 0.3]}]},)";
        for (int p = 0; p < 3; ++p)
            s += R"(
    {"name": "Prop)" +
                 std::to_string(p) + R"(", "layer": 9, "tag": "Prop", "position": [)" +
                 std::to_string(p) + R"(, 1, 0], "components": [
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
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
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

}  // namespace

BENCHMARK_MAIN();
