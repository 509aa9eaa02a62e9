// Steady frames of the second warehouse in the states its story puts it in: the freed captive
// walking after the player on the nav mesh (his head turned by the aim constraint) while the
// player walks up and down the corridor through the room hiding's volumes; the player at the
// corridor keypad turning its wheels every frame; and the computer's desktop with its error
// box closed and coming back. Reports frame time and heap allocations per frame at the malloc
// level (target 0; any allocation in the measured frames fails the run).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchMain.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene_io/SceneCatalog.h"
#include "game/levels/warehouse/KeyPad.h"
#include "game/levels/warehouse/Windows98.h"
#include "game/levels/warehouse/computerRoomSystem.h"
#include "game/player/FirstPersonController.h"
#include "platform/navigation.h"
#include "platform/statics.h"

namespace {

using namespace pf;

constexpr float kDt = 1.f / 60;
constexpr int kLeg = 150;  // frames of one walk up or down the corridor

enum class Play { Follow, Keypad, Desktop };

struct Stage {
    Engine engine;
    InputSystem* input = nullptr;
    std::string error;
    long frame = 0;
    GameObject* grivel = nullptr;
    KeyPad* pad = nullptr;
    Windows98* desktop = nullptr;

    explicit Stage(const SceneCatalog& catalog) {
        pf::Statics::resetAll();
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        input = engine.service<InputSystem>();
        input->setScreenSize(1280, 720);
        catalog.install(engine);
        if (!engine.loadSceneNow("Warehouse2")) {
            error = "Warehouse2 does not load: " + engine.fatalError();
            return;
        }
        Scene& s = engine.scene();
        for (GameObject* o : s.objects()) {
            if (o->name == "FollowingGrivel") grivel = o;
            if (o->name == "DoorKeyPad") pad = o->GetComponent<KeyPad>();
        }
        desktop = s.findFirst<Windows98>();
        if (!grivel || !pad || !desktop) error = "Warehouse2 lacks the captive, keypad or computer";
    }
    ~Stage() { pf::Statics::resetAll(); }

    // Puts the player at `where`, facing +Z.
    void place(const Vec3& where) {
        GameObject* p = &FirstPersonController::Instance.get()->gameObject();
        p->transform().setPosition(where);
    }

    void walkTheCorridor() {
        // Up the corridor and back, the captive a step behind.
        int t = int(frame % (2 * kLeg));
        if (t == 0) {
            input->keyUp(Key::S);
            input->keyDown(Key::W);
        } else if (t == kLeg) {
            input->keyUp(Key::W);
            input->keyDown(Key::S);
        }
    }

    void turnWheels() {
        // A different wheel each frame, by key and by its on-screen step in turn.
        static const Key keys[] = {Key::T, Key::Y, Key::U, Key::I};
        for (Key k : keys) input->keyUp(k);
        int t = int(frame % 8);
        if (t < 4)
            input->keyDown(keys[t]);
        else if (t == 4)
            pad->TkeyKilcked();
        else if (t == 5)
            pad->YkeyKilcked();
        else if (t == 6)
            pad->UkeyKilcked();
        else
            pad->IkeyKilcked();
    }

    void useDesktop() {
        // The error box closed every 11 s: it is back a second before each closing.
        if (frame % 660 == 0) desktop->Skip();
    }

    void step(Play play) {
        if (play == Play::Follow) walkTheCorridor();
        if (play == Play::Keypad) turnWheels();
        if (play == Play::Desktop) useDesktop();
        engine.step(kDt);
        ++frame;
    }
};

void setUp(Stage& s, Play play) {
    if (play == Play::Follow) {
        // Out in the corridor with the big room's door open behind, Grivel freed beside him.
        s.place({0, 1.1f, 3});
        s.grivel->transform().setPosition({0, 0.1f, 1});
        s.grivel->SetActive(true);
    } else if (play == Play::Keypad) {
        s.place({-0.7f, 1.1f, 13.6f});  // the mark AtDoorKeyPad
        s.pad->Password = -1;           // never matched: the wheels turn for good
    } else {
        s.place({11.5f, 1.1f, 14.3f});
        s.input->keyDown(Key::E);  // sits down at the computer
    }
    for (int i = 0; i < 5; ++i) s.step(play);
    s.input->keyUp(Key::E);
}

void playFrames(benchmark::State& state, const SceneCatalog* catalog, Play play) {
    Stage stage(*catalog);
    if (!stage.error.empty()) return bench::fail(state, stage.error);
    setUp(stage, play);
    if (play == Play::Keypad && !stage.pad->IsInside)
        return bench::fail(state, "the player is not at the corridor keypad");
    if (play == Play::Desktop && !stage.engine.scene().findFirst<computerRoomSystem>()->isDone)
        return bench::fail(state, "the computer was not used");
    // Two corridor walks (or 22 s at the desktop) before counting: every pool is at its size.
    for (int i = 0; i < 1400; ++i) stage.step(play);
    auto* agent = stage.grivel->GetComponent<NavMeshAgent>();
    Vec3 from = stage.grivel->transform().position();
    int turnsBefore = stage.pad->D1N + stage.pad->D2N + stage.pad->D3N + stage.pad->D4N;
    long before = bench::allocations();
    for (auto _ : state) stage.step(play);
    long made = bench::allocations() - before;
    double n = double(state.iterations());
    state.counters["allocs_per_frame"] = double(made) / n;
    if (play == Play::Follow) {
        Vec3 to = stage.grivel->transform().position();
        state.counters["captive_moved_m"] = glm::length(to - from);
        state.counters["captive_speed"] = glm::length(agent->velocity());
    }
    if (play == Play::Keypad)
        state.counters["digits_sum"] =
            stage.pad->D1N + stage.pad->D2N + stage.pad->D3N + stage.pad->D4N - turnsBefore;
    state.SetLabel(bench::level());
    const char* name = play == Play::Follow   ? "follow"
                       : play == Play::Keypad ? "keypad"
                                              : "desktop";
    if (made != 0)
        bench::failRun(name, std::string("Warehouse2/") + name + " allocates " +
                                 std::to_string(made) + " times in " +
                                 std::to_string(state.iterations()) + " steady frames");
}

SceneCatalog g_catalog;

void registerPlays() {
    std::string error;
    if (!g_catalog.scan(bench::contentFolder(), error)) {
        bench::failRun(error, error);
        return;
    }
    for (auto [name, play] :
         {std::pair{"follow", Play::Follow}, {"keypad", Play::Keypad}, {"desktop", Play::Desktop}})
        benchmark::RegisterBenchmark((std::string("Warehouse2/") + name).c_str(), playFrames,
                                     &g_catalog, play)
            ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) { return bench::main(argc, argv, registerPlays); }
