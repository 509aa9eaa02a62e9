// A scene file of content/ loaded on an engine with its services, as the game loads it, with
// the warnings and errors of its first frames kept; and the first script of a class in it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/player/FirstPersonController.h"
#include "platform/statics.h"

struct SceneFile {
    pf::Engine engine;
    std::vector<std::string> problems;  // warnings and errors
    std::string error;                  // the load's, if it failed

    // Loads content/scenes/<file> and plays `frames` frames of 1/60 s.
    explicit SceneFile(const std::string& file, int frames = 5) {
        pf::Statics::resetAll();
        pf::setContentRoot("content");
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](pf::LogLevel level, std::string_view line) {
            if (level != pf::LogLevel::Info) problems.emplace_back(line);
        });
        engine.installServices({"Renderer"});
        pf::SceneLoader loader("content");
        std::unique_ptr<pf::Scene> scene = loader.loadFile("content/scenes/" + file, error);
        if (!scene) return;
        engine.setScene(std::move(scene));
        for (int i = 0; i < frames; ++i) engine.step(1.f / 60);
    }
    ~SceneFile() { pf::Statics::resetAll(); }
    SceneFile(const SceneFile&) = delete;
    SceneFile& operator=(const SceneFile&) = delete;

    template <class T>
    T* first() {
        for (pf::GameObject* o : engine.scene().objects())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
};
