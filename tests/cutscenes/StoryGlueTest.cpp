// The wake-up at the start of a level, with and without DebugMode, and the chase level's way
// out.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/cutscenes/EndTrigger.h"
#include "game/cutscenes/wakeUpManager.h"
#include "tests/cutscenes/Cutscenes.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

// Records whether the playable rig woke before the hand-over.
class RigProbe : public Behaviour {
  public:
    // Static, so the count outlives a scene; the test sets it back to 0 before it builds the next
    // case.
    static inline int starts = 0;
    void Start() override { ++starts; }
};

}  // namespace

PF_REGISTER(RigProbe, [](ClassBuilder<RigProbe>&) {});

TEST(WakeUp, SleepingViewFirstThenTheRigUnlessDebugMode) {
    // A moment's time is counted from the start of the scene, not from the moment before it.
    struct Moment {
        float at;
        bool rig, sleepingView;
        int spawnLines;
    };
    struct Case {
        const char* name;
        bool debug;
        std::vector<Moment> moments;
    };
    const Case cases[] = {
        {"story",
         false,
         {{0, false, true, 0},
          {11.49f, false, true, 0},
          {11.51f, true, false, 1},
          {30, true, false, 1}}},
        {"DebugMode", true, {{0, true, false, 0}, {11.51f, true, false, 0}, {30, true, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cutscene w;
        RigProbe::starts = 0;
        // Stored the other way round from what the manager wants at once.
        GameObject* rig = w.shown("Player", c.debug ? false : true);
        w.add<RigProbe>(rig, "RigProbe");
        GameObject* cam = w.shown("SleepingCam", c.debug ? true : false);
        auto* wake = w.add<wakeUpManager>(w.object("WakeUp"), "wakeUpManager");
        wake->DebugMode = c.debug;
        wake->Player = rig;
        wake->SleepingCam = cam;
        w.start();  // creation: the manager acts before anything starts
        EXPECT_EQ(rig->activeSelf(), c.debug);
        EXPECT_EQ(cam->activeSelf(), !c.debug);
        float now = 0;
        for (const Moment& m : c.moments) {
            // Waits just the difference, so the moments must stand in rising order: 0, then 11.49,
            // then 0.02 and last 18.49 seconds. The two middle ones close in on the hand-over from
            // both sides.
            w.wait(m.at - now);
            now = m.at;
            SCOPED_TRACE(m.at);
            EXPECT_EQ(rig->activeSelf(), m.rig);
            EXPECT_EQ(cam->activeSelf(), m.sleepingView);
            EXPECT_EQ(w.count("SpawnPlayer"), m.spawnLines);
            // At moment 0 the rig may already be active, as with DebugMode, but its Start has not
            // run yet, so 0 is expected there. Later the count stays at 1, which shows the rig is
            // not started a second time.
            EXPECT_EQ(RigProbe::starts, m.rig && m.at > 0 ? 1 : 0);
        }
    }
}

TEST(WakeUp, APausedGameKeepsThePlayerAsleep) {
    Cutscene w;
    GameObject* rig = w.object("Player");
    GameObject* cam = w.object("SleepingCam");
    auto* wake = w.add<wakeUpManager>(w.object("WakeUp"), "wakeUpManager");
    wake->Player = rig;
    wake->SleepingCam = cam;
    w.wait(6);
    w.pausedFor(20);
    // 6 + 5.49 = 11.49 seconds of play, just short of the hand-over; the 20 paused seconds alone
    // would have passed it. The 0.02 below brings the sum to 11.51.
    w.wait(5.49f);
    EXPECT_FALSE(rig->activeSelf());
    w.wait(0.02f);
    EXPECT_TRUE(rig->activeSelf());
}

TEST(EndOfTheChase, EveryEntryOfThePlayerAsksForTheFirstEnding) {
    struct Case {
        const char* name;
        bool player;
        const char* scene;
    };
    const Case cases[] = {{"the player", true, "EndAnimationWarehouse"},
                          {"something else", false, "Cutscene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cutscene w;
        GameObject* who = w.object("Walker");
        // The tag is the one difference between the two cases.
        if (c.player) who->tag = "Player";
        auto* body = w.add<FakeCollider>(who, "FakeCollider");
        auto* end = w.add<EndTrigger>(w.object("EndVolume"), "EndTrigger");
        w.frame();
        end->OnTriggerEnter(*body);
        // The load is pending as soon as the trigger is entered, but the scene changes in the next
        // frame. For the untagged walker nothing is pending and the scene stays "Cutscene".
        EXPECT_EQ(w.engine.loadPending(), c.player);
        end->OnTriggerEnter(*body);  // asked twice in a frame: still the one load
        w.frame();
        EXPECT_EQ(w.sceneName(), c.scene);
    }
}

TEST(WakeUp, TheWakeUpRoomOpensAsleepAndHandsTheRigOverAfterElevenAndAHalfSeconds) {
    ContentScene s("WakeUpRoom");
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    GameObject* rig = s.find("Player");
    GameObject* cam = s.find("SleepingCam");
    std::vector<std::string> log;
    s.engine.log().addObserver([&](LogLevel, std::string_view line) { log.emplace_back(line); });
    for (int i = 0; i < 689; ++i) s.engine.step(1.f / 60);
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_FALSE(FirstPersonController::Instance.alive());  // the rig has not woken yet
    for (int i = 0; i < 2; ++i) s.engine.step(1.f / 60);
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_TRUE(FirstPersonController::Instance.alive());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "SpawnPlayer");
    EXPECT_EQ(std::count(log.begin(), log.end(), "SpawnPlayer"), 1);
}
