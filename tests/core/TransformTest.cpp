#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace pf;

namespace {
// The tolerance absorbs the tiny remainders that sines and cosines leave where the tables say 0.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, AxesFollowYawAndPitch) {
    Engine engine;
    GameObject* o = GameObject::Create("Head");
    struct Case {
        Vec3 euler;
        Vec3 forward;
        Vec3 right;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // positive yaw turns right
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}},  // positive pitch looks down
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        o->transform().setLocalEulerAngles(c.euler);
        expectNear(o->transform().forward(), c.forward);
        expectNear(o->transform().right(), c.right);
    }
}

TEST(Transform, EulerRoundTrip) {
    const Vec3 angles[] = {{10, 20, 30}, {350, 90.5f, 0}, {45, 270, 15}, {0, 0, 0}};
    for (const Vec3& a : angles) {
        Quat q = EulerToQuat(a);
        // Compares rotations and not angles, since one rotation has several Euler forms: 350 may
        // come back as -10.
        Quat back = EulerToQuat(QuatToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-4f);
    }
}

TEST(Transform, WorldAndLocalThroughAParent) {
    Engine engine;
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    parent->transform().setLocalPosition({1, 2, 3});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    child->transform().setLocalPosition({0, 0, 1});
    expectNear(child->transform().position(), {2, 2, 3});
    child->transform().setPosition({1, 2, 5});
    expectNear(child->transform().localPosition(), {-2, 0, 0});
    // Reparenting keeps the world pose.
    child->transform().SetParent(nullptr);
    expectNear(child->transform().position(), {1, 2, 5});
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(Transform, InterpolationTakesTheShortWayAndClamps) {
    Quat a = EulerToQuat({0, 10, 0});
    Quat b = EulerToQuat({0, 350, 0});
    for (auto lerp : {Nlerp, Slerp}) {
        Quat mid = lerp(a, b, 0.5f);
        Vec3 e = QuatToEuler(mid);
        // The short way from 10 to 350 passes 0, which may read as just under 360, so the distance
        // is taken from either side. The long way would give 180.
        EXPECT_NEAR(std::min(e.y, 360 - e.y), 0.f, 1e-3f);
        // A blend of 2 must stop at b and not run on past it.
        EXPECT_NEAR(std::abs(glm::dot(lerp(a, b, 2.f), b)), 1.f, 1e-5f);
    }
}
