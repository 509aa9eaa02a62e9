// Tiny scenes built in code for the physics tests: boxes, a capsule mover, and a walker that
// drives it the way the player controller does (gravity only while airborne).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/physics.h"

namespace pf::test {

constexpr float kDt = 1.f / 60;

inline void expectNear(const Vec3& a, const Vec3& b, float eps, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct PhysicsScene {
    Engine engine;
    Scene* scene = nullptr;
    std::unique_ptr<Scene> building;
    std::vector<std::string> warnings;

    PhysicsScene() {
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
        engine.installServices();
        building = std::make_unique<Scene>("PhysicsTest");
        scene = building.get();
    }
    // Wakes the scene: colliders join the world as a loaded scene's would.
    void start() { engine.setScene(std::move(building)); }
    void frame() { engine.step(kDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    physics::PhysicsWorld& world() { return *engine.service<physics::PhysicsWorld>(); }

    GameObject* object(const std::string& name, const Vec3& pos, const Vec3& euler = Vec3(0),
                       const Vec3& scale = Vec3(1), Transform* parent = nullptr) {
        GameObject* o = scene->createObject(name, parent);
        o->transform().setLocalPosition(pos);
        o->transform().setLocalRotation(EulerToQuat(euler));
        o->transform().setLocalScale(scale);
        return o;
    }
    // A unit box scaled to `size`, so its sides are where a level designer would expect.
    physics::BoxColliderImpl* box(const std::string& name, const Vec3& center, const Vec3& size,
                                  const Vec3& euler = Vec3(0), bool trigger = false,
                                  int layer = 0) {
        GameObject* o = object(name, center, euler, size);
        o->layer = layer;
        auto* b = static_cast<physics::BoxColliderImpl*>(o->AddComponent<BoxCollider>());
        b->isTrigger_ = trigger;
        return b;
    }
    // A floor whose top is at y = top.
    physics::BoxColliderImpl* floor(float top = 0, float extent = 60) {
        return box("Floor", {0, top - 0.5f, 0}, {extent, 1, extent});
    }
    // A standing mover whose feet rest on y = feetY (plus its skin).
    physics::CharacterControllerImpl* mover(const Vec3& feet, const std::string& name = "Player") {
        GameObject* o = object(name, feet + Vec3(0, 1.08f, 0));
        o->tag = "Player";
        return static_cast<physics::CharacterControllerImpl*>(
            o->AddComponent<CharacterController>());
    }
};

// Drives a mover like the player controller's final movement: gravity only while airborne,
// the vertical speed kept on landing.
struct Walker {
    explicit Walker(physics::CharacterControllerImpl& mover) : cc(mover) {}
    physics::CharacterControllerImpl& cc;
    float gravity = 30;
    float vy = 0;
    std::vector<Vec3> feet;
    std::vector<bool> grounded;
    std::vector<int> flags;
    std::vector<long> sweeps;  // shape sweeps each move made
    std::vector<long> casts;   // sweeps each move asked for, made or proven clear without one

    void step(PhysicsScene& s, const Vec3& horizontal, float jump = 0) {
        if (jump > 0 && cc.isGrounded()) vy = jump;
        if (!cc.isGrounded()) vy -= gravity * kDt;
        const physics::PhysicsWorld::Stats before = s.world().stats();
        flags.push_back(cc.Move(Vec3(horizontal.x, vy, horizontal.z) * kDt));
        const physics::PhysicsWorld::Stats& after = s.world().stats();
        sweeps.push_back(after.sweeps - before.sweeps);
        casts.push_back(sweeps.back() + after.provenClear - before.provenClear);
        feet.push_back(cc.feet());
        grounded.push_back(cc.isGrounded());
        s.frame();
    }
    void walk(PhysicsScene& s, const Vec3& horizontal, int frames) {
        for (int i = 0; i < frames; ++i) step(s, horizontal);
    }
};

}  // namespace pf::test
