// A cutscene built in code: its sequencer with recorders for every sound and animator, and the
// scenes it hands over to, made on demand. "EndUiAnimations" is left out of the build here,
// so asking for it is the engine's unknown-scene error.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/Recorders.h"

constexpr float kDt = 0.01f;

struct Cutscene : GameWorld {
    Cutscene() : GameWorld("Cutscene", kDt) {
        engine.setSceneFactory({"Cutscene", "Warehouse4", "EndAnimationWarehouse",
                                "EndAnimationWarehouse 1", "AnimationChaseScene 1"},
                               [](const std::string& name, std::string&) {
                                   return std::make_unique<pf::Scene>(name);
                               });
    }
    FlagAnimator* animator(std::string_view name) {
        return add<FlagAnimator>(object(name), "FlagAnimator");
    }
    SoundRecorder* sound(std::string_view name) {
        return add<SoundRecorder>(object(name), "SoundRecorder");
    }
    pf::GameObject* shown(std::string_view name, bool active) {
        pf::GameObject* o = object(name);
        o->SetActive(active);
        return o;
    }
    void pausedFor(float seconds) {
        pf::Time::setTimeScale(0);
        wait(seconds);
        pf::Time::setTimeScale(1);
    }
    std::string sceneName() { return engine.scene().name(); }
};
