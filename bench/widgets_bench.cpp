// Steady-state frames of the animation, widget, post-effect and joystick services: time per
// frame and heap allocations per frame (target 0, counted by a global allocation hook; a
// benchmark that allocates reports an error).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/animation/AnimatorImpl.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/postfx/PostFx.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "platform/components.h"
#include "platform/registry.h"
#include "platform/ui.h"

using namespace pf;

namespace {

// A cutscene script whose steps the clips call, and an on-screen counter like the game's.
class Sequencer : public Behaviour {
  public:
    // Counts the clip's event calls.
    int hits = 0;
    void Hit() { ++hits; }
};
PF_REGISTER(Sequencer, [](ClassBuilder<Sequencer>& c) { c.step(PF_MEMBER(Sequencer::Hit)); });

class FrameLabel : public Behaviour {
  public:
    // Seven characters, with the first digit at index 1; the digit swap in OnGUI relies on this
    // layout.
    char text[16] = " 60 fps";
    void OnGUI() override {
        // At frame 123 the digit is 3 and the text reads " 30 fps".
        text[1] = char('0' + Time::frameCount() % 10);  // changes every frame, same length
        GUI::Label({0, 698, 1280, 22}, text, 22, {1, 1, 1, 1});
    }
};
PF_REGISTER(FrameLabel, [](ClassBuilder<FrameLabel>&) {});

// Go starts true and nothing here clears it, so a rig leaves Idle for Spin and stays there,
// looping. A loop lasts 0.5 s, or 30 frames at 1/60 s, and has two events. The path "Part" must
// match the child's name in BM_Animators, and that child needs an Image for the alpha track.
const char* kController = R"({"controller": "Bench",
  "parameters": [{"name": "Go", "default": true}],
  "clips": [{"clip": "Spin", "loop": true, "length": 0.5, "tracks": [
      {"path": "Part", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 360, 0]]]},
      {"path": "Part", "property": "position", "keys": [[0, [0, 0, 0]], [0.25, [0, 1, 0]], [0.5, [0, 0, 0]]]},
      {"path": "Part", "property": "active", "keys": [[0, true]]},
      {"path": "Part", "property": "Image.color.a", "keys": [[0, 1], [0.5, 0]]}],
    "events": [{"time": 0, "step": "Hit"}, {"time": 0.25, "step": "Hit"}]}],
  "states": [{"name": "Idle"}, {"name": "Spin", "clip": "Spin"}],
  "transitions": [{"from": "Idle", "to": "Spin", "conditions": [{"parameter": "Go"}]},
                  {"from": "Spin", "to": "Idle", "conditions": [{"parameter": "Go", "value": false}]}]
})";

// An engine with an empty scene, built anew for each benchmark call so that no objects carry over
// between them.
struct World {
    Engine engine;
    Scene* scene = nullptr;
    InputSystem* input = nullptr;
    World() {
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        input = engine.service<InputSystem>();
        auto s = std::make_unique<Scene>("Bench");
        // Taken before the scene moves into the engine; moving a unique_ptr leaves the object
        // where it is, so the pointer still holds.
        scene = s.get();
        engine.setScene(std::move(s));
    }
    // Makes a widget rectangle under the given parent, or at the scene's root when parent is null.
    GameObject* rect(GameObject* parent, Vec2 size, Vec2 pos) {
        GameObject* o = scene->createObject("W", parent ? &parent->transform() : nullptr);
        auto* r = o->AddComponent<RectTransform>();
        r->sizeDelta = size;
        r->anchoredPosition = pos;
        return o;
    }
};

// Runs frames, failing the benchmark when a warmed-up frame allocates.
template <class F>
void frames(benchmark::State& state, World& w, F&& perFrame) {
    // Two seconds of game time, so that first-time work and list growth fall outside the count.
    // The comma runs perFrame before the step, the same order as in the measured loop.
    for (int i = 0; i < 120; ++i) perFrame(i), w.engine.step(1.f / 60);  // warm up
    long before = bench::allocations();
    // Counted here because perFrame needs an index; it restarts at 0 after the warm-up's 0 to 119.
    long n = 0;
    for (auto _ : state) {
        perFrame(int(n));
        w.engine.step(1.f / 60);
        ++n;
    }
    // The guard avoids dividing by zero when the loop ran no iteration.
    double perFrameAllocs = n ? double(bench::allocations() - before) / double(n) : 0;
    state.counters["allocs_per_frame"] = perFrameAllocs;
    if (perFrameAllocs > 0) state.SkipWithError("heap allocation in a steady-state frame");
}

// Each rig is a parent with the script and the animator, and one child that the clip moves, turns
// and fades. All rigs get the one controller parsed up front.
void BM_Animators(benchmark::State& state) {
    World w;
    std::string error;
    auto controller = anim::ParseController(kController, "bench.controller.json", nullptr, error);
    if (!controller) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The argument is the number of rigs, 100 or 1000.
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* rig = w.scene->createObject("Rig");
        rig->AddComponent<Sequencer>();
        GameObject* part = w.scene->createObject("Part", &rig->transform());
        part->AddComponent<Image>();
        // The downcast is valid only while AddComponent<Animator> really creates an AnimatorImpl.
        auto* a = static_cast<AnimatorImpl*>(rig->AddComponent<Animator>());
        a->setController(controller);
    }
    frames(state, w, [](int) {});
    // One item is one rig for one frame, so the rates for 100 and 1000 rigs compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000);

void BM_WidgetsWithPointer(benchmark::State& state) {
    World w;
    // Set before the layout is read, since the pointer positions below come from screenRect.
    w.input->setScreenSize(1280, 720);
    GameObject* canvas = w.scene->createObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 40; ++i) {
        // Eight columns 130 apart and five rows 60 apart: button 0 is at (-450, 0) and button 39
        // at (460, 240).
        GameObject* b = w.rect(canvas, {120, 50}, {float(i % 8) * 130 - 450, float(i / 8) * 60});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        auto* t = w.rect(b, {120, 50}, {0, 0})->AddComponent<Text>();
        t->text = "Button";
    }
    GameObject* track = w.rect(canvas, {600, 40}, {0, -300});
    track->AddComponent<Image>();
    auto* slider = track->AddComponent<Slider>();
    slider->maxValue = 100;
    GameObject* fill = w.rect(track, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    slider->fillRect = fill;
    GameObject* box = w.rect(canvas, {300, 50}, {0, 300});
    box->AddComponent<Image>();
    auto* drop = box->AddComponent<Dropdown>();
    drop->options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    w.scene->createObject("Fps")->AddComponent<FrameLabel>();
    // The pointer held on the slider and swept along it, as a player dragging the volume.
    Rect r = track->GetComponent<RectTransform>()->screenRect();
    // Pressed just inside the track's left edge, so the moves that follow act on a slider already
    // held.
    w.input->pointerMove({r.x + 1, r.y + 5});
    w.input->pointerDown(0);
    frames(state, w, [&](int i) {
        // Steps of 1/200 of the width: i = 50 is a quarter of the way along, and i = 199 stops one
        // step short of the right edge before jumping back to the left.
        w.input->pointerMove({r.x + float(i % 200) * r.width / 200, r.y + 5});
    });
    // Reading the draw list's size keeps the result in use.
    benchmark::DoNotOptimize(w.engine.service<UiSystem>()->drawList().size());
}
BENCHMARK(BM_WidgetsWithPointer);

void BM_JoystickDrag(benchmark::State& state) {
    World w;
    w.input->setScreenSize(1280, 720);
    GameObject* canvas = w.scene->createObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* base = w.rect(canvas, {200, 200}, {-700, -300});
    base->AddComponent<Image>();
    GameObject* knob = w.rect(base, {80, 80}, {0, 0});
    knob->AddComponent<Image>();
    auto* stick = base->AddComponent<Joystick>();
    stick->handle = knob;
    stick->snapX = true;
    // The knob's path is worked out in screen pixels from the base's laid-out rectangle, so it
    // follows the canvas's scale.
    Rect r = base->GetComponent<RectTransform>()->screenRect();
    Vec2 c(r.x + r.width / 2, r.y + r.height / 2);
    // The same touch id, 0, is used by the moves, which makes them one continuous drag.
    w.input->touchDown(0, c);
    frames(state, w, [&](int i) {
        // A turn of 0.1 radian per frame circles the base in about 63 frames, at 0.4 of its width
        // from the centre.
        float a = float(i) * 0.1f;
        w.input->touchMove(0, c + Vec2(std::cos(a), std::sin(a)) * r.width * 0.4f);
    });
    benchmark::DoNotOptimize(stick->Direction());
}
BENCHMARK(BM_JoystickDrag);

void BM_ActivePostProfile(benchmark::State& state) {
    World w;
    // Three volumes with distinct priorities and half weight, so no single one is the whole
    // answer.
    for (int i = 0; i < 3; ++i) {
        auto* v = w.scene->createObject("Volume")->AddComponent<PostProcessVolume>();
        v->priority = float(i);
        v->weight = 0.5f;
        v->profile.motionBlur.enabled = true;
    }
    w.scene->createObject("Eye")->AddComponent<PostProcessLayer>();
    // Both queries run each frame before the step, inside the allocation count.
    frames(state, w, [](int) {
        benchmark::DoNotOptimize(ActivePostProfile());
        benchmark::DoNotOptimize(ActiveAntialiasing());
    });
}
BENCHMARK(BM_ActivePostProfile);

}  // namespace

// A subtitle box given one unbroken word of N letters (a pasted key, a stuck key): the
// breaking must cost in proportion to N, as ordinary text does.
void BM_WrapLongWord(benchmark::State& state) {
    const std::string word(size_t(state.range(0)), 'w');
    int lines = 0;
    for (auto _ : state) {
        lines = ui::Measure(word, 22, 600, ui::EstimatedFont()).lines;
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
    state.counters["per_letter"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WrapLongWord)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1600000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
