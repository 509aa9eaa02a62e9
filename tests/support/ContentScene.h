// A scene of the content played as the game plays it: an engine with its services, the
// warnings and errors kept apart from the other lines of the log, and the class-wide values
// reset on the way in and out. A scene is opened by its name ("WakeUpRoom"), through the whole
// scene catalogue so that its loads by name go where the game's would, or by its file under
// content/scenes/ ("Warehouse2.json").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneCatalog.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/player/FirstPersonController.h"
#include "platform/statics.h"

struct ContentScene {
    pf::Engine engine;
    pf::SceneCatalog catalog;
    std::vector<std::string> problems;  // warnings and errors
    std::vector<std::string> log;       // the other lines
    std::string error;                  // the load's, when it failed

    // The engine ready and nothing open: for a test that sets the engine up first.
    ContentScene() {
        pf::Statics::resetAll();
        pf::setContentRoot("content");
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](pf::LogLevel level, std::string_view line) {
            (level != pf::LogLevel::Info ? problems : log).emplace_back(line);
        });
        engine.installServices({"Renderer"});
    }
    // Opens `scene` and plays `frames` frames of 1/60 s; a failed load fails the test.
    explicit ContentScene(const std::string& scene, int frames = 0) : ContentScene() {
        EXPECT_TRUE(open(scene)) << error;
        play(frames);
    }
    ~ContentScene() { pf::Statics::resetAll(); }
    ContentScene(const ContentScene&) = delete;
    ContentScene& operator=(const ContentScene&) = delete;

    // By its file when the name ends in ".json", else by its name; false with `error`.
    bool open(const std::string& scene) {
        if (std::string_view(scene).ends_with(".json")) {
            pf::SceneLoader loader("content");
            std::unique_ptr<pf::Scene> loaded = loader.loadFile("content/scenes/" + scene, error);
            if (!loaded) return false;
            engine.setScene(std::move(loaded));
            return true;
        }
        if (!catalog.scan("content", error)) return false;
        catalog.install(engine);
        if (engine.loadSceneNow(scene)) return true;
        error = engine.fatalError();
        return false;
    }
    // Frames of 1/60 s; none when nothing is open.
    void play(int frames) {
        if (!error.empty()) return;
        for (int i = 0; i < frames; ++i) engine.step(1.f / 60);
    }

    template <class T>
    T* first() {
        return engine.scene().findFirst<T>();
    }
    pf::GameObject* find(std::string_view path) { return engine.scene().findByPath(path); }
};
