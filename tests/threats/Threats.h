// A level built in code for the threats: a player and a crate that walk into volumes, the
// recorders that stand in for animators, sounds and the path agent, and the scenes a scare
// loads, made on demand. The sprint hint's level carries its hint, so a reload can show it.
#pragma once

#include <string>
#include <string_view>

#include "game/threats/HelpPlayerToSprint.h"
#include "platform/statics.h"
#include "tests/support/Recorders.h"

// 10 ms frames: the 0.55 s leap, the 0.3 s jolt and the 2 s reveal fall on whole frames.
constexpr float kDt = 0.01f;

// Wakes in each scene a scare loads, and notes what the player statics were then.
class ArrivalProbe : public pf::Behaviour {
  public:
    static inline std::string scene;
    static inline float speedM = -1, camSpeedM = -1;
    static inline bool diedOnce = false;
    void Awake() override {
        scene = pf::SceneManager::activeSceneName();
        speedM = FirstPersonController::SpeedM;
        camSpeedM = FirstPersonController::CamSpeedM;
        diedOnce = HelpPlayerToSprint::DiedOnce;
    }
};

struct ThreatLevel : GameWorld {
    pf::GameObject* playerObject = nullptr;
    FakeCollider* player = nullptr;
    FakeCollider* crate = nullptr;

    ThreatLevel() : GameWorld("Level", kDt) {
        pf::Statics::resetAll();
        ArrivalProbe::scene.clear();
        ArrivalProbe::speedM = ArrivalProbe::camSpeedM = -1;
        engine.setSceneFactory({"Level", "Warehouse", "Warehouse4", "EndAnimationWarehouse"},
                               [](const std::string& name, std::string& error) {
                                   std::unique_ptr<pf::Scene> s;
                                   if (name == "Level") {
                                       error = "the level is built in code";
                                       return s;
                                   }
                                   s = std::make_unique<pf::Scene>(name);
                                   add<ArrivalProbe>(*s, s->createObject("Probe"), "ArrivalProbe");
                                   if (name == "Warehouse4") {
                                       pf::GameObject* hint = s->createObject("SprintHint");
                                       add<HelpPlayerToSprint>(*s, s->createObject("Help"),
                                                               "HelpPlayerToSprint")
                                           ->HelpUI = hint;
                                   }
                                   return s;
                               });
        playerObject = object("Player");
        playerObject->tag = "Player";
        player = add<FakeCollider>(playerObject, "FakeCollider");
        crate = add<FakeCollider>(object("Crate"), "FakeCollider");
    }
    ~ThreatLevel() { pf::Statics::resetAll(); }

    FlagAnimator* animator(std::string_view name) {
        return add<FlagAnimator>(object(name), "FlagAnimator");
    }
    SoundRecorder* sound(std::string_view name) {
        return add<SoundRecorder>(object(name), "SoundRecorder");
    }
    // Game time passes; frames at time scale 0 in between do not count.
    void pausedFor(float seconds) {
        pf::Time::setTimeScale(0);
        wait(seconds);
        pf::Time::setTimeScale(1);
    }
    std::string sceneName() { return engine.scene().name(); }
};
