#include "Fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/runner/Options.h"
#include "engine/core/ClassTable.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

using namespace pf;

namespace runnertest {

void RtWalker::Update() {
    float v = rawAxes ? Input::GetAxisRaw("Vertical") : Input::GetAxis("Vertical");
    float h = rawAxes ? Input::GetAxisRaw("Horizontal") : Input::GetAxis("Horizontal");
    Vec3 move = transform().forward() * v + transform().right() * h;
    move.y = 0;
    transform().setPosition(transform().position() + move * speed * Time::deltaTime());
    if (Input::GetMouseButton(0) && Input::mousePosition().x > float(Screen::width() / 2)) {
        transform().Rotate(Vec3(0, 1, 0), Input::GetAxis("Mouse X") * lookSpeed);
        pitch -= Input::GetAxis("Mouse Y") * lookSpeed * (invertY ? -1.f : 1.f);
        pitch = Clamp(pitch, -80, 80);
        if (head) head->setLocalRotation(EulerToQuat({pitch, 0, 0}));
    }
}

void RtLogic::Awake() { Debug::Log("logic awake in " + SceneManager::activeSceneName()); }

void RtLogic::Start() {
    std::string dice = "dice";
    // Six draws on one line let the logs of two runs show whether they drew the same numbers.
    for (int i = 0; i < 6; ++i) dice += " " + std::to_string(Random::Range(1, 7));
    Debug::Log(dice);
}

void RtLogic::Update() {
    if (Input::GetKeyDown(Key::E)) {
        ++presses;
        Debug::Log("can interact");
    }
    if (Input::GetKeyUp(Key::E)) Debug::Log("E up");
    // Counts every frame the key is down, unlike presses, which goes up once per press.
    if (Input::GetKey(Key::LeftShift)) ++heldFrames;
    if (Input::GetKeyDown(Key::Space)) SceneManager::LoadScene("Warehouse");
    // This name is not in the list InstallScenes gives the engine, so L asks for a load that
    // cannot succeed.
    if (Input::GetKeyDown(Key::L)) SceneManager::LoadScene("Nowhere");
    if (Input::GetKeyDown(Key::Q)) Application::Quit();
    if (Input::GetMouseButtonDown(0)) {
        Vec2 p = Input::mousePosition();
        Debug::Log("pointer down at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    // The count is checked first because GetTouch(0) needs a finger to be there.
    if (Input::touchCount() > 0 && Input::GetTouch(0).phase == Touch::Phase::Began)
        Debug::Log("finger " + std::to_string(Input::GetTouch(0).fingerId));
    if (Time::frameCount() % 50 == 0) Debug::Log("tick " + std::to_string(Time::frameCount()));
}

void RtStick::Update() {
    x = stick ? stick->Horizontal() : 0;
    y = stick ? stick->Vertical() : 0;
}

PF_REGISTER(RtStick, [](ClassBuilder<RtStick>& c) {
    c.field(PF_MEMBER(RtStick::stick)).optional();
    c.field(PF_MEMBER(RtStick::x));
    c.field(PF_MEMBER(RtStick::y));
});

PF_REGISTER(RtWalker, [](ClassBuilder<RtWalker>& c) {
    c.field(PF_MEMBER(RtWalker::speed));
    c.field(PF_MEMBER(RtWalker::lookSpeed));
    c.field(PF_MEMBER(RtWalker::invertY));
    c.field(PF_MEMBER(RtWalker::rawAxes));
    c.field(PF_MEMBER(RtWalker::head)).optional();
    c.field(PF_MEMBER(RtWalker::pitch));
});

PF_REGISTER(RtLogic, [](ClassBuilder<RtLogic>& c) {
    c.field(PF_MEMBER(RtLogic::presses));
    c.field(PF_MEMBER(RtLogic::heldFrames));
    c.field(PF_MEMBER(RtLogic::label));
    c.field(PF_MEMBER(RtLogic::ratio));
});

namespace {

// The class name must be registered, as the lookup is dereferenced unchecked, and must name a T,
// or the cast yields null.
template <class T>
T* add(Scene& s, GameObject* o, const char* cls) {
    return dynamic_cast<T*>(s.addComponent(*o, *Registry::find(cls)));
}

GameObject* at(Scene& s, const char* name, Vec3 p, Transform* parent = nullptr) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(p);
    return o;
}

}  // namespace

std::unique_ptr<Scene> MakeScene(const std::string& name, const WalkerSetup& w) {
    auto s = std::make_unique<Scene>(name);
    GameObject* logic = s->createObject("Logic");
    add<RtLogic>(*s, logic, "RtLogic");
    if (name == "Yard") {
        GameObject* player = at(*s, "Player", w.start);
        player->tag = "Player";
        auto* walker = add<RtWalker>(*s, player, "RtWalker");
        walker->lookSpeed = w.lookSpeed;
        walker->invertY = w.invertY;
        walker->rawAxes = w.rawAxes;
        GameObject* head = at(*s, "Head", {0, 1.6f, 0}, &player->transform());
        s->addComponent(*head, *Registry::find("Camera"));
        walker->head = &head->transform();
        at(*s, "Fish", {5, 1.6f, 8});
        at(*s, "HighShelf", {1, 9, 4});
        at(*s, "BackDoor", {-6, 0, 10});
        GameObject* counter = at(*s, "Counter", {2, 0, -3});
        at(*s, "SeatPoint", {0.5f, 0, -1}, &counter->transform());
    } else if (name == "Maze") {
        // A wall across the yard with one gap at its east end; unit cubes scaled to size.
        auto box = [&](const char* n, Vec3 centre, Vec3 size) {
            GameObject* o = at(*s, n, centre);
            o->transform().setLocalScale(size);
            o->AddComponent<BoxCollider>();
        };
        box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        box("Wall", {-2, 1, 0}, {16, 2, 0.4f});
        GameObject* player = at(*s, "Player", {0, 0, -5});
        player->tag = "Player";
        auto* walker = add<RtWalker>(*s, player, "RtWalker");
        GameObject* head = at(*s, "Head", {0, 1.6f, 0}, &player->transform());
        s->addComponent(*head, *Registry::find("Camera"));
        walker->head = &head->transform();
        at(*s, "Beyond", {0, 0, 5});
    } else {
        at(*s, "Crate", {1, 0, 1});
        // Two buttons on a canvas; a veil lies over "Start", so a tap cannot reach it.
        GameObject* canvas = s->createObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto widget = [&](const char* n, float x) {
            GameObject* o = s->createObject(n, &canvas->transform());
            auto* rect = o->AddComponent<RectTransform>();
            rect->anchoredPosition = {x, 0};
            rect->sizeDelta = {200, 100};
            o->AddComponent<Image>();
            return o;
        };
        for (auto [n, x] : {std::pair{"Start", -300.f}, std::pair{"Free", 300.f}}) {
            auto* button = widget(n, x)->AddComponent<Button>();
            std::string line = std::string("clicked ") + n;
            button->onClick.AddListener([line] { Debug::Log(line); });
        }
        widget("Veil", -300);
        // The stick, low on the left as on a phone; 160 pixels across.
        GameObject* base = s->createObject("Stick", &canvas->transform());
        auto* rect = base->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = {200, 180};
        rect->sizeDelta = {160, 160};
        base->AddComponent<Image>();
        add<RtStick>(*s, logic, "RtStick")->stick = base->AddComponent<Joystick>();
    }
    return s;
}

// The factory keeps its own copy of walker, since it is called long after the argument, often a
// default temporary, has gone.
void InstallScenes(Engine& engine, const WalkerSetup& walker) {
    engine.setSceneFactory(
        {"Maze", "Warehouse", "Yard"},
        [walker](const std::string& name, std::string&) { return MakeScene(name, walker); });
}

// The process id keeps parallel test processes apart and the counter keeps calls within one apart,
// as in runner_4242_0_run.log. Only a name is made; whoever creates the file removes it.
std::string TempPath(const std::string& leaf) {
    static std::atomic<int> n{0};
    return testing::TempDir() + "runner_" + std::to_string(::getpid()) + "_" + std::to_string(n++) +
           "_" + leaf;
}

// Returns an empty string when the file cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult RunScript(const std::string& script, const std::string& scene, long maxFrames,
                    uint64_t seed) {
    app::Options o;
    o.headless = true;
    // An empty scene keeps the default name from Options but leaves sceneGiven false.
    o.scene = scene.empty() ? o.scene : scene;
    o.sceneGiven = !scene.empty();
    o.script = TempPath("script.txt");
    o.maxFrames = maxFrames;
    o.seed = seed;
    { std::ofstream(o.script, std::ios::binary) << script; }
    // The temporary stream above closed at the end of its statement, so the script is completely
    // written before the run reads it.
    RunResult r = RunWith(o);
    std::remove(o.script.c_str());
    return r;
}

// Takes the options by value and overrides headless and log, so a log path set by the caller is
// not used.
RunResult RunWith(app::Options o) {
    o.headless = true;
    o.log = TempPath("run.log");
    // An unnamed file that disappears on fclose, so unlike the log it needs no remove.
    std::FILE* err = std::tmpfile();
    app::RunHooks hooks;
    hooks.err = err;
    hooks.installScenes = [](Engine& e, std::string&) {
        InstallScenes(e);
        return true;
    };
    hooks.story = {"Warehouse"};
    RunResult r;
    r.exit = app::RunHeadless(o, hooks);
    // A stream that was written to must be flushed and repositioned before it can be read back.
    std::fflush(err);
    std::rewind(err);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, err)) > 0) r.err.append(buf, n);
    std::fclose(err);
    r.log = ReadFile(o.log);
    std::remove(o.log.c_str());
    return r;
}

app::Command ParseOne(const std::string& line) {
    app::Script s;
    app::ParseError e;
    EXPECT_TRUE(app::ParseScript(line, s, e)) << line << ": " << e.message;
    EXPECT_EQ(s.commands.size(), 1u) << line;
    return s.commands.empty() ? app::Command{} : s.commands[0];
}

}  // namespace runnertest
