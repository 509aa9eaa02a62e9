// Tiny walkable levels built in code for the navigation tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/AimConstraint.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Colliders.h"
#include "platform/navigation.h"

namespace pf::test {

// Builds a level in code and runs it on a real engine, for tests that need walkable ground.
// Objects go into a scene that is still waiting, start hands that scene to the engine, and frames
// steps it by this fixed time. fresh begins the next level on the same engine, so the engine's
// services and the collected warnings carry over.
constexpr float kDt = 1.f / 60;

struct NavScene {
    Engine engine;
    Scene* scene = nullptr;
    std::unique_ptr<Scene> building;
    std::vector<std::string> warnings;

    explicit NavScene(const std::string& name = "NavTest") {
        engine.log().setFile(nullptr);
        // The observer keeps a pointer to this object, so a NavScene must stay where it was built
        // and not be copied or moved.
        engine.log().addObserver([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
        engine.installServices();
        fresh(name);
    }
    void fresh(const std::string& name) {
        building = std::make_unique<Scene>(name);
        scene = building.get();
    }
    // The engine takes ownership while scene still points to the same object. A second start needs
    // a fresh before it, or it would pass a null scene.
    void start() { engine.setScene(std::move(building)); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    navigation::NavigationWorld& nav() { return *engine.service<navigation::NavigationWorld>(); }

    GameObject* object(const std::string& name, const Vec3& pos, const Vec3& euler = Vec3(0),
                       const Vec3& scale = Vec3(1)) {
        GameObject* o = scene->createObject(name);
        o->transform().setLocalPosition(pos);
        o->transform().setLocalRotation(EulerToQuat(euler));
        o->transform().setLocalScale(scale);
        return o;
    }
    GameObject* box(const std::string& name, const Vec3& center, const Vec3& size,
                    const Vec3& euler = Vec3(0), int layer = 0) {
        GameObject* o = object(name, center, euler, size);
        o->layer = layer;
        o->AddComponent<BoxCollider>();
        return o;
    }
    // A floor whose top is at y = top.
    GameObject* floor(const Vec3& center = Vec3(0), const Vec3& size = {20, 1, 20}) {
        return box("Floor", center - Vec3(0, 0.5f, 0), size);
    }
    navigation::NavMeshAgentImpl* agent(const std::string& name, const Vec3& feet) {
        GameObject* o = object(name, feet);
        return static_cast<navigation::NavMeshAgentImpl*>(o->AddComponent<NavMeshAgent>());
    }
};

}  // namespace pf::test
