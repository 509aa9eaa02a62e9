// A scene of the content played as the game plays it: the whole scene catalogue installed, so
// its loads by name go where the game's would; the warnings and errors kept. The threat
// statics are reset on the way in and out.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneCatalog.h"
#include "game/player/FirstPersonController.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "platform/statics.h"

struct StoryScene {
    pf::Engine engine;
    pf::SceneCatalog catalog;
    std::vector<std::string> problems;  // warnings and errors

    // Loads the scene `name` and plays `frames` frames of 1/60 s.
    explicit StoryScene(const std::string& name, int frames = 0) {
        pf::Statics::resetAll();
        pf::setContentRoot("content");
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](pf::LogLevel level, std::string_view line) {
            if (level != pf::LogLevel::Info) problems.emplace_back(line);
        });
        engine.installServices({"Renderer"});
        std::string error;
        EXPECT_TRUE(catalog.scan("content", error)) << error;
        catalog.install(engine);
        EXPECT_TRUE(engine.loadSceneNow(name)) << engine.fatalError();
        for (int i = 0; i < frames; ++i) engine.step(1.f / 60);
    }
    ~StoryScene() { pf::Statics::resetAll(); }
    StoryScene(const StoryScene&) = delete;
    StoryScene& operator=(const StoryScene&) = delete;

    template <class T>
    T* first() {
        return engine.scene().findFirst<T>();
    }
    pf::GameObject* find(std::string_view path) { return engine.scene().findByPath(path); }
};
