// The renderer's CPU cost: building one frame's draw list for the heaviest scene of the
// content (and for a large room built in code), with its draw calls, batched by shape. Also
// the frame time with software GL on a virtual display, reported but not a target.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/core/Engine.h"
#include "engine/postfx/PostFx.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Materials.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene_io/SceneCatalog.h"
#include "tests/render/RenderFixtures.h"
#include "tests/render/VirtualDisplay.h"

namespace {

using namespace pf;

// The content scene with the most shapes, loaded into `engine`; "" and `error` when the
// content cannot be read or any of its scenes fails to load (measuring a smaller scene
// instead would pass unnoticed).
std::string loadHeaviestScene(Engine& engine, SceneCatalog& catalog, std::string& error) {
    if (!catalog.scan(bench::contentFolder(), error)) return "";
    catalog.install(engine);
    std::string best;
    size_t most = 0;
    for (const std::string& name : catalog.names()) {
        std::unique_ptr<Scene> s = catalog.load(name, error);
        if (!s) return "";
        size_t shapes = 0;
        for (GameObject* o : s->objects()) shapes += o->GetComponents<MeshRenderer>().size();
        if (shapes > most) most = shapes, best = name;
    }
    if (best.empty()) {
        error = bench::contentFolder() + " has no scene with shapes";
        return "";
    }
    if (!engine.loadSceneNow(best)) {
        error = engine.fatalError();
        return "";
    }
    return best;
}

// Twenty dark rooms side by side, one camera: a few thousand shapes, most out of view. With
// `outlined`, every room's clutter is outlined from the room down, and every tenth piece of
// clutter carries an outline of its own that is off (the game switches them on when looked at).
void buildLargeScene(Engine& engine, bool outlined = false) {
    auto scene = std::make_unique<Scene>("LargeRooms");
    for (int i = 0; i < 20; ++i) {
        GameObject* root = scene->createObject("Room" + std::to_string(i));
        pf::testing::DarkRoom room = pf::testing::BuildDarkRoom(*scene, i == 0);
        for (GameObject* o : scene->objects())
            if (!o->transform().parent() && o != root && o->name.rfind("Room", 0) != 0)
                o->transform().SetParent(&root->transform(), false);
        root->transform().setLocalPosition({float(i % 5) * 9.f, 0, float(i / 5) * 11.f});
        if (i > 0) room.camera->GetComponent<Camera>()->enabled = false;
        for (int k = 0; k < 100; ++k) {
            GameObject* c =
                pf::testing::Shape(*scene, "Clutter", MeshRenderer::Shape(k % 6),
                                   {float(k % 10) * 0.7f - 3.5f, 0.2f, float(k / 10) * 0.9f - 4.5f},
                                   glm::vec3(0.3f), {0.4f, 0.4f, 0.4f, 1}, &root->transform());
            if (outlined && k % 10 == 0) pf::testing::Add<Outline>(*scene, c)->enabled = false;
        }
        if (outlined) {
            auto* o = pf::testing::Add<Outline>(*scene, root);
            o->enabled = true;
            o->width = 3;
            o->color = {1, 0.8f, 0.2f, 1};
        }
    }
    engine.setScene(std::move(scene));
}

// Builds the scene's draw list once per iteration at 1280x720; reports its draw calls.
void measureBuild(benchmark::State& state, const Scene& scene) {
    render::DrawListBuilder builder;
    render::DrawList list;
    render::BuildOptions opt;
    builder.build(scene, opt, list);  // buffers reach their size
    long before = bench::allocations();
    for (auto _ : state) {
        builder.build(scene, opt, list);
        benchmark::DoNotOptimize(list.instances.data());
    }
    state.counters["allocs_per_build"] =
        double(bench::allocations() - before) / double(state.iterations());
    state.counters["draw_calls"] = double(list.drawCalls());
    state.counters["instances"] = double(list.instances.size());
    state.counters["shapes"] = double(list.stats.renderers);
    state.counters["culled"] = double(list.stats.culled);
    state.counters["lights"] = double(list.lights.size());
    int outlined = 0;
    for (const render::Batch& b : list.outlined) outlined += b.count;
    state.counters["outlined"] = double(outlined);
}

void BM_BuildDrawList_HeaviestContentScene(benchmark::State& state) {
    SceneCatalog catalog;
    Engine engine;
    engine.log().setFile(nullptr);
    engine.installServices({"Renderer"});
    std::string error;
    std::string name = loadHeaviestScene(engine, catalog, error);
    if (name.empty()) return bench::fail(state, error);
    state.SetLabel(name);
    measureBuild(state, engine.scene());
}
BENCHMARK(BM_BuildDrawList_HeaviestContentScene)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList_LargeRooms(benchmark::State& state) {
    Engine engine;
    engine.log().setFile(nullptr);
    buildLargeScene(engine);
    measureBuild(state, engine.scene());
}
BENCHMARK(BM_BuildDrawList_LargeRooms)->Unit(benchmark::kMicrosecond);

void BM_BuildDrawList_OutlinedRooms(benchmark::State& state) {
    Engine engine;
    engine.log().setFile(nullptr);
    buildLargeScene(engine, true);
    measureBuild(state, engine.scene());
}
BENCHMARK(BM_BuildDrawList_OutlinedRooms)->Unit(benchmark::kMicrosecond);

// Making every material's detail texture from the game's materials file, as the renderer does
// once a run at its start (the layers are kept; a scene load makes none).
void BM_GenerateMaterialDetail(benchmark::State& state) {
    render::MaterialTable table;
    std::string error;
    if (!render::LoadMaterials(bench::contentFolder() + "/materials.json", table, error))
        return bench::fail(state, error);
    for (auto _ : state)
        for (size_t m = 0; m < table.looks.size(); ++m) {
            std::vector<uint8_t> layer = render::GenerateDetail(table.looks[m], unsigned(m));
            benchmark::DoNotOptimize(layer.data());
        }
    state.counters["layers"] = double(table.looks.size());
}
BENCHMARK(BM_GenerateMaterialDetail)->Unit(benchmark::kMillisecond);

// The dark room's shapes in the materials they would be made of, as the story's scenes are.
void dressDarkRoom(Scene& scene) {
    using M = MeshRenderer::Material;
    const std::pair<const char*, M> looks[] = {
        {"Floor", M::Concrete},    {"Ceiling", M::Plaster},   {"WallNorth", M::WallTile},
        {"WallSouth", M::Plaster}, {"WallEast", M::Concrete}, {"WallWest", M::Concrete},
        {"Counter", M::Wood},      {"Crate", M::Wood},        {"Barrel", M::WornSteel},
        {"Ball", M::Rubber},       {"Figure", M::Fabric},     {"Rug", M::Fabric},
        {"Screen", M::Screen}};
    for (const auto& [name, material] : looks)
        if (GameObject* o = scene.findByPath(name))
            o->GetComponent<MeshRenderer>()->material = material;
}

// A whole frame through the renderer service on software GL: the dark room at a window size
// and quality preset, in bare colour (as every surface was before materials) or in materials,
// its lamp asking for shadows or not (unflagged, it draws as every lamp did before lamps cast
// shadows), side by side in one run. Args: width, height, quality level, materials, lamp
// shadows.
void BM_SoftwareGlFrame(benchmark::State& state) {
    const std::string& why = pf::testing::VirtualDisplay::get().error();
    if (!why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    render::GlWindow window;
    render::GlWindowOptions o;
    o.width = w;
    o.height = h;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!window.open(o, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Engine engine;
        engine.log().setFile(nullptr);
        engine.screenWidth = w;
        engine.screenHeight = h;
        engine.qualityLevel = int(state.range(2));
        engine.installServices();
        auto scene = std::make_unique<Scene>("DarkRoom");
        pf::testing::BuildDarkRoom(*scene);
        if (state.range(3)) dressDarkRoom(*scene);
        scene->findByPath("Lamp")->GetComponent<Light>()->shadows = state.range(4) != 0;
        engine.setScene(std::move(scene));
        for (int i = 0; i < 3; ++i) engine.step(1.f / 60);
        glFinish();
        long before = bench::allocations(), newsBefore = bench::newAllocations();
        for (auto _ : state) {
            engine.step(1.f / 60);
            glFinish();
        }
        // Read both before the counters' own map nodes and names are made.
        const long made = bench::allocations() - before;
        const long news = bench::newAllocations() - newsBefore;
        // The whole engine frame: every service, the renderer and the widget painter. On
        // software GL the driver mallocs inside our draw calls (a few dozen a frame, seen by
        // backtrace: all from the driver, none of them ours); what the game's own code and the
        // standard library allocate goes through operator new, counted apart.
        state.counters["allocs_per_frame"] = double(made) / double(state.iterations());
        state.counters["new_per_frame"] = double(news) / double(state.iterations());
        auto* r = engine.service<Renderer>();
        state.counters["gl_draw_calls"] = double(r->drawCallsLastFrame());
        state.counters["render_width"] = double(r->renderWidth());
        state.SetLabel(std::string(QualityPresetAt(engine.qualityLevel).name) +
                       (state.range(3) ? ", materials" : ", bare colour") +
                       (state.range(4) ? ", lamp shadows" : ""));
    }
}
BENCHMARK(BM_SoftwareGlFrame)
    ->Args({1280, 720, 0, 0, 0})
    ->Args({1280, 720, 0, 1, 0})
    ->Args({1280, 720, 1, 0, 0})
    ->Args({1280, 720, 1, 1, 0})
    ->Args({1280, 720, 2, 0, 0})
    ->Args({1280, 720, 2, 1, 0})
    ->Args({1280, 720, 3, 0, 0})
    ->Args({1280, 720, 3, 1, 0})
    ->Args({1280, 720, 3, 1, 1})
    ->Args({1280, 720, 4, 1, 0})
    ->Args({1280, 720, 4, 1, 1})
    ->Args({1280, 720, 5, 0, 0})
    ->Args({1280, 720, 5, 1, 0})
    ->Args({1280, 720, 5, 1, 1})
    ->Args({2400, 1080, 2, 1, 0})
    ->Args({2400, 1080, 5, 1, 0})
    ->Args({2400, 1080, 5, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the work is the GL driver's threads, not this one
    ->MinTime(2);

}  // namespace

PF_BENCHMARK_MAIN()
