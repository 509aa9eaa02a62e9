#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorImpl.h"
#include "engine/core/ClassTable.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "platform/registry.h"
#include "platform/ui.h"

using namespace pf;

namespace {

// Entries have the form "frame:step", in call order. The list outlives each Rig, so leftovers from
// one case would show up in the next unless it is cleared.
std::vector<std::string> g_calls;

// A cutscene script: its steps are what clip events call.
class CutsceneProbe : public Behaviour {
  public:
    // The frame number is part of the entry, so a comparison catches a step that runs one frame
    // early or late, not just a missing one.
    void note(const char* what) {
        g_calls.push_back(std::to_string(Time::frameCount()) + ":" + what);
    }
    void At0() { note("at0"); }
    void AtHalf() { note("atHalf"); }
    void AtEnd() { note("atEnd"); }
    // The note comes before the object is hidden, so the call is on record whatever hiding does to
    // the rest of the pass. DestroySelf keeps the same order.
    void HideSelf() {
        note("hide");
        gameObject().SetActive(false);
    }
    void DestroySelf() {
        note("destroy");
        Destroy(&gameObject());
    }
};

PF_REGISTER(CutsceneProbe, [](ClassBuilder<CutsceneProbe>& c) {
    c.step(PF_MEMBER(CutsceneProbe::At0));
    c.step(PF_MEMBER(CutsceneProbe::AtHalf));
    c.step(PF_MEMBER(CutsceneProbe::AtEnd));
    c.step(PF_MEMBER(CutsceneProbe::HideSelf));
    c.step(PF_MEMBER(CutsceneProbe::DestroySelf));
});

// Something with animatable fields of every kind.
class Lamp : public Component {
  public:
    // The kinds differ under a track: level and the channels of tint are blended between keys,
    // while count and lit hold the last key passed. The label is here to be refused, since text
    // cannot be animated.
    float level = 0;
    int count = 0;
    bool lit = false;
    Color tint{1, 1, 1, 1};
    std::string label;
};

PF_REGISTER(Lamp, [](ClassBuilder<Lamp>& c) {
    c.field(PF_MEMBER(Lamp::level));
    c.field(PF_MEMBER(Lamp::count));
    c.field(PF_MEMBER(Lamp::lit));
    c.field(PF_MEMBER(Lamp::tint));
    c.field(PF_MEMBER(Lamp::label));
});

// A widget fade target without linking the widget library.
class FadeGroup : public CanvasGroup {};
PF_REGISTER(FadeGroup, [](ClassBuilder<FadeGroup>& c) { c.field(PF_MEMBER(FadeGroup::alpha)); });

// A parse failure is reported with its message but does not stop the test, so the caller may get
// null back.
std::shared_ptr<const anim::Controller> parse(const std::string& text) {
    std::string error;
    auto c = anim::ParseController(text, "test.controller.json", nullptr, error);
    EXPECT_TRUE(c) << error;
    return c;
}

// One object "Rig" with the probe, a child "Door" with a Lamp, and an animator on Rig.
struct Rig {
    // The engine takes over the scene, and the scene holds the objects, so the pointers below are
    // only borrowed. They end with the engine, or earlier if a step destroys the object.
    Engine engine;
    GameObject* rig = nullptr;
    GameObject* door = nullptr;
    AnimatorImpl* animator = nullptr;
    Lamp* lamp = nullptr;

    // The scene is built completely before the engine gets it: the child, the probe and the
    // controller must be in place when the objects wake, as tracks look for "Door" below the rig
    // and events look for their step on the rig itself. The controller is handed over already
    // parsed, so no content file is read.
    explicit Rig(const std::string& controllerText) {
        engine.installServices();
        auto scene = std::make_unique<Scene>("AnimTest");
        rig = scene->createObject("Rig");
        door = scene->createObject("Door", &rig->transform());
        scene->addComponent(*rig, *Registry::find("CutsceneProbe"));
        lamp = static_cast<Lamp*>(scene->addComponent(*door, *Registry::find("Lamp")));
        scene->addComponent(*door, *Registry::find("FadeGroup"));
        animator =
            static_cast<AnimatorImpl*>(scene->addComponent(*rig, *Registry::find("Animator")));
        animator->setController(parse(controllerText));
        engine.setScene(std::move(scene));
    }
    // Every step has the same length, so after n frames a clip entered in frame 1 stands at (n -
    // 1) * dt: frames(3, 0.25f) leaves it at 0.5.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

// The events text is pasted between the square brackets as it is, so it must be a comma-separated
// list of JSON objects; an empty string gives a clip without events.
std::string oneClip(bool loop, const std::string& events, float length = 1) {
    return R"({"controller": "T", "states": [{"name": "Play", "clip": "C"}],
               "clips": [{"clip": "C", "loop": )" +
           std::string(loop ? "true" : "false") + R"(, "length": )" + std::to_string(length) +
           R"(, "events": [)" + events + "]}]}";
}

// The first and last events sit exactly on the clip's ends. On a loop wrap both fall on the same
// instant, and AtEnd must come before the At0 of the next pass.
const char* kThreeEvents =
    R"({"time": 0, "step": "At0"}, {"time": 0.5, "step": "AtHalf"}, {"time": 1, "step": "AtEnd"})";

}  // namespace

// Each event fires once per pass, in the frame its time is passed: at 0 when the state is
// entered (frame 1 shows time 0), at the end of the clip, and at 0 again on each loop wrap.
TEST(AnimatorEvents, FireOncePerPassAtTheRightFrame) {
    // Every row plays the same one-second clip; only looping, step length and frame count differ.
    struct Case {
        const char* name;
        bool loop;
        float dt;
        int frames;
        std::vector<std::string> want;
    };
    // With steps of 1.5 s, frame 2 moves from 0 to 1.5 and passes the half, the end, the new start
    // and the half again: four calls in one frame. Frame 3 moves on to 3.0, which is exactly an
    // end, so that pass's AtEnd and the At0 of the next are both due. With steps of 0.35 s the
    // times are 0.35, 0.70, 1.05 and so on, so the half is caught in frame 3 and the wrap in frame
    // 4.
    const std::vector<Case> cases = {
        {"once, quarter steps", false, 0.25f, 8, {"1:at0", "3:atHalf", "5:atEnd"}},
        {"loop, quarter steps",
         true,
         0.25f,
         9,
         {"1:at0", "3:atHalf", "5:atEnd", "5:at0", "7:atHalf", "9:atEnd", "9:at0"}},
        {"once, one big step", false, 5.f, 3, {"1:at0", "2:atHalf", "2:atEnd"}},
        {"loop, steps of 1.5 passes",
         true,
         1.5f,
         3,
         {"1:at0", "2:atHalf", "2:atEnd", "2:at0", "2:atHalf", "3:atEnd", "3:at0", "3:atHalf",
          "3:atEnd", "3:at0"}},
        {"loop, steps that never land on an event",
         true,
         0.35f,
         8,
         {"1:at0", "3:atHalf", "4:atEnd", "4:at0", "6:atHalf", "7:atEnd", "7:at0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        // A new Rig per case brings a new engine, so the frame numbers in the expected lists begin
        // at 1 again.
        Rig r(oneClip(c.loop, kThreeEvents));
        r.frames(c.frames, c.dt);
        EXPECT_EQ(g_calls, c.want);
    }
}

// At scale 0 the state is still entered, so At0 runs in frame 1, but the clip then stays at time
// 0. In unscaled mode the same six frames carry it past 0.5 in frame 3 and to its end in frame 5.
TEST(AnimatorEvents, StandStillAtTimeScaleZeroUnlessUnscaled) {
    for (bool unscaled : {false, true}) {
        g_calls.clear();
        Rig r(oneClip(false, kThreeEvents));
        if (unscaled) r.animator->updateMode = AnimatorImpl::UpdateMode::UnscaledTime;
        Time::setTimeScale(0);
        r.frames(6, 0.25f);
        // The scale is set through Time, not on this Rig, so it is put back before the next round
        // instead of being left at 0.
        Time::setTimeScale(1);
        std::vector<std::string> want = {"1:at0"};
        if (unscaled) want = {"1:at0", "3:atHalf", "5:atEnd"};
        EXPECT_EQ(g_calls, want) << "unscaled " << unscaled;
    }
}

// Two events share the time 0.5 and run in file order, so the second one shows whether the first
// one ended the pass. AtEnd, two frames later, shows whether anything runs in later frames.
TEST(AnimatorEvents, AStepThatHidesOrDestroysTheObjectStopsThePass) {
    for (const char* step : {"HideSelf", "DestroySelf"}) {
        g_calls.clear();
        std::string events = std::string(R"({"time": 0.5, "step": ")") + step +
                             R"("}, {"time": 0.5, "step": "AtHalf"}, {"time": 1, "step": "AtEnd"})";
        Rig r(oneClip(false, events));
        r.frames(8, 0.25f);
        // Hiding stops the pass at once; a destroy takes effect at the end of the frame, so the
        // rest of that frame's events still run, and nothing after it.
        std::vector<std::string> want = {"3:hide"};
        // The two step names differ in their first letter, which is enough to tell the destroy
        // case from the hide case.
        if (step[0] == 'D') want = {"3:destroy", "3:atHalf"};
        EXPECT_EQ(g_calls, want) << step;
    }
}

// Hiding forgets the position: the clip stood at 0.5 in frame 3, yet frame 8 runs At0 again and
// shows time 0. Disabling only the animator keeps its place instead, as
// PoseFollowsTheClipAndHoldsWhenDisabled shows.
TEST(AnimatorEvents, ShownAgainItStartsOver) {
    g_calls.clear();
    Rig r(oneClip(false, kThreeEvents));
    r.frames(3, 0.25f);  // at0, atHalf
    r.rig->SetActive(false);
    r.frames(4, 0.25f);  // nothing while hidden
    r.rig->SetActive(true);
    r.frames(1, 0.25f);  // frame 8 enters the default state again
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1:at0", "3:atHalf", "8:at0"}));
    EXPECT_FLOAT_EQ(r.animator->normalizedTime(), 0);
}

namespace {
// Closed loops a clip without tracks, Opening turns the door by -90 degrees in one second, and
// Opened has no clip at all. Opening has no transition that looks at Open, so clearing the flag
// halfway has no effect until Opened is reached. Slam leads to Closed from whatever state is
// current.
const char* kDoor = R"({
  "controller": "Door",
  "parameters": [{"name": "Open", "type": "bool"}, {"name": "Slam", "type": "trigger"}],
  "clips": [
    {"clip": "Swing", "length": 1, "tracks": [{"path": "Door", "property": "rotation",
                                              "keys": [[0, [0, 0, 0]], [1, [0, -90, 0]]]}]},
    {"clip": "Hum", "loop": true, "length": 2, "tracks": []}
  ],
  "states": [{"name": "Closed", "clip": "Hum"}, {"name": "Opening", "clip": "Swing"},
             {"name": "Opened"}],
  "transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "value": true}]},
    {"from": "Opening", "to": "Opened", "exitTime": 1},
    {"from": "Opened", "to": "Closed", "conditions": [{"parameter": "Open", "value": false}]},
    {"from": "Any", "to": "Closed", "conditions": [{"parameter": "Slam"}]}
  ]
})";
}  // namespace

// A flag set in a frame's Update is seen by that frame's animation pass.
TEST(AnimatorTransitions, FollowFlagsExitTimesAndTriggers) {
    struct Step {
        const char* action;  // before the frame: "open", "close", "slam", "" = nothing
        const char* state;   // after the frame
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Frame 1 can enter Closed and leave it at once, which is why "open" before the first frame
    // gives Opening. After that, a frame takes a single transition: in the third case Open is
    // already false when frame 5 reaches Opened, but Closed comes only in frame 6. In the last
    // case Open stays true, so the frame after the slam goes back to Opening.
    const std::vector<Case> cases = {
        {"idle stays closed", {{"", "Closed"}, {"", "Closed"}, {"", "Closed"}}},
        {"open swings, then holds at the exit time",
         {{"", "Closed"},
          {"open", "Opening"},
          {"", "Opening"},
          {"", "Opening"},
          {"", "Opening"},
          {"", "Opened"},
          {"", "Opened"}}},
        {"closing is only possible once opened",
         {{"open", "Opening"},
          {"close", "Opening"},
          {"", "Opening"},
          {"", "Opening"},
          {"", "Opened"},
          {"", "Closed"}}},
        {"a trigger from any state is used once",
         {{"open", "Opening"}, {"slam", "Closed"}, {"", "Opening"}, {"", "Opening"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(kDoor);
        int frame = 0;
        // The action comes before the step, as a flag set by game code earlier in the same frame
        // would.
        for (const Step& s : c.steps) {
            std::string a = s.action;
            if (a == "open") r.animator->SetBool("Open", true);
            if (a == "close") r.animator->SetBool("Open", false);
            if (a == "slam") r.animator->SetTrigger("Slam");
            r.frames(1, 0.25f);
            ++frame;
            EXPECT_EQ(r.animator->currentState(), s.state) << "after frame " << frame;
        }
        // A trigger can be read like a flag, and it must be down again once a transition has used
        // it. Where it was never set, it is false anyway.
        EXPECT_FALSE(r.animator->GetBool("Slam"));
    }
}

// The track runs from 0 to -90 degrees, so at half time the angle is -45, which reads back as 315
// because Euler angles come out between 0 and 360.
TEST(AnimatorTransitions, PoseFollowsTheClipAndHoldsWhenDisabled) {
    Rig r(kDoor);
    r.animator->SetBool("Open", true);
    r.frames(1, 0.25f);                                                // enters Opening at time 0
    r.frames(2, 0.25f);                                                // time 0.5
    EXPECT_NEAR(r.door->transform().localEulerAngles().y, 315, 1e-3);  // -45
    // Disabling freezes both pose and clock: the four frames that follow do not count. After
    // enabling, one step of 0.25 goes on from 0.5 to 0.75; a restart would show 0.
    r.animator->setEnabled(false);
    r.frames(4, 0.25f);
    EXPECT_NEAR(r.door->transform().localEulerAngles().y, 315, 1e-3);  // -45
    EXPECT_EQ(r.animator->currentState(), "Opening");
    r.animator->setEnabled(true);
    r.frames(1, 0.25f);
    EXPECT_NEAR(r.animator->normalizedTime(), 0.75f, 1e-5);
}

// Three frames bring Opening to 0.5. Playing the state that is already current must still rewind
// it, and the next frame shows its start, so normalizedTime is 0 there and not 0.75 or 0.25.
TEST(AnimatorTransitions, PlayJumpsToAStateFromItsStart) {
    Rig r(kDoor);
    r.animator->SetBool("Open", true);
    r.frames(3, 0.25f);
    r.animator->Play("Opening");
    EXPECT_EQ(r.animator->currentState(), "Opening");
    r.frames(1, 0.25f);
    EXPECT_FLOAT_EQ(r.animator->normalizedTime(), 0);
    r.animator->Play("Nowhere");  // logged, ignored
    EXPECT_EQ(r.animator->currentState(), "Opening");
}

// At double speed each 0.25 s frame moves the clip by 0.5, so the exit time of 1 is reached in
// frame 3. At speed 1 it would take until frame 5.
TEST(AnimatorTransitions, SpeedScalesTheClip) {
    Rig r(kDoor);
    r.animator->setSpeed(2);
    r.animator->SetBool("Open", true);
    r.frames(3, 0.25f);
    EXPECT_EQ(r.animator->currentState(), "Opened");
}

TEST(AnimatorTracks, DriveTransformsFlagsFieldsAndAlpha) {
    const char* text = R"({"controller": "T", "states": [{"name": "S", "clip": "C"}],
      "clips": [{"clip": "C", "length": 1, "tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, 6]]]},
        {"property": "scale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]},
        {"path": "Door", "property": "active", "keys": [[0, true], [0.6, false]]},
        {"path": "Door", "property": "Lamp.level", "keys": [[0, 0], [1, 10]]},
        {"path": "Door", "property": "Lamp.count", "keys": [[0, 0], [1, 10]]},
        {"path": "Door", "property": "Lamp.lit", "keys": [[0, false], [0.25, true]]},
        {"path": "Door", "property": "Lamp.tint.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Door", "property": "alpha", "keys": [[0, 0], [1, 1]]}
      ]}]})";
    Rig r(text);
    auto* group = r.door->GetComponent<FadeGroup>();
    r.frames(3, 0.25f);  // time 0.5
    EXPECT_NEAR(r.rig->transform().localPosition().y, 2, 1e-5);
    EXPECT_NEAR(r.rig->transform().localScale().x, 2, 1e-5);
    EXPECT_TRUE(r.door->activeSelf());
    EXPECT_NEAR(r.lamp->level, 5, 1e-5);
    EXPECT_EQ(r.lamp->count, 0);  // whole numbers hold their key
    EXPECT_TRUE(r.lamp->lit);
    EXPECT_NEAR(r.lamp->tint.a, 0.5f, 1e-5);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5);
    r.frames(1, 0.25f);  // time 0.75: past the "active" key
    EXPECT_FALSE(r.door->activeSelf());
    r.frames(4, 0.25f);  // held at the end
    EXPECT_NEAR(r.rig->transform().localPosition().z, 6, 1e-5);
    EXPECT_EQ(r.lamp->count, 10);
}

// Each row has one mistake to be named. Where a second one could get in the way, the text avoids
// it: the transition to the unknown state "B" has an exit time, so it cannot be refused for
// lacking conditions. The misspelt "sates" also leaves the controller without states, but the
// message must still name the wrong key.
TEST(AnimatorContent, BadFilesAreClearErrors) {
    struct Case {
        const char* name;
        std::string text;
        const char* want;  // part of the message
    };
    // The wrapper is valid itself and its single state plays clip "C", so an error in these rows
    // comes from the clip put into it.
    auto wrap = [](const std::string& clip) {
        return R"({"controller": "T", "states": [{"name": "S", "clip": "C"}], "clips": [)" + clip +
               "]}";
    };
    const std::vector<Case> cases = {
        {"not json", "{\"controller\": ", "malformed JSON: "},
        {"no states", R"({"controller": "T", "states": []})", "needs at least one state"},
        {"unknown key", R"({"controller": "T", "sates": []})", "unknown key \"sates\""},
        {"unknown state", R"({"controller": "T", "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "unknown state \"B\""},
        {"endless transition", R"({"controller": "T", "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B"}]})",
         "needs conditions or an exit time"},
        {"unknown parameter", R"({"controller": "T", "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Go"}]}]})",
         "unknown parameter \"Go\""},
        {"unknown clip", R"({"controller": "T", "states": [{"name": "A", "clip": "Nope"}]})",
         "clip \"Nope\": not found"},
        {"unknown step", wrap(R"({"clip": "C", "events": [{"time": 0, "step": "MetalHt"}]})"),
         "unknown step \"MetalHt\""},
        {"step of another class",
         wrap(R"({"clip": "C", "events": [{"time": 0, "step": "At0", "component": "Lamp"}]})"),
         "unknown step \"At0\" of Lamp"},
        {"event after the end",
         wrap(R"({"clip": "C", "length": 1, "events": [{"time": 2, "step": "At0"}]})"),
         "an event lies after the clip's length"},
        {"unknown property",
         wrap(R"({"clip": "C", "tracks": [{"property": "colour", "keys": [[0, 1]]}]})"),
         "unknown property \"colour\""},
        {"unknown component",
         wrap(R"({"clip": "C", "tracks": [{"property": "Lmp.level", "keys": [[0, 1]]}]})"),
         "unknown component \"Lmp\""},
        {"text field",
         wrap(R"({"clip": "C", "tracks": [{"property": "Lamp.label", "keys": [[0, 1]]}]})"),
         "cannot be animated"},
        {"keys out of order",
         wrap(R"({"clip": "C", "tracks": [{"property": "Lamp.level", "keys": [[1, 1], [0, 2]]}]})"),
         "keys must be in time order"},
        {"vector key",
         wrap(R"({"clip": "C", "tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]})"),
         "value must be [x, y, z]"},
        {"negative time",
         wrap(R"({"clip": "C", "tracks": [{"property": "Lamp.level", "keys": [[-1, 1]]}]})"),
         "between 0 and 100000"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto got = anim::ParseController(c.text, "t.controller.json", nullptr, error);
        EXPECT_FALSE(got) << c.name;
        EXPECT_NE(error.find(c.want), std::string::npos) << c.name << ": " << error;
        // Searching backwards from position 0 can only match at the very start, so this demands
        // that the message begins with the file's name.
        EXPECT_EQ(error.rfind("t.controller.json", 0), 0u) << c.name << ": " << error;
    }
}

namespace {
// This must be created inside a running test, because the folder name includes the current test's
// name. Tests declare it before the engine, so the files and the content root stay in place until
// the engine is gone.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("pf_anim_" + std::to_string(::getpid()) + "_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path / "animations");
        setContentRoot(path.string());
        // Several tests write a file of the same name, such as Door.controller.json. Without
        // clearing the cache, a later test could get what an earlier one had parsed.
        anim::ClearAnimationCache();
    }
    ~TempFolder() {
        // The content root is switched back before the folder is deleted, so it does not point at
        // a missing directory.
        setContentRoot("content");
        std::filesystem::remove_all(path);
    }
    void write(const std::string& name, const std::string& body) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read right after.
        std::ofstream(path / "animations" / name) << body;
    }
};
}  // namespace

// The checks a scene loader runs once every object exists: the file, the targets, the steps.
TEST(AnimatorContent, SceneChecksNameTheObjectAndTheProblem) {
    // Good and Lost are both well-formed and fail only against a particular object: Good needs a
    // behaviour with AtEnd on the rig, and Lost needs a child "Gate" that the scene does not have.
    // Broken, Missing and the odd names fail before any target is looked at.
    TempFolder folder;
    folder.write("Good.controller.json", R"({"controller": "Good", "states": [{"name": "S",
        "clip": "Swing"}]})");
    folder.write("Swing.clip.json", R"({"clip": "Swing", "length": 1,
        "tracks": [{"path": "Door", "property": "Lamp.level", "keys": [[0, 0]]}],
        "events": [{"time": 1, "step": "AtEnd"}]})");
    folder.write("Lost.controller.json", R"({"controller": "Lost", "states": [{"name": "S",
        "clip": "Lost"}]})");
    folder.write("Lost.clip.json", R"({"clip": "Lost",
        "tracks": [{"path": "Gate", "property": "position", "keys": [[0, [0, 0, 0]]]}]})");
    folder.write("Broken.controller.json", R"({"controller": "Broken", "states": [)");
    struct Case {
        const char* controller;
        bool withProbe;
        const char* want;  // "" = no problem
    };
    const std::vector<Case> cases = {
        {"Good", true, ""},
        {"Good", false, "event step \"AtEnd\" is on no behaviour of this object"},
        {"Lost", true, "no child \"Gate\""},
        {"Broken", true, "Broken.controller.json: malformed JSON: "},
        {"Missing", true, "no file Missing.controller.json"},
        {"../Good", true, "bad controller name"},
        {"", true, "no controller named"},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto scene = std::make_unique<Scene>("Check");
        GameObject* rig = scene->createObject("Rig");
        GameObject* door = scene->createObject("Door", &rig->transform());
        scene->addComponent(*door, *Registry::find("Lamp"));
        if (c.withProbe) scene->addComponent(*rig, *Registry::find("CutsceneProbe"));
        // The check is reached through the class's registration, not through AnimatorImpl, so a
        // caller needs no knowledge of animators. It runs here on objects that never woke and
        // returns an empty text when all is well.
        const ClassInfo* info = Registry::find("Animator");
        auto* a = static_cast<AnimatorImpl*>(scene->addComponent(*rig, *info));
        a->controller = c.controller;
        ASSERT_TRUE(info->check);
        std::string got = info->check(a);
        // An empty want needs its own comparison, since searching for an empty string succeeds in
        // any message.
        if (std::string(c.want).empty()) {
            EXPECT_EQ(got, "") << c.controller;
        } else {
            EXPECT_NE(got.find(c.want), std::string::npos) << c.controller << ": " << got;
        }
    }
}

// Go is true by default, so frame 1 enters Wait and moves on to Fading at time 0. Frame 2 is at
// 0.25 and frame 3 at 0.5, the clip's end, so AtEnd runs there; the fourth frame shows that it
// does not run again.
TEST(AnimatorContent, FilesPlayThroughTheScene) {
    TempFolder folder;
    folder.write("Fade.controller.json", R"({"controller": "Fade",
        "parameters": [{"name": "Go", "default": true}],
        "states": [{"name": "Wait"}, {"name": "Fading", "clip": "FadeOut"}],
        "transitions": [{"from": "Wait", "to": "Fading", "conditions": [{"parameter": "Go"}]}]})");
    folder.write("FadeOut.clip.json", R"({"clip": "FadeOut", "length": 0.5,
        "events": [{"time": 0.5, "step": "AtEnd"}]})");
    g_calls.clear();
    Engine engine;
    engine.installServices();
    auto scene = std::make_unique<Scene>("Files");
    GameObject* rig = scene->createObject("Rig");
    scene->addComponent(*rig, *Registry::find("CutsceneProbe"));
    auto* a = static_cast<AnimatorImpl*>(scene->addComponent(*rig, *Registry::find("Animator")));
    a->controller = "Fade";
    engine.setScene(std::move(scene));
    // The files are already loaded once the scene is set, so a mistake in them would show here
    // before any frame has run.
    EXPECT_EQ(a->contentError(), "");
    for (int i = 0; i < 4; ++i) engine.step(0.25f);
    EXPECT_EQ(a->currentState(), "Fading");
    EXPECT_EQ(g_calls, std::vector<std::string>{"3:atEnd"});
    EXPECT_EQ(engine.service<AnimationSystem>()->count(), 1u);
}

namespace {
// Sets a flag on another object's animator in its Awake, before that object has woken.
class EarlyOpener : public Behaviour {
  public:
    // The test sets this before the scene wakes; Awake uses it without a check.
    Animator* door = nullptr;
    void Awake() override { door->SetBool("Open", true); }
};
PF_REGISTER(EarlyOpener, [](ClassBuilder<EarlyOpener>&) {});
}  // namespace

TEST(AnimatorContent, FlagsSetBeforeTheAnimatorWokeAreKept) {
    TempFolder folder;
    folder.write("Door.controller.json", kDoor);
    Engine engine;
    engine.installServices();
    auto scene = std::make_unique<Scene>("Early");
    // The opener's object is created before the rig, so that its Awake comes first and sets the
    // flag on an animator that has not loaded its controller yet.
    GameObject* first = scene->createObject("Opener");
    GameObject* rig = scene->createObject("Rig");
    scene->createObject("Door", &rig->transform());
    auto* a = static_cast<AnimatorImpl*>(scene->addComponent(*rig, *Registry::find("Animator")));
    a->controller = "Door";
    auto* opener =
        static_cast<EarlyOpener*>(scene->addComponent(*first, *Registry::find("EarlyOpener")));
    opener->door = a;
    engine.setScene(std::move(scene));
    engine.step(0.25f);
    // Opening after a single frame means the flag survived the wake; had the parameters been reset
    // to their defaults, the state would be Closed.
    EXPECT_EQ(a->currentState(), "Opening");
}

// Here the scene is already running, so the animator is added with no controller name and gets it
// one line later. That gap must not count as an error, and a flag set straight after the name must
// be in force in the next frame.
TEST(AnimatorContent, CodeNamesTheControllerAfterAddingIt) {
    TempFolder folder;
    folder.write("Door.controller.json", kDoor);
    Engine engine;
    engine.installServices();
    int errors = 0;
    engine.log().setFile(nullptr);
    engine.log().addObserver(
        [&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    engine.setScene(std::make_unique<Scene>("Code"));
    GameObject* rig = GameObject::Create("Rig");
    GameObject::Create("Door", &rig->transform());
    auto* a = static_cast<AnimatorImpl*>(rig->AddComponent<Animator>());
    a->controller = "Door";
    a->SetBool("Open", true);
    engine.step(0.25f);
    EXPECT_EQ(a->currentState(), "Opening");
    EXPECT_EQ(errors, 0);
    // A name that does not exist is reported once, not every frame.
    auto* b = static_cast<AnimatorImpl*>(GameObject::Create("Other")->AddComponent<Animator>());
    b->controller = "NoSuchDoor";
    // The count was 0 up to here, so the single error is this animator's, although three frames
    // went by without a controller.
    for (int i = 0; i < 3; ++i) engine.step(0.25f);
    EXPECT_EQ(errors, 1);
    EXPECT_NE(b->contentError().find("no file NoSuchDoor.controller.json"), std::string::npos);
}

// Three attempts with the same misspelt name give one warning. The value is not kept under that
// name either: it reads false after being set to true.
TEST(AnimatorContent, UnknownFlagsWarnOnceAndReadFalse) {
    Rig r(kDoor);
    int warnings = 0;
    r.engine.log().addObserver([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning && line.find("no parameter \"Opne\"") != line.npos)
            ++warnings;
    });
    r.engine.log().setFile(nullptr);
    for (int i = 0; i < 3; ++i) r.animator->SetBool("Opne", true);
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(r.animator->GetBool("Opne"));
}
