#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pf {

namespace {
Engine* g_current = nullptr;
}

// Becomes current before the empty scene awakens, so Engine::current() already works then.
Engine::Engine() {
    g_current = this;
    scene_ = std::make_unique<Scene>("");
    scene_->awaken();
}

// Systems hear of the unload while the scene still exists and this engine is still current. The
// raw pointers are cleared before the services they point to are destroyed.
Engine::~Engine() {
    if (scene_) {
        for (System* s : systems_) s->sceneUnloading(*scene_);
        scene_->unload();
        scene_.reset();
    }
    systems_.clear();
    while (!owned_.empty()) owned_.pop_back();  // newest first
    // A newer engine may have become current meanwhile and must stay so.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) {
        std::fprintf(stderr, "fatal: engine call with no engine running\n");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::addSystem(System* system) { systems_.push_back(system); }

void Engine::removeSystem(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::installServices(const std::vector<std::string>& except) {
    for (const SystemFactory& f : Systems::all()) {
        if (std::find(except.begin(), except.end(), f.name) != except.end()) continue;
        owned_.push_back(f.create());
        addSystem(owned_.back().get());
    }
}

namespace {
std::vector<SystemFactory>& systemTable() {
    static std::vector<SystemFactory> t;
    return t;
}
}  // namespace

bool Systems::add(std::string name, int order, std::function<std::unique_ptr<System>()> create) {
    auto& t = systemTable();
    t.push_back({std::move(name), order, std::move(create)});
    // Sorting on each add makes the order depend on number and name, not on which file registered
    // first.
    std::stable_sort(t.begin(), t.end(), [](const SystemFactory& a, const SystemFactory& b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    return true;
}

const std::vector<SystemFactory>& Systems::all() { return systemTable(); }

void Engine::setSceneFactory(std::vector<std::string> names, SceneFactory factory) {
    sceneNames_ = std::move(names);
    factory_ = std::move(factory);
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
    if (scene_) {
        for (System* s : systems_) s->sceneUnloading(*scene_);
        scene_->unload();
    }
    scene_ = std::move(next);
    // A pause belongs to the scene it was made in: Escape in the frame a timed load fires
    // must not leave the next one frozen with no menu to resume it.
    time_.timeScale = 1;
    scene_->awaken();
    for (System* s : systems_) s->sceneLoaded(*scene_);
}

void Engine::setScene(std::unique_ptr<Scene> scene) { replaceScene(std::move(scene)); }

bool Engine::loadSceneNow(const std::string& name) {
    if (std::find(sceneNames_.begin(), sceneNames_.end(), name) == sceneNames_.end() || !factory_) {
        std::string known;
        for (auto& n : sceneNames_) known += (known.empty() ? "\"" : ", \"") + n + "\"";
        fatal_ =
            "unknown scene \"" + name + "\"; known scenes: " + (known.empty() ? "none" : known);
        log_.write(LogLevel::Error, fatal_);
        return false;
    }
    std::string error;
    // The old scene is still in place here, so a failed build leaves it running.
    std::unique_ptr<Scene> next = factory_(name, error);
    if (!next) {
        fatal_ = "cannot load scene \"" + name + "\": " + error;
        log_.write(LogLevel::Error, fatal_);
        return false;
    }
    replaceScene(std::move(next));
    return true;
}

// The last request in a frame wins.
void Engine::requestLoad(std::string_view name) { pendingLoad_ = name; }

void Engine::step(float dt) {
    frame(dt);
    if (skipFor_ > 0) runSkip(dt);
}

void Engine::runSkip(float dt) {
    float left = skipFor_;
    skipFor_ = 0;
    const float each = std::max(dt, 1.f / 60);
    const Scene* from = scene_.get();
    skipping_ = true;
    while (left > 0 && scene_.get() == from && !quit_) {
        frame(each);
        left -= each;
    }
    skipping_ = false;
    skipFor_ = 0;  // a skip asked for on the way counts for nothing
}

void Engine::frame(float dt) {
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = clockHeld_ ? 0 : dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    time_.frameCount++;
    Scene& s = *scene_;
    s.advanceTime(time_.deltaTime);

    s.deliverMoves();
    for (System* sys : systems_) sys->earlyUpdate();
    s.runStartAndUpdate();
    s.runDelayedCalls();
    s.runRoutines();
    for (System* sys : systems_) sys->afterRoutines();
    s.runLateUpdate();
    s.runGUI();
    for (System* sys : systems_) sys->endOfFrame();
    s.flushDestroys();

    if (!pendingLoad_.empty()) {
        std::string name;
        name.swap(pendingLoad_);
        if (!loadSceneNow(name)) quit_ = true;
    }
}

}  // namespace pf
