// Trigger volumes: enter and exit once per change, in a fixed order, to every behaviour on
// both objects; exit also when either side is switched off or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "platform/registry.h"
#include "tests/physics/PhysicsScene.h"

using namespace pf;
using namespace pf::test;

namespace {

// One log shared by the recorders and the Update marker, so the tests can compare order across
// objects. Zones empties it when built.
std::vector<std::string> g_events;

class TriggerRecorder : public Behaviour {
  public:
    // Replaces the object's name in the log, to tell apart several recorders on one object.
    std::string id;
    void OnTriggerEnter(Collider& other) override { note("enter", other); }
    void OnTriggerExit(Collider& other) override { note("exit", other); }

  private:
    // Writes "listener event other", so one overlap gives two mirrored lines, such as "A enter
    // Player" and "Player enter A".
    void note(const char* what, Collider& other) {
        g_events.push_back((id.empty() ? gameObject().name : id) + " " + what + " " +
                           other.gameObject().name);
    }
};
PF_REGISTER(TriggerRecorder,
            [](ClassBuilder<TriggerRecorder>& c) { c.field(PF_MEMBER(TriggerRecorder::id)); });

struct Zones : PhysicsScene {
    physics::CharacterControllerImpl* player;
    // The log is cleared before anything can raise an event. The player starts at x = -4, clear of
    // both volumes, so the first enter comes from a test's own action.
    Zones() {
        g_events.clear();
        floor();
        // Two overlapping volumes along +X: A over -1..3, B over 1..5.
        zone("A", {1, 1.5f, 0});
        zone("B", {3, 1.5f, 0});
        player = mover({-4, 0, 0});
        player->gameObject().AddComponent<TriggerRecorder>();
        start();
    }
    // A height of 3 centred at 1.5 puts the volume's bottom at y = 0.
    GameObject* zone(const std::string& name, const Vec3& center) {
        auto* b = box(name, center, {4, 3, 4}, {}, true);
        b->gameObject().AddComponent<TriggerRecorder>();
        return &b->gameObject();
    }
    // Walks along +X until the feet reach x, then runs one more frame so that the overlap made by
    // the last step is reported too. If the player is already there, it just runs the frame.
    void walkTo(float x) {
        Walker w(*player);
        while (player->feet().x < x) w.step(*this, {3, 0, 0});
        frame();
    }
};

TEST(Triggers, WalkingThroughTwoOverlappingVolumes) {
    Zones z;
    // 8 lies beyond B's far side at 5. B starts at 1, before A ends at 3, so B's enter must come
    // before A's exit.
    z.walkTo(8);
    const std::vector<std::string> want = {
        "A enter Player", "Player enter A",  // the trigger's object hears first
        "B enter Player", "Player enter B",  //
        "A exit Player",  "Player exit A",   //
        "B exit Player",  "Player exit B",
    };
    EXPECT_EQ(g_events, want);
}

TEST(Triggers, EventsComeBeforeTheFramesUpdate) {
    Zones z;
    struct Marker : Behaviour {
        void Update() override {
            g_events.push_back("update " + std::to_string(Time::frameCount()));
        }
    };
    // Registered by hand so it can be added by name. The static makes this run once even if the
    // test is repeated.
    static const bool registered = Registry::add(
        "UpdateMarker", typeid(Marker), [] { return std::unique_ptr<Component>(new Marker()); },
        [](ClassInfo&) {});
    (void)registered;
    z.scene->findByPath("B")->AddComponent("UpdateMarker");
    Walker w(*z.player);
    // 0 also means "not found yet". That works because an update line is expected before the
    // enter, which the assertion below checks.
    size_t enter = 0;
    // The cap ends the loop if the enter does not come.
    for (int i = 0; i < 200 && !enter; ++i) {
        w.step(z, {3, 0, 0});
        for (size_t k = 0; k < g_events.size(); ++k)
            if (g_events[k] == "A enter Player") enter = k;
    }
    ASSERT_GT(enter, 0u);
    // The Move that made the overlap ran before this frame; its enter precedes this frame's Update.
    EXPECT_EQ(g_events[enter - 1], "update " + std::to_string(Time::frameCount() - 1));
    // The last line is this frame's own update, so the enter lies between the two updates.
    EXPECT_EQ(g_events.back(), "update " + std::to_string(Time::frameCount()));
}

TEST(Triggers, ExitWhenEitherSideIsSwitchedOffOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(Zones&)> act;
        std::vector<std::string> want;
    };
    // Both sides log the exit as long as their recorders still exist. Destroying the player takes
    // its recorder along, while destroying A's collider leaves A's recorder in place.
    const Case cases[] = {
        {"player deactivated",
         [](Zones& z) { z.player->gameObject().SetActive(false); },
         {"A exit Player", "Player exit A"}},
        {"zone deactivated (its own scripts hear it too)",
         [](Zones& z) { z.scene->findByPath("A")->SetActive(false); },
         {"A exit Player", "Player exit A"}},
        {"zone's collider disabled",
         [](Zones& z) { z.scene->findByPath("A")->GetComponent<Collider>()->setEnabled(false); },
         {"A exit Player", "Player exit A"}},
        {"player destroyed: only the zone is left to hear",
         [](Zones& z) { Destroy(&z.player->gameObject()); },
         {"A exit Player"}},
        {"zone's collider destroyed",
         [](Zones& z) { Destroy(z.scene->findByPath("A")->GetComponent<Collider>()); },
         {"A exit Player", "Player exit A"}},
        {"player's parent deactivated",
         [](Zones& z) {
             // The player is switched off through its new parent, without a call on the player
             // itself.
             GameObject* rig = z.scene->createObject("Rig");
             z.player->transform().SetParent(&rig->transform());
             rig->SetActive(false);
         },
         {"A exit Player", "Player exit A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zones z;
        z.walkTo(0);
        z.frames(2);
        // x = 0 is inside A and short of B, so just A's pair of enters is in the log.
        ASSERT_EQ(g_events.size(), 2u);
        g_events.clear();
        c.act(z);
        // Further frames would show an exit that is sent twice.
        z.frames(3);
        EXPECT_EQ(g_events, c.want);
    }
}

TEST(Triggers, ReactivatingInsideEntersAgain) {
    Zones z;
    z.walkTo(0);
    z.frame();
    g_events.clear();
    GameObject* a = z.scene->findByPath("A");
    a->SetActive(false);
    // A frame between off and on lets the exit be sent before the volume returns.
    z.frame();
    a->SetActive(true);
    z.frame();
    const std::vector<std::string> want = {"A exit Player", "Player exit A", "A enter Player",
                                           "Player enter A"};
    EXPECT_EQ(g_events, want);
}

TEST(Triggers, AVolumeMovingOntoAStandingPlayerEnters) {
    Zones z;
    z.frames(2);
    ASSERT_TRUE(g_events.empty());
    GameObject* a = z.scene->findByPath("A");
    a->transform().setLocalPosition({-4, 1.5f, 0});  // the pursuer's volume reaching the player
    z.frame();
    const std::vector<std::string> want = {"A enter Player", "Player enter A"};
    EXPECT_EQ(g_events, want);
}

TEST(Triggers, EveryBehaviourOnBothObjectsHearsInOrder) {
    Zones z;
    GameObject* a = z.scene->findByPath("A");
    // Added after the recorder that Zones put on A, so the expected order on A is the order of
    // adding: A, A2, A3.
    static_cast<TriggerRecorder*>(a->AddComponent("TriggerRecorder"))->id = "A2";
    auto* disabled = static_cast<TriggerRecorder*>(a->AddComponent("TriggerRecorder"));
    disabled->id = "A3";
    disabled->setEnabled(false);  // trigger steps reach disabled scripts too
    z.walkTo(-0.5f);
    const std::vector<std::string> want = {"A enter Player", "A2 enter Player", "A3 enter Player",
                                           "Player enter A"};
    EXPECT_EQ(g_events, want);
}

TEST(Triggers, SolidsAndOwnPartsRaiseNothing) {
    Zones z;
    // A solid crate in the way, a trigger on the player itself and one on a child of it.
    z.box("Crate", {-4, 0.5f, 3}, {1, 1, 1});
    GameObject* p = &z.player->gameObject();
    auto* own = p->AddComponent<BoxCollider>();
    own->setTrigger(true);
    GameObject* hand = z.object("Hand", {0, 0, 0.5f}, {}, Vec3(1), &p->transform());
    hand->AddComponent<SphereCollider>()->setTrigger(true);
    Walker w(*z.player);
    for (int i = 0; i < 60; ++i) w.step(z, {0, 0, 3});
    // The front of the log is read only when the check fails, so an empty log is not touched.
    EXPECT_TRUE(g_events.empty()) << g_events.front();
}

TEST(Triggers, TwoMoversInsideOneVolume) {
    Zones z;
    auto* second = z.mover({0, 0, 1.5f}, "Guest");  // starts inside A, beside the path
    second->gameObject().AddComponent<TriggerRecorder>();
    // The guest is reported without having moved. This frame comes before the walk, so its lines
    // come first.
    z.frame();
    z.walkTo(0);
    const std::vector<std::string> want = {"A enter Guest", "Guest enter A", "A enter Player",
                                           "Player enter A"};
    EXPECT_EQ(g_events, want);
}

TEST(Triggers, SceneUnloadSendsNothing) {
    Zones z;
    z.walkTo(0);
    z.frame();
    g_events.clear();
    // Replacing the scene takes away both sides of a live overlap. Unlike destroying one object,
    // that must send no exit.
    z.engine.setScene(std::make_unique<Scene>("Next"));
    z.frames(2);
    EXPECT_TRUE(g_events.empty());
}

}  // namespace
