// The cutscenes as content: each loads clean, plays its timeline in game time and hands over to
// its next scene when it should; a timeline that names a step its sequencer lacks, or a step no
// class has, stops the load with a clear message instead of playing on silently.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/cutscenes/AnimationManager.h"
#include "game/cutscenes/FlashingAlarm.h"
#include "game/player/FirstPersonController.h"
#include "game/threats/HelpPlayerToSprint.h"
#include "game/threats/enemy.h"
#include "platform/animation.h"
#include "platform/particles.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

struct Played : ContentScene {
    explicit Played(const std::string& scene) : ContentScene(scene) {}
    // Frames of 1/60 s until the scene changes (or `limit` seconds pass); the seconds it took.
    float playUntilItLeaves(float limit) {
        const std::string from = engine.scene().name();
        int frames = 0;
        while (engine.scene().name() == from && engine.fatalError().empty() &&
               frames < int(limit * 60)) {
            engine.step(1.f / 60);
            ++frames;
        }
        return frames / 60.f;
    }
    // The scene now playing, or the one whose load was asked for when the build lacks it.
    std::string wentTo() {
        const std::string& fatal = engine.fatalError();
        if (fatal.rfind("unknown scene \"", 0) != 0) return engine.scene().name();
        return fatal.substr(15, fatal.find('"', 15) - 15);
    }
};

}  // namespace

TEST(ChaseCutsceneScene, PlaysItsTimelineThenOpensTheChase) {
    Played p("ChaseCutsceneHall");
    ASSERT_TRUE(p.problems.empty()) << p.problems.front();
    auto* seq = p.find("ChaseCutscene")->GetComponent<AnimationManager>();
    ASSERT_NE(seq, nullptr);
    auto* gate = seq->DoorAnim;
    auto* splash = seq->SplashP;
    GameObject* pellix = p.find("ChaseCutscene/Pellix");
    const Vec3 waiting = pellix->transform().localPosition();
    // Moments of the timeline, in game time from the start.
    struct Moment {
        float at;
        bool alarm, gateOpen, pellixCame, splashing;
    };
    const Moment moments[] = {{1, false, false, false, false},
                              {3, true, false, false, false},
                              {8, true, true, false, false},
                              {17, true, false, true, false},
                              {19.6f, true, false, true, true}};
    float now = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        int frames = int((m.at - now) * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) p.engine.step(1.f / 60);
        now = m.at;
        EXPECT_EQ(seq->_FlashingAlarm->Alarm, m.alarm);
        EXPECT_EQ(gate->GetBool("Open"), m.gateOpen);
        EXPECT_EQ(seq->PellixAnim->GetBool("PellixCome"), m.pellixCame);
        EXPECT_EQ(pellix->transform().localPosition() != waiting, m.pellixCame);
        EXPECT_EQ(splash->isPlaying(), m.splashing);
    }
    // The last event, at 22 s, loads the chase level.
    EXPECT_NEAR(now + p.playUntilItLeaves(5), 22, 0.05f);
    EXPECT_EQ(p.wentTo(), "Warehouse4");
}

TEST(CutsceneScenes, EachPlaysCleanForItsLengthThenHandsOver) {
    struct Case {
        const char* scene;
        float lasts;  // seconds of game time
        const char* next;
    };
    // Lengths are counted from the end of the pause. The rows that go on to EndUiAnimations expect
    // a fatal error, from which wentTo takes the name.
    const Case cases[] = {
        {"Warehouse3", 22, "Warehouse4"},
        {"EndAnimationWarehouse", 13, "EndAnimationWarehouse 1"},
        {"EndAnimationWarehouse 1", 10, "EndUiAnimations"},
        {"AnimationChaseScene", 8.8f, "AnimationChaseScene 1"},
        {"AnimationChaseScene 1", 10, "EndUiAnimations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Played p(c.scene);
        // Half a minute of pause first: nothing of the cutscene moves.
        Time::setTimeScale(0);
        // 30 s of stopped time is longer than the longest cutscene here, 22 s, so one that ran on
        // real time would already have left.
        for (int i = 0; i < 1800; ++i) p.engine.step(1.f / 60);
        Time::setTimeScale(1);
        EXPECT_EQ(p.engine.scene().name(), c.scene);
        // The limit of 30 s lies above every length in the table, so a cutscene that hangs fails
        // on its time and does not run forever.
        EXPECT_NEAR(p.playUntilItLeaves(30), c.lasts, 0.05f);
        EXPECT_EQ(p.wentTo(), c.next);
        // Nothing but the missing end screens, where those come next, was complained about.
        size_t expected = p.engine.fatalError().empty() ? 0 : 1;
        EXPECT_EQ(p.problems.size(), expected) << (p.problems.empty() ? "" : p.problems.front());
    }
}

TEST(CutsceneScenes, TheEndingWalkersSetOffAfterOneSecondAndScareNobody) {
    for (const char* scene :
         {"EndAnimationWarehouse", "AnimationChaseScene", "AnimationChaseScene 1"}) {
        SCOPED_TRACE(scene);
        Played p(scene);
        auto* walker = p.find("Pellix")->GetComponent<enemy>();
        ASSERT_NE(walker, nullptr);
        EXPECT_TRUE(walker->IsEndAnimation);
        const Vec3 from = walker->transform().position();
        // 55 frames are about 0.92 s, just short of the second the walker waits.
        for (int i = 0; i < 55; ++i) p.engine.step(1.f / 60);
        EXPECT_FALSE(walker->FollowPlayer);
        // At 175 frames, about 2.9 s, the walker has had nearly two seconds to cover more than one
        // unit.
        for (int i = 0; i < 120; ++i) p.engine.step(1.f / 60);
        EXPECT_TRUE(walker->FollowPlayer);
        EXPECT_TRUE(walker->PelixAnim->GetBool("Walk"));
        EXPECT_GT(glm::length(walker->transform().position() - from), 1.f);
        // SpeedM is static and still has to be 1 after the walk, although this walker is the enemy
        // class that the threats use.
        EXPECT_EQ(FirstPersonController::SpeedM, 1);
    }
}

TEST(CutsceneTimeline, AnEventNamingAStepItsSequencerLacksStopsTheLoad) {
    struct Case {
        const char* name;
        const char* event;  // the clip's event entry
        const char* want;   // part of the load error; "" = loads
    };
    // The load can fail at two stages. A step no class has is refused while the controller file is
    // read, so the message names clips[0] and events[0]. A step that exists elsewhere passes that
    // and is refused when the Animator is matched with the behaviours beside it. Naming a
    // component narrows the search to that class.
    const Case cases[] = {
        {"a step of the sequencer", R"({"time": 1, "step": "FadeIn"})", ""},
        {"a step no class has", R"({"time": 1, "step": "FadeInn"})",
         "Cut.json:5: Director: Animator: Fade.controller.json: clips[0] clip \"FadeTimeline\": "
         "events[0]: unknown step \"FadeInn\""},
        {"another sequencer's step", R"({"time": 1, "step": "finishGame"})",
         "Cut.json:5: Director: Animator: clip \"FadeTimeline\": event step \"finishGame\" is on "
         "no "
         "behaviour of this object"},
        {"a step of the wrong class", R"({"time": 1, "step": "EndOfAnimation",
             "component": "VantleAnimationManager"})",
         "unknown step \"EndOfAnimation\" of VantleAnimationManager"},
    };
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pf_timeline_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, without the files of the case before.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "animations");
        std::filesystem::create_directories(root / "scenes");
        // The event entry is pasted into the events list as it stands, so each case has to be a
        // complete JSON object.
        std::ofstream(root / "animations" / "Fade.controller.json")
            << R"({"controller": "Fade", "states": [{"name": "Play", "clip": "FadeTimeline"}],
                  "clips": [{"clip": "FadeTimeline", "length": 2, "events": [)"
            << c.event << "]}]}";
        // The line breaks in this text count: the Animator stands on its fifth line, which is the
        // 5 in the expected "Cut.json:5".
        std::ofstream(root / "scenes" / "Cut.json") << R"({"scene": "Cut", "objects": [
            {"name": "FadeIn", "active": false},
            {"name": "Director", "components": [
              {"type": "VantleAnimationManager", "FadeInGB": "FadeIn"},
              {"type": "Animator", "controller": "Fade"}]}]})";
        Engine engine;
        engine.log().setFile(nullptr);
        // The Animator finds "Fade" by name under the content root, so the root has to point at
        // the temporary folder before the scene is loaded.
        setContentRoot(root.string());
        // Each case writes a different controller under the same name "Fade"; one kept from the
        // case before would hide the new event.
        anim::ClearAnimationCache();
        SceneLoader loader(root.string());
        std::string error;
        std::unique_ptr<Scene> scene =
            loader.loadFile((root / "scenes" / "Cut.json").string(), error);
        if (std::string(c.want).empty()) {
            EXPECT_NE(scene, nullptr);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(scene, nullptr);
            EXPECT_NE(error.find(c.want), std::string::npos) << error;
        }
    }
    // The content root and the animation cache outlive this test, so both are put back before the
    // folder goes, for the tests that read the real content afterwards.
    setContentRoot("content");
    anim::ClearAnimationCache();
    std::filesystem::remove_all(root);
}
