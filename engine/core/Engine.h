// The running engine: time, the current scene, the frame loop, services and the log.
// One Engine is current at a time (the game, or one test fixture).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

namespace pf {

struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double unscaledTime = 0;
    double time = 0;
    float timeScale = 1;
    int frameCount = 0;
};

// Builds a scene by name; returns null and fills `error` when it cannot.
using SceneFactory =
    std::function<std::unique_ptr<Scene>(const std::string& name, std::string& error)>;

class Engine {
  public:
    Engine();                  // becomes current
    ~Engine();                 // unloads the scene; no longer current
    static Engine& current();  // aborts with a message when none exists
    static Engine* currentOrNull();

    Log& log() { return log_; }
    TimeState& time() { return time_; }
    Scene& scene() { return *scene_; }

    void addSystem(System* system);  // not owned; called in the order added
    void removeSystem(System* system);
    // Creates and owns one of every registered service (see PF_REGISTER_SYSTEM), skipping
    // those named in `except` (e.g. "Renderer" in headless runs).
    void installServices(const std::vector<std::string>& except = {});
    template <class T>
    T* service() const {
        for (auto& s : owned_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Scene catalogue: the names the build contains and how to make each.
    void setSceneFactory(std::vector<std::string> names, SceneFactory factory);
    const std::vector<std::string>& sceneNames() const { return sceneNames_; }
    // The story's scenes in order, for the game to ask (SceneManager::storyOrder).
    void setStory(std::vector<std::string> story) { story_ = std::move(story); }
    const std::vector<std::string>& story() const { return story_; }

    bool loadSceneNow(const std::string& name);   // false + logged error when unknown/bad
    void setScene(std::unique_ptr<Scene> scene);  // install a scene built in code (tests)
    void requestLoad(std::string_view name);      // at the end of this frame
    bool loadPending() const { return !pendingLoad_.empty(); }

    // One frame of `dt` real seconds.
    void step(float dt);

    // A skipped cutscene: at the end of this frame the scene runs on, frame after frame at
    // this frame's step (1/60 s at least) and without drawing or sound, until it loads another
    // scene or `maxSeconds` of real time have passed; so it lands where watching it would.
    void requestSkip(float maxSeconds) { skipFor_ = maxSeconds; }
    bool skipping() const { return skipping_; }
    // A full-screen advert holds the game clock and its sound; the game's own time scale
    // (a pause) is kept as it is.
    void holdClock(bool held) { clockHeld_ = held; }
    bool clockHeld() const { return clockHeld_; }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // The soak run plays on past the game's own quit.
    void cancelQuit() { quit_ = false; }
    // Set when a requested load failed; the runner exits non-zero.
    const std::string& fatalError() const { return fatal_; }

    // Global state that outlives scene loads.
    bool cursorVisible = true;
    int cursorLock = 0;
    int screenWidth = 1280, screenHeight = 720;
    int qualityLevel = 0;      // the preset the game chose (settings)
    int qualityOverride = -1;  // a run's fixed preset (--quality); -1 = the game's choice
    // The preset a first run starts on, as the front end judged the device (0 with no GPU).
    int deviceQuality = 0;
    bool mobile = false;
    bool brightnessChosen = false;  // no player's first start (tests, scripts): no card

  private:
    void replaceScene(std::unique_ptr<Scene> next);
    void frame(float dt);
    void runSkip(float dt);

    Log log_;
    TimeState time_;
    std::unique_ptr<Scene> scene_;
    std::vector<System*> systems_;
    std::vector<std::unique_ptr<System>> owned_;
    std::vector<std::string> sceneNames_;
    std::vector<std::string> story_;
    SceneFactory factory_;
    std::string pendingLoad_;
    std::string fatal_;
    bool quit_ = false;
    float skipFor_ = 0;
    bool skipping_ = false;
    bool clockHeld_ = false;
};

}  // namespace pf
