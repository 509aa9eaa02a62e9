// Agents on nav meshes built from tiny levels: around obstacles, to unreachable targets,
// up ramps, stopping, warping, and the cache that spares a reload its build.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/navigation/NavScene.h"

using namespace pf;
using namespace pf::test;

namespace {

// Drives nav mesh agents through small levels and checks where they end up. A typical test adds
// boxes and agents to a NavScene, sets the agent's fields, calls start to hand the scene to the
// engine, then sets a destination and steps frames of 1/60 s. Fields are set before start because
// that is when bad ones are replaced. The NavMesh tests watch buildCount instead, to see when a
// mesh is baked and when it is reused. Arrival is mostly measured flat, without y, so the agent's
// height over the ground does not count.
float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

TEST(NavAgent, WalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
    NavScene s;
    s.floor();
    s.box("Wall", {0, 1, 0}, {8, 2, 1});  // across the straight line
    auto* a = s.agent("Walker", {0, 0, -6});
    a->stoppingDistance_ = 0.5f;
    s.start();
    ASSERT_TRUE(s.nav().hasNavMesh());
    ASSERT_TRUE(a->placed());
    const Vec3 target(0, 0, 6);
    ASSERT_TRUE(a->SetDestination(target));
    // SetDestination only accepts the request; the path is there after the next frame.
    EXPECT_TRUE(a->pathPending());
    s.frames(1);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    float first = a->remainingDistance();
    // With half a unit of clearance the way bends at about (4.5, -1) and (4.5, 1): 6.7 + 2 + 6.7,
    // roughly 15.5 units.
    EXPECT_GT(first, 12.5f) << "the way round is longer than the straight 12";
    EXPECT_LT(first, 17.f);
    float last = first;
    int frame = 0;
    // The cap of 900 frames is 15 s, so an agent that gets stuck fails the test instead of hanging
    // it.
    for (; frame < 900 && a->remainingDistance() > a->stoppingDistance(); ++frame) {
        s.frames(1);
        Vec3 p = a->transform().position();
        // These bounds are the wall's own footprint, 8 by 1 around the origin. Only the agent's
        // centre is tested, not its radius.
        ASSERT_FALSE(std::abs(p.x) < 4 && std::abs(p.z) < 0.5f)
            << "inside the wall at frame " << frame;
        EXPECT_LE(a->remainingDistance(), last + 0.05f);  // it only ever gets closer
        last = a->remainingDistance();
    }
    EXPECT_LT(frame, 900) << "arrived";
    s.frames(120);  // and stays
    EXPECT_LE(a->remainingDistance(), 0.5f + 1e-3f);
    EXPECT_LT(flatDistance(a->transform().position(), target), 0.5f + 0.2f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.2f);
    EXPECT_TRUE(s.warnings.empty());
}

TEST(NavAgent, UnreachableTargetLeavesItAtTheNearestPoint) {
    NavScene s;
    s.floor({-5, 0, 0}, {10, 1, 10});  // x from -10 to 0
    s.floor({7, 0, 0}, {6, 1, 10});    // an island from 4 to 10
    auto* a = s.agent("Walker", {-8, 0, 0});
    s.start();
    ASSERT_TRUE(a->SetDestination({7, 0, 0}));
    // 400 frames are 6.7 s, while the 7.5 or so units to the edge take little over 2 s at the
    // default speed of 3.5.
    s.frames(400);
    Vec3 p = a->transform().position();
    EXPECT_GT(p.x, -1.f);  // at the edge nearest the island (less the agent's radius)
    EXPECT_LT(p.x, 0.f);
    EXPECT_NEAR(p.z, 0, 0.3f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // The remaining distance runs to the end of the path, not to the requested target, which is
    // still more than 7 units away across the gap.
    EXPECT_LT(a->remainingDistance(), 0.3f);
    // Nowhere near any mesh: refused, and the agent keeps its last path.
    EXPECT_FALSE(a->SetDestination({0, 50, 0}));
    EXPECT_FALSE(a->SetDestination({NAN, 0, 0}));
    s.frames(10);
    // The agent already stood at the end of its path, so a refused request that still changed its
    // goal would show up as movement.
    EXPECT_LT(flatDistance(a->transform().position(), p), 0.05f);
}

TEST(NavAgent, FollowsTheGroundUpARamp) {
    NavScene s;
    s.floor();
    s.box("Platform", {0, 0.75f, 8}, {6, 1.5f, 4});  // top at 1.5, from z 6 to 10
    // The horizontal run of a 20 degree slope that climbs 1.5 units, about 4.12. The ramp box is
    // longer, 4.12 / cos 20 + 0.3 or about 4.69, so that it overlaps both the floor and the
    // platform and leaves no gap in the way.
    float len = 1.5f / std::tan(glm::radians(20.f));
    s.box("Ramp", {0, 0.75f - 0.1f, 6 - len / 2},
          {3, 0.2f, len / std::cos(glm::radians(20.f)) + 0.3f}, {-20, 0, 0});
    auto* a = s.agent("Walker", {0, 0, -4});
    s.start();
    ASSERT_TRUE(a->SetDestination({0, 1.5f, 8}));
    float highest = -1;
    for (int i = 0; i < 600; ++i) {
        s.frames(1);
        // The peak over all frames catches an agent that pops above the platform on the way, which
        // the final position alone would miss.
        highest = std::max(highest, a->transform().position().y);
    }
    Vec3 p = a->transform().position();
    EXPECT_LT(flatDistance(p, {0, 0, 8}), 0.3f);
    EXPECT_NEAR(p.y, 1.5f, 0.2f);
    EXPECT_LT(highest, 1.8f);
}

TEST(NavAgent, FollowsAMovingDestinationSetEveryFrame) {
    NavScene s;
    s.floor();
    s.box("Pillar", {2, 1, 2}, {1, 2, 1});
    auto* a = s.agent("Pursuer", {-8, 0, -8});
    a->stoppingDistance_ = 1;
    a->speed_ = 4;
    s.start();
    Vec3 quarry(6, 0, 6);
    for (int i = 0; i < 600; ++i) {
        // Only x changes, so the quarry swings along z = 6. Its top speed is 6 * 0.01 * 60 = 3.6
        // units a second, just under the pursuer's 4, so the agent can keep up.
        quarry.x = 6 * std::cos(i * 0.01f);  // a slow walk round
        // A new request each frame must not keep the agent from moving on the path it has.
        ASSERT_TRUE(a->SetDestination(quarry));
        s.frames(1);
    }
    // The stopping distance of 1 plus 0.6 for the lag behind a moving target.
    EXPECT_LT(flatDistance(a->transform().position(), quarry), 1.6f);
    EXPECT_LT(a->remainingDistance(), 1.6f);
}

TEST(NavAgent, StopWarpAndScriptPlacement) {
    NavScene s;
    s.floor();
    auto* a = s.agent("Walker", {-6, 0, 0});
    s.start();
    a->SetDestination({6, 0, 0});
    s.frames(60);
    a->setStopped(true);
    // Time to brake: the position is sampled only once the agent should be at rest.
    s.frames(90);
    Vec3 held = a->transform().position();
    s.frames(30);
    EXPECT_LT(flatDistance(a->transform().position(), held), 0.01f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    a->setStopped(false);
    s.frames(30);
    // No new SetDestination was made, so moving on shows that the stop kept the destination.
    EXPECT_GT(a->transform().position().x, held.x + 0.5f);

    EXPECT_TRUE(a->Warp({3, 2, 3}));  // lands on the floor below the point
    EXPECT_NEAR(a->transform().position().x, 3, 1e-3f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.2f);
    EXPECT_FALSE(a->hasPath());
    // The floor reaches only 10 units from the origin, so there is no mesh near this point to land
    // on.
    EXPECT_FALSE(a->Warp({100, 0, 100}));

    a->SetDestination({-6, 0, -6});
    s.frames(2);
    a->transform().setPosition({5, 0, -5});  // a script moves it: it carries on from there
    s.frames(1);
    // One frame at speed 3.5 covers about 0.06 units. A larger distance would mean that the agent
    // pulled its transform back to where it had been.
    EXPECT_LT(flatDistance(a->transform().position(), {5, 0, -5}), 0.2f);
    s.frames(400);
    EXPECT_LT(flatDistance(a->transform().position(), {-6, 0, -6}), 0.3f);
}

TEST(NavAgent, SwitchedOffItStaysAndComesBackWhereItStands) {
    NavScene s;
    s.floor();
    auto* a = s.agent("Walker", {-6, 0, 0});
    s.start();
    a->SetDestination({6, 0, 0});
    s.frames(30);
    a->gameObject().SetActive(false);
    Vec3 at = a->transform().position();
    s.frames(30);
    // Compared exactly, since nothing may write the position of an inactive agent.
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_FALSE(a->SetDestination({6, 0, 0}));
    a->gameObject().SetActive(true);
    // Checked before any frame runs: the agent is put back on the mesh by the activation itself.
    EXPECT_TRUE(a->placed());
    EXPECT_FALSE(a->hasPath()) << "a fresh start";
    EXPECT_TRUE(a->SetDestination({6, 0, 0}));
    s.frames(300);
    EXPECT_LT(flatDistance(a->transform().position(), {6, 0, 0}), 0.3f);
}

TEST(NavAgent, TurnsTowardWhereItWalks) {
    NavScene s;
    s.floor();
    auto* a = s.agent("Walker", {0, 0, 0});
    a->angularSpeed_ = 90;
    s.start();
    a->SetDestination({8, 0, 0});
    s.frames(30);
    // The angle away from +Z, the direction it faces at the start. Rounding can take the dot
    // product just past 1, where acos gives NaN, hence the clamp.
    float turned = glm::degrees(
        std::acos(glm::clamp(glm::dot(a->transform().forward(), {0, 0, 1}), -1.f, 1.f)));
    // Half a second at 90 degrees a second allows 45 of the 90 degrees to the target; the extra
    // degree is tolerance.
    EXPECT_LE(turned, 90 * 0.5f + 1) << "limited by the angular speed";
    s.frames(90);
    EXPECT_GT(glm::dot(a->transform().forward(), {1, 0, 0}), 0.99f);
}

TEST(NavAgent, WithoutANavMeshItWarnsAndStays) {
    NavScene s;
    auto* a = s.agent("Lost", {0, 0, 0});
    s.start();
    EXPECT_FALSE(s.nav().hasNavMesh());
    EXPECT_FALSE(a->SetDestination({1, 0, 0}));
    s.frames(5);
    EXPECT_EQ(a->transform().position(), Vec3(0));
    // The refused request and the five frames add no warnings of their own.
    ASSERT_EQ(s.warnings.size(), 2u);  // the scene's mesh, then the agent
    EXPECT_NE(s.warnings[1].find("NavMeshAgent on \"Lost\""), std::string::npos);
    Vec3 out;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, out, 10));
}

TEST(NavAgent, BadFieldsWarnAndUseDefaults) {
    NavScene s;
    s.floor();
    auto* a = s.agent("Odd", {0, 0, 0});
    a->speed_ = -1;
    a->radius_ = 0;
    s.start();
    EXPECT_EQ(a->speed(), 3.5f);
    EXPECT_EQ(a->radius_, 0.5f);
    // One warning for each bad field. The defaults have to be usable as well, which the walk below
    // shows.
    EXPECT_EQ(s.warnings.size(), 2u);
    EXPECT_TRUE(a->SetDestination({5, 0, 0}));
    s.frames(200);
    EXPECT_LT(flatDistance(a->transform().position(), {5, 0, 0}), 0.3f);
}

TEST(NavAgent, IsDeterministic) {
    // Each run builds its own engine, scene and agents, so nothing carries over from the first to
    // the second.
    auto run = [] {
        NavScene s;
        s.floor();
        s.box("Wall", {0, 1, 0}, {8, 2, 1});
        std::vector<navigation::NavMeshAgentImpl*> agents;
        // Six agents start 1.5 apart, from x = -4 to 3.5, and share one target, so they also have
        // to deal with each other on the way.
        for (int i = 0; i < 6; ++i)
            agents.push_back(s.agent("A" + std::to_string(i), {-4.f + i * 1.5f, 0, -6}));
        s.start();
        for (auto* a : agents) a->SetDestination({0, 0, 6});
        std::vector<Vec3> track;
        for (int f = 0; f < 200; ++f) {
            s.frames(1);
            for (auto* a : agents) track.push_back(a->transform().position());
        }
        return track;
    };
    // Compares 1200 positions with exact float equality; a tolerance would hide small differences
    // that grow later.
    EXPECT_EQ(run(), run());
}

TEST(NavMesh, SamplePositionTable) {
    NavScene s;
    s.floor();
    s.start();
    struct Case {
        Vec3 near;
        float maxDistance;
        bool want;
    };
    // The first point is 1 above the floor, so a reach of 2 finds it and 0.5 does not. A reach of
    // zero or less is refused even for a point at floor height, and so is a NaN coordinate.
    const Case cases[] = {
        {{1, 1, 1}, 2, true},    {{1, 1, 1}, 0.5f, false}, {{50, 0, 0}, 5, false},
        {{1, 0, 1}, 0, false},   {{1, 0, 1}, -1, false},   {{1, NAN, 1}, 2, false},
        {{9.8f, 0, 0}, 1, true},  // near the eroded edge: pulled in
    };
    for (const Case& c : cases) {
        // Starts far off, so a call that returns true without writing the result fails the checks
        // below.
        Vec3 out(-99);
        bool got = NavMesh::SamplePosition(c.near, out, c.maxDistance);
        EXPECT_EQ(got, c.want) << c.near.x << "," << c.near.y << " within " << c.maxDistance;
        if (got) {
            EXPECT_NEAR(out.y, 0, 0.2f);
            EXPECT_LE(glm::length(out - c.near), c.maxDistance);
            EXPECT_LT(std::abs(out.x), 10.f);
        }
    }
}

TEST(NavMesh, BuiltOncePerSceneNameUntilTheGeometryChanges) {
    NavScene s("Warehouse");
    s.floor();
    s.start();
    // This level has no agents or settings, so without the question nothing would be baked and the
    // count would stay 0.
    EXPECT_TRUE(s.nav().hasNavMesh());  // asked for: baked now
    EXPECT_EQ(s.nav().buildCount(), 1);
    for (int i = 0; i < 3; ++i) {  // the level restarted
        // The engine and its NavigationWorld outlive the scene; that is what lets the next load
        // reuse the mesh.
        s.fresh("Warehouse");
        s.floor();
        s.start();
        EXPECT_TRUE(s.nav().hasNavMesh());
    }
    EXPECT_EQ(s.nav().buildCount(), 1);
    s.fresh("Warehouse");
    s.floor({0, 0, 0}, {30, 1, 30});
    s.start();
    EXPECT_TRUE(s.nav().hasNavMesh());
    EXPECT_EQ(s.nav().buildCount(), 2);
    // The same floor as the first level under another name is a build of its own.
    s.fresh("Warehouse4");
    s.floor();
    s.start();
    EXPECT_TRUE(s.nav().hasNavMesh());
    EXPECT_EQ(s.nav().buildCount(), 3);
}

// A scene is baked as it loads only when it has agents or settings; otherwise at the first
// request, from its colliders as they were at load.
TEST(NavMesh, BakedWhenTheSceneNeedsIt) {
    enum class Ask { Nothing, Sample, AgentLater };
    struct Case {
        const char* name;
        bool agentAtLoad, settings;
        Ask ask;
        int bakedAtLoad, bakedAfter;
    };
    const Case cases[] = {
        {"nothing walks", false, false, Ask::Nothing, 0, 0},
        {"a sample is asked for", false, false, Ask::Sample, 0, 1},
        {"an agent arrives later", false, false, Ask::AgentLater, 0, 1},
        {"an agent from the start", true, false, Ask::Nothing, 1, 1},
        {"settings of its own", false, true, Ask::Nothing, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        s.floor();
        GameObject* wall = s.box("Wall", {0, 1, 3}, {20, 2, 1});
        if (c.agentAtLoad) s.agent("Walker", {0, 0, 0});
        if (c.settings) s.object("Nav", {0, 0, 0})->AddComponent("NavMeshSettings");
        s.start();
        s.frames(3);
        EXPECT_EQ(s.nav().buildCount(), c.bakedAtLoad);
        // Moved after the load: the mesh is still the one of the scene as it loaded.
        wall->transform().setLocalPosition({0, 1, -50});
        s.frames(3);
        Vec3 out;
        // Where the wall stood at load there is no walkable floor within reach.
        if (c.ask == Ask::Sample) {
            EXPECT_FALSE(NavMesh::SamplePosition({0, 0.2f, 3}, out, 0.6f));
        }
        navigation::NavMeshAgentImpl* later = nullptr;
        if (c.ask == Ask::AgentLater) {
            GameObject* o = GameObject::Create("Late");
            later = static_cast<navigation::NavMeshAgentImpl*>(o->AddComponent<NavMeshAgent>());
            s.frames(2);
            EXPECT_TRUE(later->SetDestination({0, 0, 8}));
        }
        EXPECT_EQ(s.nav().buildCount(), c.bakedAfter);
    }
}

TEST(NavMesh, SettingsLeaveOutLayersAndSizeTheAgent) {
    // A door on layer 8 across the only way: left out, the way is open.
    for (bool leaveOut : {false, true}) {
        NavScene s;
        s.floor();
        // The walls leave x from -2 to 2 open, and the door fills exactly that.
        s.box("WallL", {-6, 1, 0}, {8, 2, 1});
        s.box("WallR", {6, 1, 0}, {8, 2, 1});
        s.box("Door", {0, 1, 0}, {4, 2, 1}, {}, 8);
        GameObject* cfg = s.object("Navigation", {0, 0, 0});
        auto* set = static_cast<navigation::NavMeshSettings*>(cfg->AddComponent("NavMeshSettings"));
        // Clears bit 8 alone, so the floor and the walls on layer 0 still count.
        if (leaveOut) set->layers.bits &= ~(1u << 8);
        auto* a = s.agent("Walker", {0, 0, -6});
        s.start();
        a->SetDestination({0, 0, 6});
        s.frames(300);
        // The start is at z = -6 and the target at 6, so the sign tells which side of the door it
        // ended on.
        float reached = a->transform().position().z;
        if (leaveOut)
            EXPECT_GT(reached, 5.f);
        else
            EXPECT_LT(reached, 0.f);
    }
}

}  // namespace

namespace {

// Whatever a level holds, building its mesh must not crash: odd little geometries.
TEST(NavMesh, OddGeometriesBuildOrDeclineSafely) {
    struct Case {
        const char* name;
        std::function<void(NavScene&)> level;
        bool walkable;
    };
    const Case cases[] = {
        {"one unit crate",
         [](NavScene& s) {
             // Half a unit of agent radius from each side leaves nothing of a top 1 unit wide.
             s.box("Crate", {0, 1, 1.5f}, {1, 1, 1});
         },
         false},
        {"a lone thin wall",
         [](NavScene& s) {
             s.box("Wall", {0, 1, 1.5f}, {1, 2, 0.1f});
         },
         false},
        {"a sliver thinner than a cell",
         [](NavScene& s) {
             s.box("Sliver", {0, 0, 0}, {0.05f, 0.05f, 0.05f});
         },
         false},
        {"a crate on the grid's corner",
         [](NavScene& s) {
             s.box("Crate", {0, 0, 0}, {1, 1, 1});
         },
         false},
        {"a crate too small to stand on",
         [](NavScene& s) {
             // Together with the next case this brackets the smallest useful top: 2.5 wide is
             // expected to give no mesh, 4 wide to give one.
             s.box("Crate", {0.3f, 0.5f, 0.7f}, {2.5f, 1, 2.5f});
         },
         false},
        {"a big crate to stand on",
         [](NavScene& s) {
             s.box("Crate", {0.3f, 0.5f, 0.7f}, {4, 1, 4});
         },
         true},
        {"a paper-thin floor",
         [](NavScene& s) {
             // The floor's thickness must not matter, only its top.
             s.box("Sheet", {0, 0, 0}, {4, 0.001f, 4});
         },
         true},
        {"a tall thin pillar",
         [](NavScene& s) {
             s.box("Pillar", {0, 50, 0}, {0.1f, 100, 0.1f});
         },
         false},
        {"a greybox plane",
         [](NavScene& s) {
             GameObject* o = s.object("Ground", {2, 0, 2});
             // The shape is set on the renderer before the collider is added, and the collider is
             // given no mesh here.
             o->AddComponent<MeshRenderer>()->shape = MeshRenderer::Shape::Plane;
             o->AddComponent("MeshCollider");
         },
         true},
        {"a far-flung pair",
         [](NavScene& s) {
             // Two small tops 600 units apart stretch the bounds of the mesh far beyond its
             // walkable area.
             s.box("A", {-300, -0.5f, 0}, {4, 1, 4});
             s.box("B", {300, -0.5f, 0}, {4, 1, 4});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        c.level(s);
        s.start();
        // Asking is what bakes these levels, as they have no agents; a level that declines must
        // still run the frames below.
        EXPECT_EQ(s.nav().hasNavMesh(), c.walkable);
        s.frames(2);
    }
}

}  // namespace
