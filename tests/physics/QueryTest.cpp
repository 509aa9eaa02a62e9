// Ray casts with distance, layer mask and trigger option; sphere checks; camera rays.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Convert.h"
#include "platform/graphics.h"
#include "platform/registry.h"
#include "tests/physics/PhysicsScene.h"

using namespace pf;
using namespace pf::test;

namespace {

// Along +Z from the origin: a trigger at 2, a layer-9 box at 3, a wall at 5.
struct Lane : PhysicsScene {
    Collider* trigger;
    Collider* crate;
    Collider* wall;
    // A box is given by centre and size, so each near face lies half a unit before its centre: 2 -
    // 0.5 = 1.5 for the zone, 3 for the crate, 5 for the wall. The tables below rest on these
    // distances.
    Lane() {
        trigger = box("Zone", {0, 0, 2}, {1, 1, 1}, {}, true);
        crate = box("Crate", {0, 0, 3.5f}, {1, 1, 1}, {}, false, 9);
        wall = box("Wall", {0, 0, 5.5f}, {4, 4, 1});
        start();
    }
};

TEST(Raycast, MasksTriggersAndDistanceTable) {
    Lane lane;
    struct Case {
        const char* name;
        LayerMask mask;
        QueryTriggers triggers;
        float maxDistance;
        Collider* want;
        // Distance to the near face of want. It is not read when want is null.
        float distance;
    };
    // With triggers on, the zone at 1.5 hides the crate; a mask hides whatever is not on its
    // layers, so the wall behind the crate shows. The reaches 2.9 and 3.01 bracket the crate's
    // face at 3.
    const Case cases[] = {
        {"all layers, triggers ignored", LayerMask::all(), QueryTriggers::Ignore, 100, lane.crate,
         3},
        {"triggers hit when asked", LayerMask::all(), QueryTriggers::Collide, 100, lane.trigger,
         1.5f},
        {"layer 0 only skips the crate", LayerMask::of(0), QueryTriggers::Ignore, 100, lane.wall,
         5},
        {"layer 9 only", LayerMask::of(9), QueryTriggers::Collide, 100, lane.crate, 3},
        {"empty mask hits nothing", LayerMask{0}, QueryTriggers::Collide, 100, nullptr, 0},
        {"too short to reach", LayerMask::all(), QueryTriggers::Ignore, 2.9f, nullptr, 0},
        {"just reaches", LayerMask::all(), QueryTriggers::Ignore, 3.01f, lane.crate, 3},
        {"no distance", LayerMask::all(), QueryTriggers::Collide, 0, nullptr, 0},
        {"unbounded", LayerMask::of(0), QueryTriggers::Ignore, INFINITY, lane.wall, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got =
            Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(got, c.want != nullptr);
        // The overload without a hit record must agree with the one that fills it.
        EXPECT_EQ(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), c.maxDistance, c.mask, c.triggers), got);
        // A wrong answer is already reported above; going on would read an unfilled hit or follow
        // a null want.
        if (!got || !c.want) continue;
        EXPECT_EQ(hit.collider, c.want);
        EXPECT_EQ(hit.gameObject(), &c.want->gameObject());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        expectNear(hit.point, {0, 0, c.distance}, 1e-3f);
        expectNear(hit.normal, {0, 0, -1}, 1e-3f);
    }
}

TEST(Raycast, BadRaysHitNothing) {
    Lane lane;
    RaycastHit hit;
    // Each cast spoils one input of a ray that would otherwise meet the crate: zero direction, NaN
    // origin, NaN direction, negative reach.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{NAN, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, NAN, 1}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, -1));
    // Direction need not be unit length: distance is still in world units.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 7}}, hit));
    // Measured in lengths of the direction, this would be 3 / 7 = 0.43.
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
}

TEST(Raycast, FollowsCollidersThatMoveOrSwitchOff) {
    Lane lane;
    RaycastHit hit;
    lane.crate->transform().setLocalPosition({0, 0, 4.5f});  // as a door swings
    lane.frame();
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    lane.crate->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, lane.wall);
    lane.crate->gameObject().SetActive(true);
    lane.wall->setEnabled(false);
    lane.crate->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    // A layer change (an interactable taking its layer) counts at once.
    lane.crate->setEnabled(true);
    lane.crate->gameObject().layer = 0;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, LayerMask::of(0)));
    EXPECT_EQ(hit.collider, lane.crate);
}

TEST(Raycast, StartingInsideAColliderDoesNotHitIt) {
    PhysicsScene s;
    auto* cc = s.mover({0, 0, 0});
    s.box("Wall", {0, 1.6f, 3}, {4, 4, 1});
    s.start();
    // From the eyes of the player, inside its own capsule.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1.6f, 0}, {0, 0, 1}}, hit));
    // The first hit is the wall's near face at 3 - 0.5, not the capsule around the start.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 1.6f, 0}, {0, 1, 0}}, hit, 1));
    // From outside it is solid like any collider.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, -3}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, cc);
}

TEST(Raycast, GreyboxMeshCollidersHaveTheirShapes) {
    struct Case {
        MeshRenderer::Shape shape;
        Vec3 scale;
        Vec3 origin, direction;
        float distance;
    };
    // The distances pin down each shape's size at scale 1: cube and sphere reach 0.5 from the
    // centre, cylinder and capsule reach 1 along Y, and the cylinder's radius is 0.5. A cube
    // scaled by 2 and seen from 5 away is thus hit at 5 - 1 = 4. The plane and quad are struck off
    // centre, to show that they extend that far.
    const Case cases[] = {
        {MeshRenderer::Shape::Cube, {2, 2, 2}, {0, 0, -5}, {0, 0, 1}, 4},
        {MeshRenderer::Shape::Sphere, {2, 2, 2}, {0, 5, 0}, {0, -1, 0}, 4},
        {MeshRenderer::Shape::Cylinder, {1, 1, 1}, {0, 5, 0}, {0, -1, 0}, 4},
        {MeshRenderer::Shape::Cylinder, {1, 1, 1}, {-5, 0, 0}, {1, 0, 0}, 4.5f},
        {MeshRenderer::Shape::Capsule, {1, 1, 1}, {0, -5, 0}, {0, 1, 0}, 4},
        {MeshRenderer::Shape::Plane, {1, 1, 1}, {4, 3, 4}, {0, -1, 0}, 3},
        {MeshRenderer::Shape::Quad, {3, 3, 3}, {1, 1, -2}, {0, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        PhysicsScene s;
        GameObject* o = s.object("Prop", {0, 0, 0}, {}, c.scale);
        o->AddComponent<MeshRenderer>()->shape = c.shape;
        // The collider takes its shape from the MeshRenderer on the same object, so both are in
        // place before start().
        o->AddComponent("MeshCollider");
        s.start();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{c.origin, c.direction}, hit));
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        EXPECT_LT(glm::dot(hit.normal, c.direction), 0);
        // One-sided: leaving the shape from inside does not hit it.
        Vec3 inside = hit.point + c.direction * 0.01f;
        EXPECT_FALSE(Physics::Raycast(Ray{inside, c.direction}, hit, 0.5f));
    }
}

TEST(Raycast, MeshColliderWithoutRendererWarnsAndIsACube) {
    PhysicsScene s;
    GameObject* o = s.object("Bare", {0, 0, 0});
    o->AddComponent("MeshCollider");
    s.start();
    // Stops the test here if there is no warning, since the next line reads the first one.
    ASSERT_EQ(s.warnings.size(), 1u);
    EXPECT_NE(s.warnings[0].find("MeshCollider on \"Bare\""), std::string::npos);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -3}, {0, 0, 1}}, hit));
    // The fallback cube has side 1, so its face is at -0.5, which is 2.5 from the start.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST(Raycast, RotatedAndScaledShapes) {
    PhysicsScene s;
    // A box turned 45 degrees: its corner points at the ray.
    s.box("Diamond", {0, 0, 5}, {2, 2, 2}, {0, 45, 0});
    GameObject* parent = s.object("Shelf", {10, 0, 0}, {}, {2, 2, 2});
    GameObject* ball = s.object("Ball", {0, 0, 0}, {}, {1, 1, 1}, &parent->transform());
    ball->AddComponent<SphereCollider>();  // radius 0.5, doubled by the parent's scale
    GameObject* pill = s.object("Pill", {-10, 0, 0}, {0, 0, 90});
    pill->AddComponent<CapsuleCollider>();  // height 2 along its own Y, lying along X
    s.start();
    RaycastHit hit;
    // Half the diagonal of a side of 2 is 1.414, so the corner is at 3.586. Without the turn the
    // face would be at 4.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.f), 0.03f);  // Bullet rounds box edges a little
    ASSERT_TRUE(Physics::Raycast(Ray{{10, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Ray{{-5, 0, 0}, {-1, 0, 0}}, hit));
    // The pill's end is 1 from its centre, at x = -9, so 4 from the start. The next ray meets its
    // side, 0.5 above the axis.
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Ray{{-10, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
}

TEST(CheckSphere, OverlapsTable) {
    Lane lane;
    struct Case {
        Vec3 center;
        float radius;
        LayerMask mask;
        QueryTriggers triggers;
        bool want;
    };
    // Radius 1.6 passes the zone's face at 1.5 but not the crate's at 3, so the trigger option
    // alone decides. A sphere wholly inside the crate counts as an overlap, unlike a ray that
    // starts inside. Zero, negative and NaN input give false.
    const Case cases[] = {
        {{0, 0, 0}, 0.4f, LayerMask::all(), QueryTriggers::Collide, false},
        {{0, 0, 0}, 1.6f, LayerMask::all(), QueryTriggers::Collide, true},  // reaches the zone
        {{0, 0, 0}, 1.6f, LayerMask::all(), QueryTriggers::Ignore, false},
        {{0, 0, 3.5f}, 0.1f, LayerMask::all(), QueryTriggers::Ignore, true},  // inside the crate
        {{0, 0, 3.5f}, 0.1f, LayerMask::of(0), QueryTriggers::Ignore, false},
        {{0, 0, 0}, 0, LayerMask::all(), QueryTriggers::Collide, false},
        {{0, 0, 0}, -1, LayerMask::all(), QueryTriggers::Collide, false},
        {{NAN, 0, 0}, 1, LayerMask::all(), QueryTriggers::Collide, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask, c.triggers), c.want)
            << c.center.x << " r " << c.radius;
}

TEST(CameraRay, ViewportCentreOfATurnedCameraLooksAlongItsForward) {
    PhysicsScene s;
    // Makes pixel (640, 360) the middle of the screen, so both calls below must give the same ray.
    s.engine.screenWidth = 1280, s.engine.screenHeight = 720;
    GameObject* cam = s.object("Camera", {1, 2, 3}, {30, 45, 0});
    auto* camera = cam->AddComponent<Camera>();
    Vec3 forward = cam->transform().forward();
    // The box is turned like the camera, so its face is square to the ray and half a unit nearer
    // than its centre: 6 - 0.5 = 5.5.
    s.box("Target", Vec3(1, 2, 3) + forward * 6.f, {1, 1, 1}, {30, 45, 0});
    s.start();
    // Pitch 30 gives y = -sin 30 = -0.5; yaw 45 splits the rest evenly, cos 30 x sin 45 = 0.6124
    // for x and z.
    expectNear(forward, {0.6124f, -0.5f, 0.6124f}, 1e-3f, "pitch looks down");
    for (Ray ray :
         {camera->ViewportPointToRay({0.5f, 0.5f, 0}), camera->ScreenPointToRay({640, 360, 0})}) {
        expectNear(ray.origin, {1, 2, 3}, 1e-5f);
        expectNear(ray.direction, forward, 1e-5f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit, 10));
        EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
        EXPECT_EQ(hit.gameObject()->name, "Target");
    }
    // The top edge of the view is half the field of view above the centre.
    Ray up = camera->ViewportPointToRay({0.5f, 1, 0});
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(up.direction, forward))), camera->fieldOfView / 2,
                1e-2f);
    // The angle is the same for the top and bottom edges; the sign tells that viewport y = 1 is
    // the top.
    EXPECT_GT(glm::dot(up.direction, cam->transform().up()), 0);
}

// The queries are static calls, so they can be made before any physics service exists and must
// then report a miss.
TEST(Physics, NoWorldMeansNoHits) {
    Engine engine;  // no services installed
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1));
}

}  // namespace

namespace {

// A script that looks ahead as soon as it wakes, while its scene is still loading.
class WakeProbe : public Behaviour {
  public:
    // Static, so the test can read it without a pointer to the component. -1 stands for a miss or
    // for an Awake that has not run.
    static inline float seen = -1;
    void Awake() override {
        RaycastHit hit;
        seen = Physics::Raycast(Ray{transform().position(), {0, 0, 1}}, hit) ? hit.distance : -1;
    }
};
PF_REGISTER(WakeProbe, [](ClassBuilder<WakeProbe>&) {});

TEST(Raycast, SeesTheLoadingScenesCollidersFromAwake) {
    PhysicsScene s;
    // The crates stand 3 apart along X, so only the first, at x = 0, is on the eye's ray, with its
    // near face at 5.5. The eye is added after all of them.
    for (int i = 0; i < 300; ++i) s.box("Crate", {float(i) * 3, 0, 6}, {1, 1, 1});
    s.object("Eye", {0, 0, 0})->AddComponent("WakeProbe");
    // The value outlives a scene, so an earlier run must not count as this one's result.
    WakeProbe::seen = -1;
    s.start();
    EXPECT_NEAR(WakeProbe::seen, 5.5f, 1e-3f);
}

}  // namespace

namespace {

// A sweep of the player's capsule answered "nothing in the way" without Bullet's sweep is one
// Bullet's own sweep finds nothing on either: a wall at an angle, a ramp and a floor, swept
// past, along, away from and into, from near and from touching.
TEST(Sweep, AnsweredWithoutSweepingOnlyWhereBulletFindsNothing) {
    PhysicsScene s;
    s.floor();
    s.box("Wall", {0, 1.5f, 3}, {8, 3, 0.2f}, {0, 30, 0});
    s.box("Ramp", {6, 0, 0}, {4, 1, 6}, {-20, 0, 0});
    auto* cc = s.mover({40, 0, 40});  // the sweeps' own body, far from everything
    s.start();
    s.frame();
    physics::PhysicsWorld& world = s.world();
    const physics::Body* self = nullptr;
    for (const physics::Body* b : world.bodies())
        if (&b->collider() == cc) self = b;
    ASSERT_NE(self, nullptr);
    btCapsuleShape capsule(0.5f, 1);
    int proven = 0, swept = 0;
    for (float x = -2; x <= 8; x += 0.37f)
        for (float z = 0.5f; z <= 4; z += 0.29f)
            for (float y : {1.0f, 1.002f, 1.01f, 1.3f})
                for (int d = 0; d < 8; ++d) {
                    float a = float(d) * 0.785398f;
                    Vec3 from(x, y, z);
                    Vec3 to = from + Vec3(std::sin(a) * 0.3f, d % 3 == 0 ? -0.1f : 0.f,
                                          std::cos(a) * 0.3f);
                    long before = world.stats().provenClear;
                    physics::PhysicsWorld::SweepHit hit;
                    bool blocked = world.sweep(capsule, from, to, *self, hit);
                    if (world.stats().provenClear == before) {
                        ++swept;
                        continue;
                    }
                    ++proven;
                    ASSERT_FALSE(blocked);
                    btTransform t0(btQuaternion::getIdentity(), btVector3(from.x, from.y, from.z));
                    btTransform t1(btQuaternion::getIdentity(), btVector3(to.x, to.y, to.z));
                    btCollisionWorld::ClosestConvexResultCallback raw(t0.getOrigin(),
                                                                      t1.getOrigin());
                    world.bullet().convexSweepTest(&capsule, t0, t1, raw, 0);
                    ASSERT_FALSE(raw.hasHit())
                        << "from " << physics::text(from) << " to " << physics::text(to);
                }
    // Both kinds are met, so neither side of the answer goes untested.
    EXPECT_GT(proven, 500);
    EXPECT_GT(swept, 500);
}

// The same for straight rises from poses that overlap nothing (the mover's step up): the lower
// end beside, over and rolling onto the edges of a step, a ramp below it and a shelf above.
TEST(Sweep, RisesAnsweredWithoutSweepingOnlyWhereBulletFindsNothing) {
    PhysicsScene s;
    s.floor();
    s.box("Step", {0, 0.1f, 2}, {2, 0.2f, 2});
    s.box("Ramp", {3, 0, 2}, {2, 1, 4}, {-30, 0, 0});
    s.box("Shelf", {-1.5f, 2.5f, 2}, {1, 0.1f, 4});
    auto* cc = s.mover({40, 0, 40});
    s.start();
    s.frame();
    physics::PhysicsWorld& world = s.world();
    const physics::Body* self = nullptr;
    for (const physics::Body* b : world.bodies())
        if (&b->collider() == cc) self = b;
    ASSERT_NE(self, nullptr);
    btCapsuleShape capsule(0.5f, 1);
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool any = false;
        btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (pt.getDistance() < 0) any = true;
            return 0;
        }
    };
    auto overlaps = [&](const Vec3& at) {
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        Touch touch;
        world.bullet().contactTest(&probe, touch);
        return touch.any;
    };
    int proven = 0, swept = 0, byRise = 0;
    for (float x = -2.5f; x <= 4.5f; x += 0.23f)
        for (float z = 0.3f; z <= 4.2f; z += 0.19f)
            for (float y : {1.003f, 1.05f, 1.12f, 1.21f, 1.4f}) {
                Vec3 from(x, y, z), to = from + Vec3(0, 0.3f, 0);
                if (overlaps(from)) continue;
                long before = world.stats().provenClear;
                physics::PhysicsWorld::SweepHit hit;
                bool blocked = world.sweep(capsule, from, to, *self, hit, true);
                if (world.stats().provenClear == before) {
                    ++swept;
                    continue;
                }
                ++proven;
                // Beside a step or on its edge no face of it keeps the capsule out: only the
                // rise's own rule answers there.
                if (!world.provenClear(capsule, from, to, *self, false)) ++byRise;
                ASSERT_FALSE(blocked);
                btTransform t0(btQuaternion::getIdentity(), btVector3(from.x, from.y, from.z));
                btTransform t1(btQuaternion::getIdentity(), btVector3(to.x, to.y, to.z));
                btCollisionWorld::ClosestConvexResultCallback raw(t0.getOrigin(), t1.getOrigin());
                world.bullet().convexSweepTest(&capsule, t0, t1, raw, 0);
                ASSERT_FALSE(raw.hasHit()) << "from " << physics::text(from);
            }
    EXPECT_GT(proven, 500);
    EXPECT_GT(byRise, 50);
    EXPECT_GT(swept, 50);
}

}  // namespace
