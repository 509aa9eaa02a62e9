// Bad sizes, bad motion and a mover placed inside a wall: a warning, no crash, nothing moves
// that should not.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsScene.h"

using namespace pf;
using namespace pf::test;

namespace {

// Both fragments must occur in the same line, so a name from one warning and a value from another
// do not add up to a match. An empty list gives false.
bool mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const std::string& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

TEST(BadInput, ColliderSizesTable) {
    struct Case {
        const char* name;
        // Adds the collider and writes the bad value straight into its field. It runs before
        // start(), so the collider joins the world with that value already in it.
        std::function<void(GameObject&)> make;
        const char* warning;
        float hitDistance;  // of a ray from z = -5 toward the origin; < 0: none expected
    };
    const Case cases[] = {
        {"zero box side",
         [](GameObject& o) {
             // The bad side is x while z keeps its 1, so the ray must still meet a front face at z
             // = -0.5, a distance of 5 - 0.5 = 4.5.
             static_cast<physics::BoxColliderImpl*>(o.AddComponent<BoxCollider>())->size_ = {1, 0,
                                                                                             1};
         },
         "size (1, 0, 1)", 4.5f},
        {"negative box side is mirrored",
         [](GameObject& o) {
             // A depth of -2 has to count as 2: the front face is then at z = -1 and the distance
             // is 5 - 1 = 4.
             static_cast<physics::BoxColliderImpl*>(o.AddComponent<BoxCollider>())->size_ = {1, 1,
                                                                                             -2};
         },
         "size (1, 1, -2)", 4},
        {"NaN box side",
         [](GameObject& o) {
             static_cast<physics::BoxColliderImpl*>(o.AddComponent<BoxCollider>())->size_ = {1, NAN,
                                                                                             1};
         },
         "size (1, nan, 1)", 4.5f},
        {"zero sphere radius",
         [](GameObject& o) {
             // The expected distance is that of the centre itself, within 0.01, so the sphere must
             // stay hittable but shrink to nearly a point.
             static_cast<physics::SphereColliderImpl*>(o.AddComponent<SphereCollider>())->radius_ =
                 0;
         },
         "radius 0", 5},
        {"negative capsule height",
         [](GameObject& o) {
             static_cast<physics::CapsuleColliderImpl*>(o.AddComponent<CapsuleCollider>())
                 ->height_ = -2;
         },
         "height -2", 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        GameObject* o = s.object("Odd", {0, 0, 0});
        c.make(*o);
        s.start();
        // Three frames, so that a warning repeated in each of them would push the count past one.
        s.frames(3);
        EXPECT_EQ(s.warnings.size(), 1u) << "one warning, not one a frame";
        EXPECT_TRUE(mentions(s.warnings, "on \"Odd\"", c.warning))
            << (s.warnings.empty() ? "" : s.warnings[0]);
        RaycastHit hit;
        bool got = Physics::Raycast(Ray{{0, 0, -5}, {0, 0, 1}}, hit, 10);
        EXPECT_EQ(got, c.hitDistance >= 0);
        // After a miss the distance says nothing, and the check above has already reported the
        // mismatch.
        if (got && c.hitDistance >= 0) {
            EXPECT_NEAR(hit.distance, c.hitDistance, 1e-2f);
        }
    }
}

TEST(BadInput, MoverFieldsTable) {
    struct Case {
        const char* name;
        std::function<void(physics::CharacterControllerImpl&)> spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"zero radius", [](auto& cc) { cc.radius_ = 0; }, "radius 0"},
        {"negative height", [](auto& cc) { cc.height_ = -1; }, "height -1"},
        {"negative skin", [](auto& cc) { cc.skinWidth_ = -0.1f; }, "skinWidth -0.1"},
        {"negative step", [](auto& cc) { cc.stepOffset_ = -1; }, "stepOffset -1"},
        {"NaN slope", [](auto& cc) { cc.slopeLimit_ = NAN; }, "slopeLimit nan"},
        {"NaN centre",
         [](auto& cc) {
             cc.center_ = {0, NAN, 0};
         },
         "center (0, nan, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.floor();
        auto* cc = s.mover({0, 0, 0});
        // The fields are written directly before the scene starts, so this covers values present
        // from the beginning, not the run-time setters.
        c.spoil(*cc);
        s.start();
        Walker w(*cc);
        // 60 frames at 2 units per second ask for 2 units of travel. The bound of 1.5 below leaves
        // some slack but fails a mover that is stuck.
        w.walk(s, {2, 0, 0}, 60);
        EXPECT_TRUE(mentions(s.warnings, "CharacterController on \"Player\"", c.warning));
        EXPECT_TRUE(cc->isGrounded()) << "still a working mover";
        EXPECT_GT(cc->feet().x, 1.5f);
        // This also catches a NaN that leaked into the position, because an ordered comparison
        // with NaN is false.
        EXPECT_GE(cc->feet().y, 0.f);
    }
}

TEST(BadInput, NonFiniteMotionLeavesTheMoverWhereItWas) {
    PhysicsScene s;
    s.floor();
    auto* cc = s.mover({0, 0, 0});
    s.start();
    Walker w(*cc);
    // The mover has to be on the ground first, or the isGrounded() check after each bad move would
    // have no earlier state to keep.
    w.walk(s, {}, 10);
    Vec3 at = cc->transform().position();
    for (Vec3 bad : {Vec3(NAN, 0, 0), Vec3(0, INFINITY, 0), Vec3(0, 0, -INFINITY)}) {
        EXPECT_EQ(cc->Move(bad), CollidedNone);
        // Compared exactly: a refused move may not shift the mover even by a rounding error.
        EXPECT_EQ(cc->transform().position(), at);
        EXPECT_TRUE(cc->isGrounded()) << "the last real move still counts";
    }
    // One warning for each of the three refused moves; here repeats are not folded into one.
    EXPECT_EQ(s.warnings.size(), 3u);
    EXPECT_TRUE(mentions(s.warnings, "CharacterController on \"Player\"", "not finite"));
}

TEST(BadInput, RunTimeSizeChangesAreRefused) {
    PhysicsScene s;
    s.floor();
    auto* cc = s.mover({0, 0, 0});
    s.start();
    Vec3 at = cc->transform().position();
    cc->setHeight(0);
    cc->setHeight(NAN);
    cc->setCenter({INFINITY, 0, 0});
    EXPECT_EQ(cc->height(), 2);
    EXPECT_EQ(cc->center(), Vec3(0));
    // An accepted height change can move the transform to keep the feet in place, as the crouch
    // test in MoverTest.cpp shows, so a refusal has to come before that shift.
    EXPECT_EQ(cc->transform().position(), at);
    EXPECT_EQ(s.warnings.size(), 3u);
}

TEST(BadInput, MoverStartingInsideAWallStaysAndMayOnlyLeave) {
    PhysicsScene s;
    s.floor();
    s.box("Wall", {1, 1.5f, 0}, {2, 3, 4});  // x from 0 to 2
    auto* cc = s.mover({0.2f, 0, 0});        // 0.7 deep in it
    s.start();
    Vec3 at = cc->transform().position();
    // Twenty moves of 3 / 60 = 0.05 push one whole unit towards the wall, yet x must stay put and
    // the warning must come once, not once a move.
    for (int i = 0; i < 20; ++i) {
        cc->Move(Vec3(3, 0, 0) * kDt);  // further in
        s.frame();
    }
    EXPECT_NEAR(cc->transform().position().x, at.x, 1e-4f);
    EXPECT_EQ(s.warnings.size(), 1u);
    EXPECT_TRUE(
        mentions(s.warnings, "CharacterController on \"Player\" is inside \"Wall\"", "stays"));
    // Thirty moves of 0.05 lead 1.5 to the left, from 0.2 to about -1.3. Below -0.5 the capsule of
    // radius 0.5 is clear of the face at x = 0.
    for (int i = 0; i < 30; ++i) {
        cc->Move(Vec3(-3, -1, 0) * kDt);  // back out
        s.frame();
    }
    EXPECT_LT(cc->feet().x, -0.5f);
    EXPECT_EQ(s.warnings.size(), 1u);
}

TEST(BadInput, NonFiniteTransformKeepsTheLastGoodPlace) {
    PhysicsScene s;
    auto* b = s.box("Crate", {0, 0, 3}, {1, 1, 1});
    s.start();
    b->transform().setLocalPosition({NAN, 0, 3});
    s.frames(3);
    EXPECT_EQ(s.warnings.size(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    b->transform().setLocalPosition({0, 0, 4});
    s.frame();
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST(BadInput, MoveOnAnInactiveMoverDoesNothing) {
    PhysicsScene s;
    s.floor();
    auto* cc = s.mover({0, 0, 0});
    s.start();
    cc->setEnabled(false);
    Vec3 at = cc->transform().position();
    EXPECT_EQ(cc->Move({1, 0, 0}), CollidedNone);
    // The second call shows that the warning is given once, not for each ignored move.
    EXPECT_EQ(cc->Move({1, 0, 0}), CollidedNone);
    EXPECT_EQ(cc->transform().position(), at);
    EXPECT_EQ(s.warnings.size(), 1u);
    cc->setEnabled(true);
    // The full unit of travel shows that enabling it again restores normal movement from the same
    // place.
    cc->Move({1, 0, 0});
    EXPECT_NEAR(cc->transform().position().x, at.x + 1, 1e-4f);
}

}  // namespace

// No level may lose its mover: one that falls below every solid, or stays stuck inside one,
// goes back to where it last stood, with one warning.
TEST(BadInput, ALostMoverIsPutBackWhereItLastStood) {
    struct Case {
        const char* name;
        std::function<void(PhysicsScene&, physics::CharacterControllerImpl&)> lose;
        const char* warning;
    };
    const Case cases[] = {
        {"off the edge of the only floor",
         [](PhysicsScene& s, physics::CharacterControllerImpl& cc) {
             Walker w(cc);
             w.walk(s, {0, 0, 3}, 60);  // the floor ends at z 2
         },
         "fell below the level's lowest floor"},
        {"through a hole, past a lower platform's far side",
         [](PhysicsScene& s, physics::CharacterControllerImpl& cc) {
             s.box("Ledge", {20, -30.5f, 0}, {2, 1, 2});  // far off, lower than all else
             s.frame();
             cc.transform().setPosition({0, 1.08f, 6});  // beyond the floor, in the air
         },
         "fell below the level's lowest floor"},
        {"placed inside a wall",
         [](PhysicsScene& s, physics::CharacterControllerImpl& cc) {
             s.box("Wall", {0, 1.5f, -5}, {4, 3, 2});  // across the floor's far end
             s.frame();
             cc.transform().setPosition({0, 1.08f, -5});
         },
         "was stuck inside a solid for 11 moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.box("Floor", {0, -0.5f, -3}, {4, 1, 10});  // x -2..2, z -8..2
        auto* cc = s.mover({0, 0, 0});
        s.start();
        Walker w(*cc);
        w.walk(s, Vec3(0), 5);
        c.lose(s, *cc);
        w.vy = 0;
        w.walk(s, Vec3(0), 240);  // long enough to fall past any floor
        int putBack = 0;
        for (const std::string& line : s.warnings)
            if (line.find("put back where it last stood") != std::string::npos) {
                ++putBack;
                EXPECT_TRUE(mentions({line}, "CharacterController on \"Player\" ", c.warning))
                    << line;
            }
        EXPECT_EQ(putBack, 1);
        // Back on the floor it stood on, and standing.
        Vec3 feet = cc->feet();
        EXPECT_NEAR(feet.y, 0, 0.1f);
        EXPECT_LE(std::fabs(feet.x), 2.f);
        EXPECT_LE(feet.z, 2.2f);  // its axis over the floor, or a sliver past the edge
        EXPECT_GE(feet.z, -8.f);
        EXPECT_TRUE(cc->isGrounded());
    }
}

TEST(BadInput, AMoverThatNeverStoodIsLeftToFall) {
    PhysicsScene s;
    auto* cc = s.mover({0, 5, 0});
    s.start();
    Walker w(*cc);
    w.walk(s, Vec3(0), 60);
    EXPECT_LT(cc->feet().y, -5);
    EXPECT_TRUE(s.warnings.empty());
}
