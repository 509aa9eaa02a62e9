// Colliders follow their transforms whatever moved them (their own, a parent's, a new
// parent), by the next frame; colliders that nothing moves are not looked at again.
#include <gtest/gtest.h>

#include <functional>

#include "tests/physics/PhysicsScene.h"

using namespace pf;
using namespace pf::test;

namespace {

constexpr int kResting = 200;

// A row of resting crates far off to the side, and a post on a rig at the origin, seen by a
// ray along +Z from z = -5 at the height `rayY`.
struct Yard : PhysicsScene {
    GameObject* rig;
    GameObject* post;
    GameObject* dolly;  // another rig, 4 m to the right
    Yard() {
        for (int i = 0; i < kResting; ++i) box("Crate", {100 + float(i) * 2, 0, 50}, {1, 1, 1});
        rig = object("Rig", {0, 0, 0});
        post = object("Post", {0, 0, 0}, {}, {1, 1, 1}, &rig->transform());
        post->AddComponent<BoxCollider>();
        dolly = object("Dolly", {4, 0, 0});
        start();
        frames(2);
    }
    // Distance to what a ray along +Z from (x, y, -5) hits, or -1.
    float rayAt(float x, float y = 0) {
        RaycastHit hit;
        return Physics::Raycast(Ray{{x, y, -5}, {0, 0, 1}}, hit, 20) ? hit.distance : -1;
    }
};

TEST(Follow, RestingCollidersAreNotLookedAt) {
    Yard y;
    long before = y.world().stats().syncs;
    y.frames(30);
    EXPECT_EQ(y.world().stats().syncs, before) << "nothing moved, nothing is synced";
    EXPECT_NEAR(y.rayAt(0), 4.5f, 1e-3f);
    // Set to the place it already has, each frame: still nothing to look at.
    for (int i = 0; i < 10; ++i) {
        y.post->transform().setLocalPosition(Vec3(0));
        y.frame();
    }
    EXPECT_EQ(y.world().stats().syncs, before);
}

TEST(Follow, MovedCollidersAreFollowedByTheNextFrameTable) {
    struct Case {
        const char* name;
        std::function<void(Yard&)> move;
        float x;         // where the ray finds the post afterwards
        float distance;  // how far along it
    };
    const Case cases[] = {
        {"its own local position",
         [](Yard& y) {
             y.post->transform().setLocalPosition({0, 0, 2});
         },
         0, 6.5f},
        {"its own world position",
         [](Yard& y) {
             y.post->transform().setPosition({1, 0, 0});
         },
         1, 4.5f},
        {"its parent moving",
         [](Yard& y) {
             y.rig->transform().setPosition({-2, 0, 1});
         },
         -2, 5.5f},
        {"its parent turning it about a far pivot",
         [](Yard& y) {
             y.post->transform().setLocalPosition({0, 0, 3});
             y.frame();
             y.rig->transform().Rotate(Vec3(0, 1, 0), 90);  // (0, 0, 3) turns to (3, 0, 0)
         },
         3, 4.5f},
        {"its own scale",
         [](Yard& y) {
             y.post->transform().setLocalScale({1, 1, 5});
         },
         0, 2.5f},
        {"a new parent elsewhere",
         [](Yard& y) { y.post->transform().SetParent(&y.dolly->transform(), false); }, 4, 4.5f},
        {"moved while switched off, then on",
         [](Yard& y) {
             y.post->SetActive(false);
             y.frame();
             y.post->transform().setPosition({-3, 0, 0});
             y.frame();
             y.post->SetActive(true);
         },
         -3, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard y;
        c.move(y);
        long before = y.world().stats().syncs;
        y.frame();
        EXPECT_NEAR(y.rayAt(c.x), c.distance, 1e-3f);
        if (c.x != 0) {
            EXPECT_EQ(y.rayAt(0), -1.f) << "nothing left where it was";
        }
        // Only the post was looked at, not the resting crates.
        EXPECT_LE(y.world().stats().syncs - before, 1);
    }
}

}  // namespace
