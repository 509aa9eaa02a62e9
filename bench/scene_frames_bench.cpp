// Whole headless frames of every scene of the content folder (so a scene added later is
// measured without a change here), each played three ways: standing idle, walking and
// turning (the player walks a figure into whatever is around it and back), and talking (every
// conversation of the scene opened in turn and passed on line by line). Reports the frame time
// and the heap allocations per frame at the malloc level over 600 steady frames after the load
// and its warm-up (target: 0; a scene that allocates in a steady frame fails the run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene_io/SceneCatalog.h"
#include "engine/ui/UiSystem.h"
#include "game/conversation/ConversationBeat.h"
#include "game/player/DialogInteractable.h"
#include "game/player/FirstPersonController.h"
#include "platform/statics.h"

namespace {

using namespace pf;

constexpr float kDt = 1.f / 60;
constexpr int kCycle = 240;  // frames of one walking figure: out and back
constexpr int kLineFrames = 30;
constexpr int kCountedFrames = 600;    // ten seconds of play, counted whatever the timing wants
constexpr long kPlayerWait = 60 * 60;  // a minute: longer than any opening view

enum class Play { Idle, Walk, Talk };

struct Stage {
    Engine engine;
    InputSystem* input = nullptr;
    FirstPersonController* player = nullptr;
    std::vector<ConversationBeat*> beats;
    std::vector<int> variants;  // each beat's SpeackN as the scene set it
    std::string error;
    long frame = 0;
    size_t beat = 0;
    long lines = 0;  // cursor moves of the conversations (each line shown is one)
    int lastCursor = 0;
    int pressedAt = 0, stuck = 0;

    Stage(const SceneCatalog& catalog, const std::string& name) {
        pf::Statics::resetAll();
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        input = engine.service<InputSystem>();
        input->setScreenSize(1280, 720);
        catalog.install(engine);
        if (!engine.loadSceneNow(name)) {
            error = "scene \"" + name + "\" does not load: " + engine.fatalError();
            return;
        }
        player = engine.scene().findFirst<FirstPersonController>();
        for (GameObject* o : engine.scene().objects())
            for (auto& c : o->components())
                if (auto* b = dynamic_cast<ConversationBeat*>(c.get())) {
                    beats.push_back(b);
                    variants.push_back(b->SpeackN);
                }
    }
    ~Stage() { pf::Statics::resetAll(); }

    void walk() {
        // Forward while the view swings right, then back while it swings left: the same
        // ground again and again, walls and triggers included.
        int t = int(frame % kCycle);
        bool out = t < kCycle / 2;
        if (t == 0) {
            input->keyUp(Key::S);
            input->keyDown(Key::W);
        } else if (t == kCycle / 2) {
            input->keyUp(Key::W);
            input->keyDown(Key::S);
        }
        float swing = std::sin(float(t) / float(kCycle / 2) * 3.14159265f);
        input->pointerMove({960 + (out ? 1 : -1) * 200 * swing, 360});
    }

    void talk() {
        if (beats.empty()) return;
        if (frame % kLineFrames == 1) {
            input->keyUp(Key::Space);
            return;
        }
        if (frame % kLineFrames != 0) return;
        ConversationBeat& b = *beats[beat];
        // A row that Space does not pass on (a menu waits for its click): begin again.
        stuck = b.subN != 0 && b.subN == pressedAt ? stuck + 1 : 0;
        pressedAt = b.subN;
        if (stuck >= 3) b.jumpTo(0);
        if (b.subN == 0) {
            // Closed (or never opened): the next conversation from its start.
            beat = (beat + 1) % beats.size();
            ConversationBeat& next = *beats[beat];
            next.IsDone = false;
            next.SpeackN = variants[beat];
            next.IsInside = true;  // as if the player stood in its volume
            next.openBeat();
        } else {
            input->keyDown(Key::Space);
        }
    }

    void countLines() {
        if (beats.empty()) return;
        int cursor = beats[beat]->subN;
        if (cursor != lastCursor && cursor != 0) ++lines;
        lastCursor = cursor;
    }

    void step(Play play) {
        if (play == Play::Walk) walk();
        if (play == Play::Talk) talk();
        engine.step(kDt);
        if (play == Play::Talk) countLines();
        ++frame;
    }
};

void playFrames(benchmark::State& state, const SceneCatalog* catalog, const std::string& scene,
                Play play) {
    const std::string key = scene + (play == Play::Idle   ? "/idle"
                                     : play == Play::Walk ? "/walk"
                                                          : "/talk");
    Stage stage(*catalog, scene);
    if (!stage.error.empty()) return bench::fail(state, stage.error);
    if (play == Play::Walk) {
        if (!stage.player) return bench::fail(state, scene + " has no player to walk");
        stage.input->pointerMove({960, 360});
        stage.input->pointerDown(0);  // a finger on the look half
    }
    // A scene that opens on a view before its player takes over (the wake-up) is played on to
    // that moment first: its player's first frames are no steady frames. Only such a scene
    // waits, so no other scene is pushed on towards its next one.
    const Scene* opened = &stage.engine.scene();
    for (long f = 0; stage.player && !stage.player->isActiveAndEnabled(); ++f) {
        if (f == kPlayerWait) return bench::fail(state, scene + ": its player never takes over");
        stage.step(play);
        if (&stage.engine.scene() != opened)
            return bench::fail(state, scene + ": moved on before its player took over");
    }
    // Two whole figures (every conversation twice over when talking) before counting: every
    // list, pool and cache of the scene has reached its size.
    int warm = play == Play::Talk ? int(stage.beats.size() + 1) * 8 * kLineFrames : 2 * kCycle;
    for (int i = 0; i < warm; ++i) stage.step(play);
    if (play == Play::Talk && stage.lines == 0) {
        // Its conversations wait for the story (an earlier scene, an item): nothing to time.
        state.SkipWithError((scene + ": no conversation opens without its story").c_str());
        return;
    }
    auto* physics = stage.engine.service<physics::PhysicsWorld>();
    physics::PhysicsWorld::Stats queries =
        physics ? physics->stats() : physics::PhysicsWorld::Stats{};
    long linesBefore = stage.lines;
    long before = bench::allocations(), moved = 0, movedAllocs = 0;
    for (auto _ : state) {
        const Scene* current = &stage.engine.scene();
        long at = bench::allocations();
        stage.step(play);
        if (&stage.engine.scene() == current) continue;
        // The scene moved on by itself (a cutscene, the end roll): its load and the next
        // scene's first frames are no steady frames, so they are left out of the count.
        state.PauseTiming();
        for (int i = 0; i < warm; ++i) stage.step(play);
        state.ResumeTiming();
        ++moved;
        movedAllocs += bench::allocations() - at;
    }
    long made = bench::allocations() - before - movedAllocs;
    double n = double(state.iterations());
    state.counters["allocs_per_frame"] = double(made) / n;
    if (moved) state.counters["scene_changes"] = double(moved);
    if (physics) {
        physics::PhysicsWorld::Stats after = physics->stats();
        state.counters["sweeps_per_frame"] = double(after.sweeps - queries.sweeps) / n;
        state.counters["contacts_per_frame"] =
            double(after.contactTests - queries.contactTests) / n;
    }
    if (play == Play::Talk) {
        // A conversation that ends for good after its first telling stops counting lines.
        state.counters["lines"] = double(stage.lines - linesBefore);
    }
    state.SetLabel(bench::level());
    if (made != 0)
        bench::failRun(key, scene + " allocates " + std::to_string(made) + " times in " +
                                std::to_string(state.iterations()) + " steady frames");
}

// A steady idle frame of the widget walk's benchmark, on its own so that an instruction count
// can be taken of these frames alone (bench/widget_share.sh counts them with callgrind, and the
// walk's part in them).
[[gnu::noinline]] void steadyFrame(Stage& stage) { stage.step(Play::Idle); }

// Steady idle frames of one scene, with what the widget walk did in them: the walks made anew
// (0 when no widget changed) and the draw items. Its share of the frame is an instruction count
// (see bench/widget_share.sh): a clock read around a walk of a microsecond costs about as much.
// A scene that moves on by itself (a cutscene) is loaded again and warmed up out of the count,
// so that every counted frame is one of its own; one that moves on within the warm-up is
// warmed up for half as long.
void widgetWalk(benchmark::State& state, const SceneCatalog* catalog, const std::string& scene) {
    Stage stage(*catalog, scene);
    if (!stage.error.empty()) return bench::fail(state, stage.error);
    auto* ui = stage.engine.service<UiSystem>();
    if (!ui) return bench::fail(state, "no widget service");
    auto moved = [&](const Scene* from) {
        return &stage.engine.scene() != from || stage.engine.scene().name() != scene;
    };
    int warm = 2 * kCycle;
    auto warmUp = [&] {
        for (;;) {
            const Scene* at = &stage.engine.scene();
            int i = 0;
            while (i < warm && !moved(at)) stage.step(Play::Idle), ++i;
            if (!moved(at)) return true;
            warm /= 2;
            pf::Statics::resetAll();
            if (warm < 10 || !stage.engine.loadSceneNow(scene)) return false;
        }
    };
    if (!warmUp()) return bench::fail(state, scene + " moves on before its first steady frame");
    uint64_t anew = 0;
    long restarts = 0;
    for (auto _ : state) {
        const Scene* current = &stage.engine.scene();
        const uint64_t walks = ui->walksMade();
        steadyFrame(stage);
        if (!moved(current)) {
            anew += ui->walksMade() - walks;
            continue;
        }
        // bench/widget_share.sh leaves the load out of its count.
        state.PauseTiming();
        pf::Statics::resetAll();
        bool again = stage.engine.loadSceneNow(scene) && warmUp();
        state.ResumeTiming();
        if (!again) return bench::fail(state, scene + " does not load again");
        ++restarts;
    }
    const double n = double(state.iterations());
    state.counters["walks_anew_per_frame"] = double(anew) / (n - double(restarts));
    state.counters["draw_items"] = double(ui->drawList().size());
    if (restarts) state.counters["restarts"] = double(restarts);
}

SceneCatalog g_catalog;

void registerScenes() {
    std::string error;
    if (!g_catalog.scan(bench::contentFolder(), error)) {
        bench::failRun(error, error);
        return;
    }
    for (const std::string& name : g_catalog.names()) {
        Stage probe(g_catalog, name);
        if (!probe.error.empty()) {
            bench::failRun(probe.error, probe.error);
            continue;
        }
        auto add = [&](const char* how, Play play) {
            benchmark::RegisterBenchmark(("SceneFrames/" + name + "/" + how).c_str(), playFrames,
                                         &g_catalog, name, play)
                ->Iterations(kCountedFrames)
                ->Unit(benchmark::kMicrosecond);
        };
        add("idle", Play::Idle);
        benchmark::RegisterBenchmark(("WidgetWalk/" + name).c_str(), widgetWalk, &g_catalog, name)
            ->Iterations(kCountedFrames)
            ->Unit(benchmark::kMicrosecond);
        if (probe.player) add("walk", Play::Walk);
        if (!probe.beats.empty()) add("talk", Play::Talk);
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::main(argc, argv, registerScenes); }
