// The aim constraint: a head turned toward a source by a weight clamped to 0..1, blended with
// whatever pose it would otherwise have.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/registry.h"
#include "tests/navigation/NavScene.h"

using namespace pf;
using namespace pf::test;

namespace {

float yawOf(const Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

struct Head : NavScene {
    GameObject* head;
    GameObject* target;
    navigation::AimConstraintImpl* aim;
    Head() {
        head = object("Head", {0, 1.6f, 0});
        target = object("Player", {5, 1.6f, 0});  // straight to the right: yaw 90
        aim = static_cast<navigation::AimConstraintImpl*>(head->AddComponent<AimConstraint>());
        aim->source_ = &target->transform();
        start();
    }
};

TEST(Aim, WeightTable) {
    struct Case {
        float weight;
        bool active;
        float yaw;
    };
    const Case cases[] = {
        {1, true, 90},
        {0, true, 0},
        {0.5f, true, 45},
        {0.25f, true, 22.5f},
        {1.1f, true, 90},  // the head-turn script climbs past 1; full aim, no
                           // more
        {-0.05f, true, 0},
        {NAN, true, 0},
        {1, false, 0},
    };
    for (const Case& c : cases) {
        Head h;
        h.aim->setWeight(c.weight);
        h.aim->setConstraintActive(c.active);
        h.frames(3);  // no creep from frame to frame
        EXPECT_NEAR(yawOf(h.head->transform().forward()), c.yaw, 0.05f)
            << c.weight << " " << c.active;
    }
}

TEST(Aim, FollowsTheSourceAndLetsGoWhenItFades) {
    Head h;
    h.frames(1);
    h.target->transform().setLocalPosition({0, 1.6f, -5});  // walked behind
    h.frames(1);
    EXPECT_NEAR(std::abs(yawOf(h.head->transform().forward())), 180, 0.05f);
    h.target->transform().setLocalPosition({0, 6.6f, 5});  // up on a ledge: the head tilts up
    h.frames(1);
    EXPECT_NEAR(glm::dot(h.head->transform().forward(), glm::normalize(Vec3(0, 5, 5))), 1, 1e-4f);
    EXPECT_GT(h.head->transform().up().y, 0.f) << "stays upright";
    for (float w = 1; w >= 0; w -= 0.1f) {
        h.aim->setWeight(w);
        h.frames(1);
    }
    h.aim->setWeight(0);
    h.frames(1);
    EXPECT_NEAR(glm::dot(h.head->transform().forward(), {0, 0, 1}), 1, 1e-4f) << "back at rest";
}

// Poses the head every frame in Update, as an animation would.
class Nodder : public Behaviour {
  public:
    float yaw = 30;
    void Update() override { transform().setLocalRotation(EulerToQuat({0, yaw, 0})); }
};
PF_REGISTER(Nodder, [](ClassBuilder<Nodder>&) {});

TEST(Aim, BlendsWithAPoseSetByOthersWithoutCreeping) {
    Head h;
    h.head->AddComponent("Nodder");
    h.aim->setWeight(0.5f);
    for (int i = 0; i < 10; ++i) {
        h.frames(1);
        EXPECT_NEAR(yawOf(h.head->transform().forward()), 60, 0.05f) << "halfway from 30 to 90";
    }
    h.aim->setSource(nullptr);
    h.frames(1);
    EXPECT_NEAR(yawOf(h.head->transform().forward()), 30, 0.05f);
}

TEST(Aim, UnderATurnedParentItStillPointsAtTheSource) {
    NavScene s;
    GameObject* body = s.object("Body", {2, 0, 2}, {0, 135, 0});
    GameObject* head = s.scene->createObject("Head", &body->transform());
    head->transform().setLocalPosition({0, 1.6f, 0});
    GameObject* target = s.object("Player", {-3, 1.6f, 4});
    auto* aim = static_cast<navigation::AimConstraintImpl*>(head->AddComponent<AimConstraint>());
    aim->source_ = &target->transform();
    s.start();
    s.frames(1);
    Vec3 want = glm::normalize(target->transform().position() - head->transform().position());
    EXPECT_NEAR(glm::dot(head->transform().forward(), want), 1, 1e-4f);
    // A destroyed source leaves the head at rest instead of aiming at freed memory.
    Destroy(target);
    s.frames(2);
    EXPECT_NEAR(glm::dot(head->transform().forward(), body->transform().forward()), 1, 1e-4f);
}

}  // namespace
