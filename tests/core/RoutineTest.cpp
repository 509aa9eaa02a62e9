// Routines that stop themselves, routines of inactive objects, and the earliest frame a routine
// started inside a frame may resume in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/registry.h"

using namespace pf;

namespace {

std::vector<std::string> g_trace;

// Says when a routine's frame is freed: a local of the routine is destroyed with it.
struct FrameMarker {
    ~FrameMarker() { g_trace.push_back("freed"); }
};

class Runner : public Behaviour {
  public:
    RoutineHandle own;
    std::function<void(Runner&)> stopper;  // how the routine ends itself
    int kickWait = 0;                      // the wait of the routine Kick starts (see Waits)

    Routine StopsAfterFirstWait() {
        FrameMarker marker;
        g_trace.push_back("first");
        co_await NextFrame();
        g_trace.push_back("stop");
        stopper(*this);
        g_trace.push_back("after-stop");
        co_await NextFrame();
        g_trace.push_back("resumed-after-stop");
    }
    Routine StopsAtOnce() {
        FrameMarker marker;
        g_trace.push_back("stop");
        stopper(*this);
        g_trace.push_back("after-stop");
        co_await NextFrame();
        g_trace.push_back("resumed-after-stop");
    }
    Routine Counts(int* steps) {
        for (;;) {
            ++*steps;
            co_await NextFrame();
        }
    }

    // Same-frame resume probes: the routine notes its start and its resume with frame numbers.
    Routine Waits(int kind) {
        g_trace.push_back("start@" + std::to_string(Time::frameCount()));
        switch (kind) {
            case 0:
                co_await WaitSeconds(0);
                break;
            case 1:
                co_await WaitUntil([] { return true; });
                break;
            case 2:
                co_await NextFrame();
                break;
            default:
                co_await WaitRealSeconds(0);
                break;
        }
        g_trace.push_back("resume@" + std::to_string(Time::frameCount()));
    }
    void Kick() { StartCoroutine(Waits(kickWait)); }
    Routine KicksAfterAFrame() {
        co_await NextFrame();
        Kick();
    }
};
PF_REGISTER(Runner, [](ClassBuilder<Runner>& c) { c.step(PF_MEMBER(Runner::Kick)); });

// Starts the probe in frame 2 from a per-frame step or from a delayed call.
class Starter : public Behaviour {
  public:
    Runner* runner = nullptr;
    std::string context;
    void Update() override {
        if (Time::frameCount() != 2) return;
        if (context == "per-frame step") runner->Kick();
        if (context == "delayed call") runner->Invoke("Kick", 0);
    }
};
PF_REGISTER(Starter, [](ClassBuilder<Starter>&) {});

struct World {
    Engine engine;
    Scene* scene = nullptr;
    std::vector<std::string> errors;
    World() {
        g_trace.clear();
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](LogLevel l, std::string_view line) {
            if (l == LogLevel::Error) errors.emplace_back(line);
        });
        auto s = std::make_unique<Scene>("Routines");
        scene = s.get();
        engine.setScene(std::move(s));
    }
    Runner* add(const char* name, Transform* parent = nullptr) {
        return scene->createObject(name, parent)->AddComponent<Runner>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.1f);
    }
};

struct StopCase {
    const char* name;
    std::function<void(Runner&)> stop;
};

std::vector<StopCase> stopCases() {
    return {
        {"deactivates its own object", [](Runner& r) { r.gameObject().SetActive(false); }},
        {"deactivates its parent",
         [](Runner& r) { r.transform().parent()->gameObject().SetActive(false); }},
        {"stops all routines of its script", [](Runner& r) { r.StopAllCoroutines(); }},
        {"stops its own handle", [](Runner& r) { r.StopCoroutine(r.own); }},
    };
}

}  // namespace

// Stopping from inside lets the routine run on to its next wait; only then is its frame freed.
TEST(RoutineStop, FromInsideAfterAWaitFreesTheFrameOnlyOnceItSuspends) {
    for (const StopCase& c : stopCases()) {
        World w;
        GameObject* parent = w.scene->createObject("Parent");
        Runner* r = w.add("Runner", &parent->transform());
        r->stopper = c.stop;
        r->own = r->StartCoroutine(r->StopsAfterFirstWait());
        w.frames(3);
        std::vector<std::string> want = {"first", "stop", "after-stop", "freed"};
        EXPECT_EQ(g_trace, want) << c.name;
        EXPECT_FALSE(r->own.running()) << c.name;
    }
}

TEST(RoutineStop, FromInsideItsFirstRunFreesTheFrameOnlyOnceItSuspends) {
    // Its own handle is not known before StartCoroutine returns, so that case is left out.
    std::vector<StopCase> cases = stopCases();
    cases.pop_back();
    for (const StopCase& c : cases) {
        World w;
        GameObject* parent = w.scene->createObject("Parent");
        Runner* r = w.add("Runner", &parent->transform());
        r->stopper = c.stop;
        RoutineHandle h = r->StartCoroutine(r->StopsAtOnce());
        std::vector<std::string> want = {"stop", "after-stop", "freed"};
        EXPECT_EQ(g_trace, want) << c.name;
        EXPECT_FALSE(h.running()) << c.name;
        w.frames(2);
        EXPECT_EQ(g_trace, want) << c.name;
    }
}

TEST(RoutineStop, OneRoutineStoppingAllOthersOfItsScriptEndsThemAll) {
    World w;
    Runner* r = w.add("Runner");
    int steps = 0;
    RoutineHandle counter = r->StartCoroutine(r->Counts(&steps));
    r->stopper = [](Runner& self) { self.StopAllCoroutines(); };
    RoutineHandle stopper = r->StartCoroutine(r->StopsAfterFirstWait());
    w.frames(4);
    EXPECT_EQ(steps, 2);  // its first run, then frame 1; the stop comes in frame 1 after it
    EXPECT_FALSE(counter.running());
    EXPECT_FALSE(stopper.running());
}

// Routines end with deactivation, so one started on an inactive object would never be stopped.
TEST(RoutineStart, OnAnInactiveObjectDoesNotRunAndSaysWhy) {
    struct Case {
        const char* name;
        bool parentActive, selfActive;
        const char* error;
    };
    const Case cases[] = {
        {"itself inactive", true, false,
         "StartCoroutine: \"Parent/Runner\" is inactive; the routine does not run"},
        {"parent inactive", false, true,
         "StartCoroutine: \"Parent/Runner\" is inactive; the routine does not run"},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* parent = w.scene->createObject("Parent");
        Runner* r = w.add("Runner", &parent->transform());
        parent->SetActive(c.parentActive);
        r->gameObject().SetActive(c.selfActive);
        int steps = 0;
        RoutineHandle h = r->StartCoroutine(r->Counts(&steps));
        EXPECT_FALSE(h.running()) << c.name;
        w.frames(5);
        parent->SetActive(true);
        r->gameObject().SetActive(true);
        w.frames(2);
        EXPECT_EQ(steps, 0) << c.name;
        EXPECT_EQ(w.errors, std::vector<std::string>{c.error}) << c.name;
    }
}

// A wait that is already over when a routine first suspends still lasts until the routine
// step of the next frame, whatever started the routine.
TEST(RoutineStart, AWaitThatIsAlreadyOverResumesInTheNextFrame) {
    struct Case {
        const char* context;
        int wait;  // as Runner::Waits
        std::vector<std::string> trace;
    };
    const std::vector<Case> cases = {
        {"per-frame step", 0, {"start@2", "resume@3"}},
        {"per-frame step", 1, {"start@2", "resume@3"}},
        {"per-frame step", 2, {"start@2", "resume@3"}},
        {"per-frame step", 3, {"start@2", "resume@3"}},
        {"delayed call", 0, {"start@2", "resume@3"}},
        {"delayed call", 1, {"start@2", "resume@3"}},
        {"delayed call", 2, {"start@2", "resume@3"}},
        {"delayed call", 3, {"start@2", "resume@3"}},
        {"routine", 0, {"start@2", "resume@3"}},
        {"routine", 1, {"start@2", "resume@3"}},
        {"routine", 2, {"start@2", "resume@3"}},
        {"routine", 3, {"start@2", "resume@3"}},
    };
    for (const Case& c : cases) {
        World w;
        Runner* r = w.add("Runner");
        r->kickWait = c.wait;
        auto* starter = w.scene->createObject("Starter")->AddComponent<Starter>();
        starter->runner = r;
        starter->context = c.context;
        w.frames(1);
        if (c.context == std::string("routine")) r->StartCoroutine(r->KicksAfterAFrame());
        w.frames(3);
        EXPECT_EQ(g_trace, c.trace) << c.context << ", wait " << c.wait;
    }
}

namespace {

// Starts a routine as soon as it is switched on, as a script's enable step may.
class Kindled : public Behaviour {
  public:
    static RoutineHandle started;  // outlives the scene, as a class-wide handle does
    static int steps;
    void OnEnable() override { started = StartCoroutine(Counts()); }
    Routine Counts() {
        FrameMarker marker;
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};
RoutineHandle Kindled::started;
int Kindled::steps = 0;
PF_REGISTER(Kindled, [](ClassBuilder<Kindled>&) {});

// A local of a routine that acts when the routine's frame is freed.
struct OnFree {
    std::function<void()> act;
    ~OnFree() { act(); }
};

class Holder : public Behaviour {
  public:
    RoutineHandle own;
    Routine ActsWhenFreed(std::function<void()> act) {
        OnFree local{std::move(act)};
        for (;;) co_await NextFrame();
    }
};
PF_REGISTER(Holder, [](ClassBuilder<Holder>&) {});

}  // namespace

// Freeing a routine's frame runs its locals' destructors, which may start or stop routines
// themselves; no way of ending a routine may trip over that.
TEST(RoutineStop, EveryStopPathSurvivesRoutinesStartedOrStoppedWhileFreeing) {
    enum class Act { Kindle, DeactivateOwnObject, StopOwnScript };
    struct Path {
        const char* name;
        bool teardown;  // the scene goes with it, so what was started there ends too
        std::function<void(std::unique_ptr<World>&, Holder&)> stop;
    };
    const std::vector<Path> paths = {
        {"its handle is stopped", false, [](auto&, Holder& h) { h.StopCoroutine(h.own); }},
        {"its script stops all", false, [](auto&, Holder& h) { h.StopAllCoroutines(); }},
        {"its object is deactivated", false,
         [](auto&, Holder& h) { h.gameObject().SetActive(false); }},
        {"its object is destroyed", false,
         [](auto& w, Holder& h) {
             Destroy(&h.gameObject());
             w->frames(1);
         }},
        {"the next scene loads", true,
         [](auto& w, Holder&) { w->engine.setScene(std::make_unique<Scene>("Next")); }},
        {"the game exits", true, [](auto& w, Holder&) { w.reset(); }},
    };
    const std::vector<std::pair<const char*, Act>> acts = {
        {"switches on an object that starts a routine", Act::Kindle},
        {"deactivates its own object", Act::DeactivateOwnObject},
        {"stops all routines of its script", Act::StopOwnScript},
    };
    for (const Path& p : paths)
        for (const auto& [actName, act] : acts) {
            SCOPED_TRACE(std::string(p.name) + ", the freed routine " + actName);
            auto w = std::make_unique<World>();
            Kindled::started = {};
            Kindled::steps = 0;
            GameObject* lamp = w->scene->createObject("Lamp");
            lamp->SetActive(false);
            lamp->AddComponent<Kindled>();
            Holder* h = w->scene->createObject("Holder")->AddComponent<Holder>();
            std::function<void()> onFree;
            switch (act) {
                case Act::Kindle:
                    onFree = [lamp] { lamp->SetActive(true); };
                    break;
                case Act::DeactivateOwnObject:
                    onFree = [h] { h->gameObject().SetActive(false); };
                    break;
                case Act::StopOwnScript:
                    onFree = [h] { h->StopAllCoroutines(); };
                    break;
            }
            h->own = h->StartCoroutine(h->ActsWhenFreed(onFree));
            const RoutineHandle own = h->own;  // the holder may go with its scene
            w->frames(2);
            p.stop(w, *h);
            EXPECT_FALSE(own.running());
            if (act != Act::Kindle) continue;
            if (p.teardown) {
                EXPECT_FALSE(Kindled::started.running());
                // Ran to its first wait, then freed with the scene.
                EXPECT_EQ(Kindled::steps, 1);
                EXPECT_EQ(g_trace, std::vector<std::string>{"freed"});
            } else {
                EXPECT_TRUE(Kindled::started.running());
                w->frames(2);
                EXPECT_EQ(Kindled::steps, 3);
            }
        }
}

namespace {
class Sleeper : public Behaviour {
  public:
    Routine Sleeps(bool real, float seconds) {
        g_trace.push_back("start@" + std::to_string(Time::frameCount()));
        if (real)
            co_await WaitRealSeconds(seconds);
        else
            co_await WaitSeconds(seconds);
        g_trace.push_back("resume@" + std::to_string(Time::frameCount()));
    }
};
PF_REGISTER(Sleeper, [](ClassBuilder<Sleeper>&) {});
}  // namespace

// A wait of NaN seconds would never be over: it is said, and waits as a wait of 0 does.
TEST(RoutineStart, AWaitOfNaNSecondsIsAnErrorAndWaitsOneFrame) {
    struct Case {
        bool real;
        float seconds;
        std::vector<std::string> errors;
    } cases[] = {
        {false,
         std::nanf(""),
         {"WaitSeconds: not a number of seconds in a routine of \"Sleeper\"; it resumes in the "
          "next frame"}},
        {true,
         -std::nanf(""),
         {"WaitRealSeconds: not a number of seconds in a routine of \"Sleeper\"; it resumes in "
          "the next frame"}},
        {false, 0, {}},
    };
    for (const Case& c : cases) {
        World w;
        auto* s = w.scene->createObject("Sleeper")->AddComponent<Sleeper>();
        w.frames(1);
        RoutineHandle h = s->StartCoroutine(s->Sleeps(c.real, c.seconds));
        w.frames(2);
        EXPECT_EQ(g_trace, (std::vector<std::string>{"start@1", "resume@2"})) << c.seconds;
        EXPECT_FALSE(h.running());
        EXPECT_EQ(w.errors, c.errors);
    }
}
