// The capsule mover in small levels: walls, steps, slopes, ledges, ceilings and crouching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/physics/PhysicsScene.h"

using namespace pf;
using namespace pf::test;

namespace {

struct WalkCase {
    const char* name;
    std::function<void(PhysicsScene&)> level;
    Vec3 startFeet;
    Vec3 velocity;  // horizontal, units per second
    int frames;
    std::function<void(const Walker&, PhysicsScene&)> check;
    // Shape sweeps in any one move, the first contact included. One first contact still takes
    // more than two: a step met where it runs into a wall, which the slide along the wall has
    // brought the capsule to touch.
    long mostSweeps = 2;
};

// Signed distance of p from the plane through `at` with unit normal n.
float side(const Vec3& p, const Vec3& at, const Vec3& n) { return glm::dot(p - at, n); }

TEST(Mover, WalkingTable) {
    const float run = 6, walk = 3;
    const Vec3 wallNormal =
        glm::normalize(Vec3(-std::sin(glm::radians(30.f)), 0, -std::cos(glm::radians(30.f))));
    const WalkCase cases[] = {
        {"wall at an angle slides along and never passes",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Wall", {0, 1.5f, 4}, {30, 3, 0.2f}, {0, 30, 0});
         },
         {0, 0, 0},
         {0, 0, run},
         180,
         [&](const Walker& w, PhysicsScene&) {
             for (const Vec3& f : w.feet)
                 ASSERT_GT(side(f + Vec3(0, 1, 0), {0, 1.5f, 4}, wallNormal), 0.1f + 0.5f - 0.01f);
             EXPECT_LT(w.feet.back().x, -2.f) << "it slid along the wall";
             EXPECT_TRUE(w.grounded.back());
         }},
        {"thin wall head-on at run speed stops it",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Wall", {0, 1.5f, 3}, {10, 3, 0.02f});
         },
         {0, 0, 0},
         {0, 0, run},
         120,
         [](const Walker& w, PhysicsScene&) {
             for (const Vec3& f : w.feet) ASSERT_LT(f.z, 3 - 0.5f);
             EXPECT_NEAR(w.feet.back().z, 3 - 0.01f - 0.5f - 0.08f, 0.03f);
         }},
        {"step below the step offset is climbed",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Step", {0, 0.1f, 6}, {4, 0.2f, 8});
         },
         {0, 0, 0},
         {0, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) {
             EXPECT_GT(w.feet.back().z, 4.f);
             EXPECT_NEAR(w.feet.back().y, 0.2f + 0.08f, 0.03f);
             EXPECT_TRUE(w.grounded.back());
         }},
        {"step above the step offset stops it",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Step", {0, 0.25f, 6}, {4, 0.5f, 8});
         },
         {0, 0, 0},
         {0, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) {
             EXPECT_LT(w.feet.back().z, 2 - 0.5f + 0.01f);
             EXPECT_NEAR(w.feet.back().y, 0.08f, 0.03f);
             EXPECT_TRUE(w.grounded.back());
         }},
        {"step just above the step offset stops it too",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Step", {0, 0.16f, 6}, {4, 0.32f, 8});
         },
         {0, 0, 0},
         {0, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) {
             EXPECT_LT(w.feet.back().z, 2 - 0.4f);
             EXPECT_NEAR(w.feet.back().y, 0.08f, 0.03f);
         }},
        {"sliding along a wall it climbs a step that runs beside the wall",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Wall", {0, 1.5f, 3.1f}, {30, 3, 0.2f});
             s.box("Step", {6, 0.1f, 2.5f}, {8, 0.2f, 1});  // x 2..10, z 2..3, up to 0.2
         },
         {0, 0, 0},
         {walk, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) {
             EXPECT_GT(w.feet.back().x, 4.f);
             EXPECT_NEAR(w.feet.back().y, 0.2f + 0.08f, 0.03f);
             EXPECT_TRUE(w.grounded.back());
             for (const Vec3& f : w.feet) ASSERT_LT(f.z, 3 - 0.5f + 1e-4f);  // touching, at most
         },
         4},
        {"a doorway just taller than it passes although the step would not",
         [](PhysicsScene& s) {
             s.floor();
             s.box("WallL", {-3, 1.5f, 3}, {4, 3, 0.2f});
             s.box("WallR", {3, 1.5f, 3}, {4, 3, 0.2f});
             s.box("Lintel", {0, 2.2f + 0.4f, 3}, {2, 0.8f, 0.2f});  // underside at 2.2
         },
         {0, 0, 0},
         {0, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) {
             EXPECT_GT(w.feet.back().z, 4.f);
             for (const Vec3& f : w.feet) ASSERT_LE(f.y + 2, 2.2f + 1e-3f);
         }},
        {"down a walkable slope it stays grounded every frame",
         [](PhysicsScene& s) {
             s.floor(-20);
             s.box("Ramp", {0, -5, 10}, {6, 1, 24}, {30, 0, 0});
         },
         {0, 1.5f, 1},
         {0, 0, run},
         90,
         [](const Walker& w, PhysicsScene&) {
             // After landing on it, every frame down the slope is on the ground.
             auto first = std::find(w.grounded.begin(), w.grounded.end(), true);
             ASSERT_NE(first, w.grounded.end());
             size_t from = size_t(first - w.grounded.begin());
             EXPECT_LT(from, 20u);
             for (size_t i = from; i < w.grounded.size(); ++i)
                 ASSERT_TRUE(w.grounded[i]) << "frame " << i;
             EXPECT_LT(w.feet.back().y, w.feet[from].y - 3);
         }},
        {"up a walkable slope it climbs",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Ramp", {0, 0, 4}, {6, 1, 12}, {-25, 0, 0});
         },
         {0, 0, 0},
         {0, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) {
             EXPECT_GT(w.feet.back().y, 1.f);
             EXPECT_TRUE(w.grounded.back());
         }},
        {"a slope steeper than the limit is not climbed",
         [](PhysicsScene& s) {
             s.floor();
             s.box("Ramp", {0, 0, 6}, {6, 1, 12}, {-60, 0, 0});
         },
         {0, 0, 0},
         {0, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) { EXPECT_LT(w.feet.back().y, 0.6f); }},
        {"off a ledge it falls and is not grounded",
         [](PhysicsScene& s) {
             s.floor(-3);
             s.box("Platform", {0, -0.5f, -5}, {6, 1, 10});
         },
         {0, 0, -2},
         {0, 0, walk},
         120,
         [](const Walker& w, PhysicsScene&) {
             // Past the edge (plus the capsule's radius) it drops.
             bool airborne = false;
             for (size_t i = 0; i < w.feet.size(); ++i)
                 if (w.feet[i].z > 0.6f && !w.grounded[i]) airborne = true;
             EXPECT_TRUE(airborne);
             EXPECT_NEAR(w.feet.back().y, -3 + 0.08f, 0.03f);
         }},
        {"into an inside corner it stops without jitter",
         [](PhysicsScene& s) {
             s.floor();
             s.box("WallA", {0, 1.5f, 3}, {10, 3, 0.2f});
             s.box("WallB", {3, 1.5f, 0}, {0.2f, 3, 10});
         },
         {0, 0, 0},
         {run * 0.7f, 0, run * 0.7f},
         120,
         [](const Walker& w, PhysicsScene&) {
             for (size_t i = w.feet.size() - 30; i < w.feet.size(); ++i)
                 ASSERT_LT(glm::length(w.feet[i] - w.feet.back()), 1e-4f);
             EXPECT_LT(w.feet.back().x, 3 - 0.1f - 0.5f + 1e-3f);
             EXPECT_LT(w.feet.back().z, 3 - 0.1f - 0.5f + 1e-3f);
         }},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        c.level(s);
        auto* cc = s.mover(c.startFeet);
        s.start();
        Walker w{*cc};
        w.walk(s, {0, 0, 0}, 10);  // settle onto the ground
        w.feet.clear(), w.grounded.clear(), w.sweeps.clear();
        w.walk(s, c.velocity, c.frames);
        c.check(w, s);
        EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
        // At most two shape sweeps a move over the whole walk, none of its last moves (once
        // sliding, climbing or pushing into what stops it) makes more than two, and no move more
        // than the case allows.
        long total = 0;
        for (long n : w.sweeps) total += n;
        EXPECT_LE(double(total) / double(w.sweeps.size()), 2.0);
        for (size_t i = w.sweeps.size() - 10; i < w.sweeps.size(); ++i)
            ASSERT_LE(w.sweeps[i], 2) << "move " << i;
        for (size_t i = 0; i < w.sweeps.size(); ++i)
            ASSERT_LE(w.sweeps[i], c.mostSweeps) << "move " << i;
    }
}

// Pushing into a wall ends where the move began: asked again with nothing around it changed,
// the move sweeps nothing; a change near it is seen at once, one far off costs nothing.
TEST(Mover, PushingIntoAWallSweepsNothingUntilSomethingNearItChanges) {
    using Box = physics::BoxColliderImpl;
    struct Case {
        const char* name;
        std::function<void(PhysicsScene&, Box& wall, Box& far)> change;
        bool looksAgain;  // the next move sweeps
        bool walksOn;     // and then gets past where the wall stood
    };
    const Case cases[] = {
        {"nothing changes", [](PhysicsScene&, Box&, Box&) {}, false, false},
        {"a crate far off is moved",
         [](PhysicsScene&, Box&, Box& far) {
             far.transform().setPosition({-20, 0.5f, 20});
         },
         false, false},
        {"the wall is moved away",
         [](PhysicsScene&, Box& wall, Box&) {
             wall.transform().setPosition({0, 1.5f, 30});
         },
         true, true},
        {"the wall turns into a trigger",
         [](PhysicsScene&, Box& wall, Box&) { wall.isTrigger_ = true; }, true, true},
        {"the wall is switched off", [](PhysicsScene&, Box& wall, Box&) { wall.setEnabled(false); },
         true, true},
        {"a crate is put down beside it",
         [](PhysicsScene& s, Box&, Box&) {
             s.box("Crate", {1, 0.25f, 2.3f}, {0.6f, 0.5f, 0.6f});
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.floor();
        Box* wall = s.box("Wall", {0, 1.5f, 3}, {10, 3, 0.2f});
        Box* far = s.box("Far", {-20, 0.5f, -20}, {1, 1, 1});
        auto* cc = s.mover({0, 0, 0});
        s.start();
        Walker w{*cc};
        w.walk(s, {0, 0, 3}, 90);  // against the wall
        Vec3 pressed = cc->feet();
        w.casts.clear();
        w.walk(s, {0, 0, 3}, 10);
        for (long n : w.casts) ASSERT_EQ(n, 0);
        expectNear(cc->feet(), pressed, 0, "pressed");
        c.change(s, *wall, *far);
        s.frame();  // the change reaches the collision world
        w.step(s, {0, 0, 3});
        EXPECT_EQ(w.casts.back() > 0, c.looksAgain);
        w.walk(s, {0, 0, 3}, 60);
        EXPECT_EQ(cc->feet().z > 3.2f, c.walksOn) << cc->feet().z;
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
    }
}

// Standing on the level top of a box, the ground is known without a sweep while nothing about
// that box or below the capsule changes. Each change here must be seen at once, and wherever
// it walks Bullet's own sweep finds the ground just where the mover says.
TEST(Mover, GroundOnAFlatTopFollowsWhatChangesUnderIt) {
    using Box = physics::BoxColliderImpl;
    struct Case {
        const char* name;
        std::function<void(PhysicsScene&, Box& floor)> change;
        bool groundedAtOnce;  // on the first move after the change
        float feetY;          // where it stands 60 moves later (NAN: on the tilted floor)
    };
    const float skin = 0.08f;
    const Case cases[] = {
        {"nothing changes", [](PhysicsScene&, Box&) {}, true, skin},
        {"the floor drops",
         [](PhysicsScene&, Box& floor) {
             floor.transform().setPosition(floor.transform().position() - Vec3(0, 0.2f, 0));
         },
         false, -0.2f + skin},
        {"the floor rises a little",
         [](PhysicsScene&, Box& floor) {
             floor.transform().setPosition(floor.transform().position() + Vec3(0, 0.05f, 0));
         },
         true, 0.05f + skin},
        {"a plank is slid in ahead",
         [](PhysicsScene& s, Box&) {
             s.box("Plank", {0, 0.05f, 3}, {4, 0.1f, 4});
         },
         true, 0.1f + skin},
        {"the floor is tilted",
         [](PhysicsScene&, Box& floor) {
             floor.transform().setLocalRotation(EulerToQuat({2, 0, 0}));
         },
         true, NAN},
        {"the floor is switched off", [](PhysicsScene&, Box& floor) { floor.setEnabled(false); },
         false, -2 + skin},
        {"the floor is destroyed", [](PhysicsScene&, Box& floor) { Destroy(&floor.gameObject()); },
         false, -2 + skin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        Box* floor = s.floor(0, 20);
        s.floor(-2, 20);  // a lower floor to land on
        auto* cc = s.mover({0, 0, 0});
        s.start();
        Walker w{*cc};
        w.walk(s, {0, 0, 1}, 30);
        c.change(s, *floor);
        s.frame();  // the change reaches the collision world
        w.step(s, {0, 0, 1});
        EXPECT_EQ(cc->isGrounded(), c.groundedAtOnce);
        if (c.groundedAtOnce && c.feetY > skin && c.feetY < skin + 0.08f) {  // risen under it
            EXPECT_NEAR(cc->feet().y, c.feetY, 2e-3f) << "at once";
        }
        w.walk(s, {0, 0, 1}, 60);
        EXPECT_TRUE(cc->isGrounded());
        if (std::isnan(c.feetY)) {
            // 2.5 m from the middle of the tilted floor, its top is 0.09 m off level.
            EXPECT_GT(std::fabs(cc->feet().y - skin), 0.05f);
        } else {
            EXPECT_NEAR(cc->feet().y, c.feetY, 2e-3f);
        }
        if (c.feetY == skin) {  // walking on over the same floor: no sweep at all
            for (size_t i = w.sweeps.size() - 10; i < w.sweeps.size(); ++i)
                ASSERT_EQ(w.sweeps[i], 0) << "move " << i;
        }
        // Bullet's sweep straight down from where it stands meets the ground a skin below.
        const physics::Body* body = nullptr;
        for (const physics::Body* b : s.world().bodies())
            if (&b->collider() == cc) body = b;
        ASSERT_NE(body, nullptr);
        Vec3 at = cc->transform().position();
        physics::PhysicsWorld::SweepHit hit;
        ASSERT_TRUE(s.world().sweep(*static_cast<const btConvexShape*>(body->shape()), at,
                                    at - Vec3(0, 1, 0), *body, hit));
        EXPECT_NEAR(hit.distance, skin, 2e-3f);
        EXPECT_TRUE(s.warnings.empty()) << s.warnings.front();
    }
}

TEST(Mover, StepHeightsTable) {
    // The default step offset is 0.3: anything up to it is climbed, anything above stops it.
    const struct {
        float height;
        bool climbs;
    } cases[] = {{0.05f, true},  {0.2f, true},  {0.25f, true}, {0.29f, true},
                 {0.32f, false}, {0.4f, false}, {0.6f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        PhysicsScene s;
        s.floor();
        // Centred at half its height, the box has its top at exactly the tested height and its
        // front at z = 2.
        s.box("Step", {0, c.height / 2, 6}, {4, c.height, 8});
        auto* cc = s.mover({0, 0, 0});
        s.start();
        Walker w(*cc);
        w.walk(s, {}, 10);
        w.walk(s, {0, 0, 3}, 120);
        if (c.climbs) {
            EXPECT_GT(cc->feet().z, 4.f);
            EXPECT_NEAR(cc->feet().y, c.height + 0.08f, 0.03f);
        } else {
            // The lowest refused step, 0.32, lets the round bottom reach z = 1.573, so one bound
            // of 1.6 serves for the three refused heights.
            EXPECT_LT(cc->feet().z, 2 - 0.4f);
            EXPECT_NEAR(cc->feet().y, 0.08f, 0.03f);
        }
    }
}

TEST(Mover, NeverSinksWhilePressingDown) {
    PhysicsScene s;
    s.floor();
    s.box("Step", {2, 0.1f, 0}, {1, 0.2f, 1});
    auto* cc = s.mover({0, 0, 0});
    s.start();
    for (float speed : {1.f, 30.f, 600.f}) {
        for (int i = 0; i < 30; ++i) {
            // Move is called directly because Walker would set its own vertical speed. At 600
            // units per second each call asks for 10 units down, far more than the floor is thick.
            cc->Move(Vec3(0, -speed, 0) * kDt);
            ASSERT_GE(cc->feet().y, 0.f) << speed;
            ASSERT_TRUE(cc->isGrounded());
            s.frame();
        }
    }
    // After ninety pushes the feet must still be one skin width up, so small losses may not add
    // up.
    EXPECT_NEAR(cc->feet().y, 0.08f, 0.02f);
}

TEST(Mover, NeverTunnelsAtAnySpeed) {
    for (float speed : {6.f, 60.f, 600.f}) {
        PhysicsScene s;
        s.floor();
        // The fastest run asks for 10 units a frame, 200 times the wall's thickness. Testing only
        // the end position of a move would miss the wall.
        s.box("Wall", {0, 1.5f, 3}, {10, 3, 0.05f});
        auto* cc = s.mover({0, 0, 0});
        s.start();
        Walker w{*cc};
        w.walk(s, {0, 0, speed}, 60);
        for (const Vec3& f : w.feet) ASSERT_LT(f.z, 3.f) << speed;
    }
}

TEST(Mover, JumpUnderALowCeilingStopsAtIt) {
    PhysicsScene s;
    s.floor();
    s.box("Ceiling", {0, 2.4f + 0.5f, 0}, {10, 1, 10});  // underside at 2.4
    auto* cc = s.mover({0, 0, 0});
    s.start();
    Walker w{*cc};
    w.walk(s, {}, 5);
    // Walker ignores a jump while airborne, so without this the jump below might never happen and
    // the test would say nothing about the ceiling.
    ASSERT_TRUE(cc->isGrounded());
    // A free jump at 8 would rise 8 x 8 / (2 x 30) = 1.07, but from 2.08 to the underside at 2.4
    // there is only 0.32.
    w.step(s, {0, 0, 0}, 8);
    bool above = false;
    for (int i = 0; i < 60; ++i) {
        w.step(s, {0, 0, 0});
        float top = cc->feet().y + cc->height();
        ASSERT_LE(top, 2.4f + 1e-3f);
        // Gathered over the frames, because the contact shows only while the mover pushes up; by
        // the end it is back on the floor.
        above |= (w.flags.back() & CollidedAbove) != 0;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->feet().y, 0.08f, 0.02f);
}

TEST(Mover, CrouchKeepsTheFeetOnTheFloor) {
    PhysicsScene s;
    s.floor();
    auto* cc = s.mover({0, 0, 0});
    s.start();
    Walker w{*cc};
    w.walk(s, {}, 10);
    ASSERT_TRUE(cc->isGrounded());
    Vec3 feet = cc->feet();
    float standingY = cc->transform().position().y;
    // The player controller's routine: height and centre eased over a few frames.
    for (int i = 1; i <= 15; ++i) {
        float t = float(i) / 15;
        cc->setHeight(2 + (0.5f - 2) * t);
        cc->setCenter(Vec3(0, 0.5f * t, 0));
        // Checked before the step, so it is the resize itself that has to keep the feet in place,
        // not the ground pushing them back.
        expectNear(cc->feet(), feet, 1e-4f, "while crouching");
        w.step(s, {});
        ASSERT_TRUE(cc->isGrounded());
    }
    // Below twice its radius the capsule is a ball: its feet end up 1, not 1.25, higher.
    EXPECT_NEAR(cc->transform().position().y, standingY - 1, 1e-3f);
    expectNear(cc->feet(), feet, 1e-3f, "crouched");
    w.walk(s, {0, 0, 1.5f}, 30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->feet().y, feet.y, 1e-3f);
    // Standing up goes in one jump instead of being eased. After both setters the origin must be
    // back at its standing height without any move in between.
    cc->setHeight(2);
    cc->setCenter(Vec3(0));
    EXPECT_NEAR(cc->transform().position().y, standingY, 1e-3f);
    EXPECT_NEAR(cc->feet().y, feet.y, 1e-3f);
}

TEST(Mover, StandingUpUnderALowCeilingCanWalkOut) {
    PhysicsScene s;
    s.floor();
    s.box("Duct", {0, 1.2f + 0.5f, 0}, {3, 1, 3});  // underside at 1.2
    auto* cc = s.mover({0, 0, 0});
    // Below twice the radius it acts as a ball 1 high, which fits under 1.2. The object is placed
    // for a height of 2, so it starts above the floor and needs the frames below to settle.
    cc->height_ = 0.8f;
    s.start();
    Walker w{*cc};
    w.walk(s, {}, 30);
    ASSERT_TRUE(cc->isGrounded());
    cc->setHeight(2);  // now pokes 0.8 into the duct
    w.walk(s, {0, 0, 3}, 60);
    // The duct ends at z = 1.5, so beyond 2 the whole capsule, 0.5 in radius, is out from under
    // it.
    EXPECT_GT(cc->feet().z, 2.f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST(Mover, FollowsItsTransformWhenAScriptPlacesIt) {
    PhysicsScene s;
    s.floor();
    // A second floor further down would catch a mover that misses the first one, and the final
    // height tells which of them it landed on.
    s.floor(-10);
    auto* cc = s.mover({0, 0, 0});
    s.start();
    Walker w{*cc};
    w.walk(s, {}, 5);
    // The feet start about 4 up, and falling that far at 30 takes some 31 frames, well within the
    // 60 below. x = 20 is still over the upper floor, which reaches to 30.
    cc->transform().setPosition({20, 5, 0});  // teleport, like a respawn
    w.walk(s, {}, 60);
    EXPECT_NEAR(cc->feet().x, 20, 1e-4f);
    EXPECT_NEAR(cc->feet().y, 0.08f, 0.02f);
}

TEST(Mover, VelocityIsTheMotionOfTheLastMove) {
    PhysicsScene s;
    s.floor();
    auto* cc = s.mover({0, 0, 0});
    s.start();
    Walker w{*cc};
    w.walk(s, {}, 5);
    w.walk(s, {3, 0, 0}, 5);
    EXPECT_NEAR(cc->velocity().x, 3, 0.05f);
    EXPECT_NEAR(cc->velocity().y, 0, 0.05f);
}

TEST(Mover, IsDeterministic) {
    // Each run builds its own engine and scene, so nothing can carry over from the first to the
    // second.
    auto run = [] {
        PhysicsScene s;
        s.floor();
        s.box("Wall", {0, 1.5f, 4}, {30, 3, 0.2f}, {0, 20, 0});
        s.box("Step", {-3, 0.1f, 2}, {2, 0.2f, 2});
        auto* cc = s.mover({0, 0, 0});
        s.start();
        Walker w{*cc};
        // The path swings sideways while pressing forward and asks for a jump every 50 frames, so
        // it mixes walls, steps, air and landings.
        for (int i = 0; i < 200; ++i)
            w.step(s, {std::sin(i * 0.1f) * 4, 0, 5}, i % 50 == 0 ? 8.f : 0.f);
        return w.feet;
    };
    std::vector<Vec3> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Exact equality without a tolerance: the same input must give the same bits in every frame.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;
}

// The world size read back from a turning transform differs in its last bits from one angle
// to the next; the capsule must not be rebuilt for that (it would allocate every frame the
// player turns), while a real resize still rebuilds it.
TEST(Mover, TurningKeepsTheShapeAndAResizeRebuildsIt) {
    PhysicsScene s;
    s.floor();
    auto* cc = s.mover({0, 0, 0});
    cc->transform().setLocalScale({1.3f, 0.9f, 1.3f});
    s.start();
    const physics::Body* body = nullptr;
    for (const physics::Body* b : s.world().bodies())
        if (&b->collider() == cc) body = b;
    ASSERT_NE(body, nullptr);
    const btCollisionShape* shape = body->shape();
    for (int i = 0; i < 500; ++i) {
        cc->transform().setLocalRotation(EulerToQuat({0, float(i) * 7.3f, 0}));
        cc->Move({0, -0.01f, 0});
        s.frame();
        ASSERT_EQ(body->shape(), shape) << "rebuilt at " << float(i) * 7.3f << " degrees";
    }
    EXPECT_NEAR(body->dims().radius, 0.65f, 1e-5f);
    EXPECT_NEAR(body->dims().height, 1.8f, 1e-5f);

    cc->setHeight(1.2f);
    s.frame();
    EXPECT_NE(body->shape(), shape);
    EXPECT_NEAR(body->dims().height, 1.3f, 1e-5f);  // 1.2 x 0.9 is below twice the radius
}

// The push-out at the start of a move reuses the frame's trigger test while nothing has
// changed; a collider that turned solid or stopped being solid since is judged as it is now.
TEST(Mover, PushOutSeesTriggerFlagsChangedSinceTheFrameBegan) {
    struct Case {
        const char* name;
        bool triggerAtFrame, triggerAtMove;
        // When solid, the block pushes the capsule out by the overlap of 0.05 and a hair more,
        // towards -x; a trigger leaves it at 0.
        float feetX;  // after a still move
    };
    const Case cases[] = {
        {"solid all along", false, false, -0.0501f},
        {"turned solid", true, false, -0.0501f},
        {"turned trigger", false, true, 0},
        {"trigger all along", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.floor();
        // Its face at x = 0.45 overlaps the capsule by 0.05.
        auto* block = s.box("Block", {1.45f, 1, 0}, {2, 2, 2}, {}, c.triggerAtFrame);
        auto* cc = s.mover({0, 0, 0});
        s.start();
        s.frame();
        // Changed after the frame and before the move, so an answer remembered from the frame
        // would be wrong in the two middle cases.
        block->isTrigger_ = c.triggerAtMove;
        // With no motion asked for, a change in x can come only from the push-out.
        cc->Move({0, 0, 0});
        EXPECT_NEAR(cc->feet().x, c.feetX, 2e-3f);
    }
}

}  // namespace
