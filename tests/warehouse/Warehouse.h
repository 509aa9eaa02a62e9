// What the warehouse tests share: the frame step, the player's collider, and the scenes a
// warehouse loads, made on demand with a probe that records the player statics at arrival.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/levels/warehouse/ValetDoor.h"
#include "game/player/FirstPersonController.h"
#include "tests/support/GameWorld.h"

// 10 ms frames: the 0.25 s and 0.4 s delays and the 1 s fade fall on whole frames.
constexpr float kDt = 0.01f;

// Stands in for the scene a warehouse loads; records SpeedM as it wakes.
class ArrivalProbe : public pf::Behaviour {
  public:
    static inline float speedAtAwake = -1;
    void Awake() override { speedAtAwake = FirstPersonController::SpeedM; }
};

// Any asked-for scene, empty but for the probe.
inline pf::SceneFactory arrivals() {
    ArrivalProbe::speedAtAwake = -1;
    return [](const std::string& name, std::string&) {
        auto s = std::make_unique<pf::Scene>(name);
        GameWorld::add<ArrivalProbe>(*s, s->createObject("Probe"), "ArrivalProbe");
        return s;
    };
}

// An object tagged "Player".
inline pf::GameObject* playerNamed(GameWorld& w, std::string_view name) {
    pf::GameObject* o = w.object(name);
    o->tag = "Player";
    return o;
}
