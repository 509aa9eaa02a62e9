// Delayed calls, routines, destroys, activation and scene loads at the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/registry.h"

using namespace pf;

namespace {

std::vector<std::string> g_log;

class Probe : public Behaviour {
  public:
    std::string id = "p";
    int pings = 0;
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    // Notes the frame number as well as the count, so a test can check both how often and in which
    // frame it ran.
    void Ping() {
        ++pings;
        g_log.push_back(id + ".Ping@" + std::to_string(Time::frameCount()));
    }
    Routine WaitThenPing(float seconds) {
        co_await WaitSeconds(seconds);
        Ping();
    }
    Routine FramesThenPing(int frames) {
        co_await WaitFrames(frames);
        Ping();
    }
    // The predicate reads the caller's bool through the pointer whenever it is checked, so that
    // bool must outlive the routine.
    Routine UntilThenPing(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Ping();
    }
    static RoutineHandle shared;  // kept across scene loads, like a class-wide fade handle
    static float carried;
};
RoutineHandle Probe::shared;
float Probe::carried = 0;

PF_REGISTER(Probe, [](ClassBuilder<Probe>& c) {
    c.field(PF_MEMBER(Probe::id));
    c.step(PF_MEMBER(Probe::Ping));
});

class Loader : public Behaviour {
  public:
    void Update() override {
        // Asks for the load in frame 2 only, which leaves frame 1 for the test to run and then
        // clear the log.
        if (Time::frameCount() != 2) return;
        SceneManager::LoadScene("Next");
        // Still runs after the call; the next scene sees it.
        Probe::carried = 7;
        g_log.push_back("after-load-call in " + SceneManager::activeSceneName());
    }
};
PF_REGISTER(Loader, [](ClassBuilder<Loader>&) {});

// Ready-made engine with one empty scene. The engine owns the scene and this pointer only borrows
// it, so add must not be used once a scene load has replaced that scene.
struct World {
    Engine engine;
    Scene* scene = nullptr;
    World() {
        g_log.clear();
        auto s = std::make_unique<Scene>("Test");
        // Taken before the move, which leaves s empty.
        scene = s.get();
        engine.setScene(std::move(s));
    }
    // Objects are added to a scene that the engine already holds. Pass out to get the object as
    // well, and parent to place it below another one.
    template <class T>
    T* add(const char* name, GameObject** out = nullptr, Transform* parent = nullptr) {
        GameObject* o = scene->createObject(name, parent);
        if (out) *out = o;
        return o->AddComponent<T>();
    }
    // With the default of 0.1 s a frame, the waits in the tests translate directly into frame
    // counts.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

}  // namespace

TEST(DelayedCalls, RunOnceWhenDueAndStandStillAtTimeScaleZero) {
    World w;
    auto* p = w.add<Probe>("A");
    // 0.25 s falls between two frame ends, 0.2 s and 0.3 s, so the expected frame does not hang on
    // float rounding.
    p->Invoke("Ping", 0.25f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    w.frames(2);  // 0.2 s
    EXPECT_EQ(p->pings, 0);
    // Game time stops at 0.2 s. At normal speed the ten frames below would add a full second and
    // the call would have run.
    Time::setTimeScale(0);
    w.frames(10);  // paused: no game time passes
    EXPECT_EQ(p->pings, 0);
    Time::setTimeScale(1);
    w.frames(1);  // 0.3 s
    EXPECT_EQ(p->pings, 1);
    EXPECT_FALSE(p->IsInvoking("Ping"));
    // Half a second more, to show that the call was used up and does not repeat.
    w.frames(5);
    EXPECT_EQ(p->pings, 1);
}

TEST(DelayedCalls, CancelByNameAndAll) {
    World w;
    auto* p = w.add<Probe>("A");
    p->Invoke("Ping", 0.1f);
    p->Invoke("Ping", 0.2f);
    // Two calls of the same name are pending, due at 0.1 s and 0.2 s; one cancel by name must
    // remove both.
    p->CancelInvoke("Ping");
    w.frames(3);
    EXPECT_EQ(p->pings, 0);
    p->Invoke("Ping", 0.1f);
    p->CancelInvoke();
    w.frames(3);
    EXPECT_EQ(p->pings, 0);
}

TEST(DelayedCalls, UnknownStepIsALoggedErrorNamingClassAndStep) {
    World w;
    std::vector<std::string> errors;
    w.engine.log().setFile(nullptr);
    w.engine.log().addObserver([&](LogLevel l, std::string_view line) {
        // The line arrives as a view, so it is copied into a string to be kept after the observer
        // returns.
        if (l == LogLevel::Error) errors.emplace_back(line);
    });
    auto* p = w.add<Probe>("A");
    p->Invoke("NoSuchStep", 0.1f);
    w.frames(3);
    // Exactly one error although three frames ran. It is an assert because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Invoke: class Probe has no step \"NoSuchStep\"");
}

TEST(DelayedCalls, CallsOfADestroyedObjectNeverRun) {
    World w;
    auto* p = w.add<Probe>("A");
    p->Invoke("Ping", 0.2f);
    // The object goes at the end of the first frame, at 0.1 s, before its call is due at 0.2 s.
    Destroy(&p->gameObject());
    w.frames(5);
    EXPECT_EQ(p->pings, 0);
}

TEST(Routines, WaitKindsResumeAtTheRightFrame) {
    World w;
    bool flag = false;
    auto* seconds = w.add<Probe>("S");
    auto* frames = w.add<Probe>("F");
    auto* until = w.add<Probe>("U");
    seconds->id = "s", frames->id = "f", until->id = "u";
    // Puts the start of the routines between frames 1 and 2, so every wait below is counted from
    // there.
    w.frames(1);  // frame 1
    seconds->StartCoroutine(seconds->WaitThenPing(0.3f));
    frames->StartCoroutine(frames->FramesThenPing(2));
    until->StartCoroutine(until->UntilThenPing(&flag));
    w.frames(2);  // frames 2, 3
    flag = true;
    w.frames(3);  // frames 4..6
    // Two frames from frame 1 gives frame 3. 0.3 s takes frames 2, 3 and 4. The flag is set after
    // frame 3, so frame 4 is the first to see it. In frame 4, s comes before u, as it was created
    // and started first.
    std::vector<std::string> want = {"f.Ping@3", "s.Ping@4", "u.Ping@4"};
    std::vector<std::string> pings;
    for (auto& l : g_log)
        if (l.find(".Ping@") != std::string::npos) pings.push_back(l);
    EXPECT_EQ(pings, want);
}

TEST(Routines, SecondsStandStillAtTimeScaleZeroButFramesDoNot) {
    World w;
    auto* s = w.add<Probe>("S");
    auto* f = w.add<Probe>("F");
    Time::setTimeScale(0);
    s->StartCoroutine(s->WaitThenPing(0.1f));
    f->StartCoroutine(f->FramesThenPing(1));
    // Twenty frames would be 2 s at normal speed, far past the 0.1 s wait, yet only the frame
    // count moves on.
    w.frames(20);
    EXPECT_EQ(s->pings, 0);
    EXPECT_EQ(f->pings, 1);
    Time::setTimeScale(1);
    w.frames(1);
    EXPECT_EQ(s->pings, 1);
}

TEST(Routines, StopAndDeactivationEndThem) {
    World w;
    GameObject* obj = nullptr;
    auto* p = w.add<Probe>("A", &obj);
    RoutineHandle h = p->StartCoroutine(p->WaitThenPing(0.2f));
    EXPECT_TRUE(h.running());
    h.stop();
    EXPECT_FALSE(h.running());
    h.stop();  // twice is harmless
    RoutineHandle h2 = p->StartCoroutine(p->WaitThenPing(0.2f));
    // Deactivation ends the routine for good rather than pausing it: after the object is switched
    // back on, 0.5 s pass and the 0.2 s wait still brings no ping.
    obj->SetActive(false);
    EXPECT_FALSE(h2.running());
    obj->SetActive(true);
    w.frames(5);
    EXPECT_EQ(p->pings, 0);
}

TEST(Routines, HandleInAStaticSurvivesTheSceneThatOwnedIt) {
    World w;
    // Gives the names that may be loaded and a function that builds the scene for a name; here
    // every scene is simply empty.
    w.engine.setSceneFactory({"Test", "Next"}, [](const std::string& name, std::string&) {
        return std::make_unique<Scene>(name);
    });
    auto* p = w.add<Probe>("A");
    // A 10 s wait can't finish in the single 0.1 s frame below, so only the scene change can end
    // this routine.
    Probe::shared = p->StartCoroutine(p->WaitThenPing(10));
    EXPECT_TRUE(Probe::shared.running());
    SceneManager::LoadScene("Next");
    w.frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
    EXPECT_FALSE(Probe::shared.running());
    Probe::shared.stop();  // must not touch the freed routine or its owner
    // The static outlives this test, so it is put back to an empty handle for whatever runs next.
    Probe::shared = RoutineHandle();
}

TEST(Destroy, TakesEffectAtTheEndOfTheFrameForTheObjectAndItsChildren) {
    World w;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    auto* a = w.add<Probe>("Parent", &parent);
    a->id = "parent";
    auto* b = w.add<Probe>("Child", &child, &parent->transform());
    b->id = "child";
    Weak<GameObject> weakChild = child;
    parent->tag = "Enemy";
    w.frames(1);
    // Drops what was logged up to here, so the list below holds only the calls caused by Destroy.
    g_log.clear();
    Destroy(parent);
    // Destroy has only been asked for: until the frame ends the object counts as alive and can
    // still be found by its tag.
    EXPECT_TRUE(parent->alive());
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), parent);
    w.frames(1);
    EXPECT_FALSE(parent->alive());
    EXPECT_FALSE(weakChild.alive());
    EXPECT_EQ(weakChild.get(), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    // The child goes completely, with OnDisable and then OnDestroy, before its parent starts.
    std::vector<std::string> want = {"child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                     "parent.OnDestroy"};
    EXPECT_EQ(g_log, want);
}

TEST(Activation, CallbacksFollowTheHierarchy) {
    World w;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    w.add<Probe>("Root", &root)->id = "root";
    w.add<Probe>("Child", &child, &root->transform())->id = "child";
    g_log.clear();
    struct Case {
        GameObject* target;
        bool on;
        std::vector<std::string> calls;
        bool childActive;
    };
    // The cases build on each other, so their order matters. The child is already off when root
    // goes off, so only root is told. Its own switch is turned on in the third case but takes
    // effect in the fourth, when root wakes first and then the child.
    std::vector<Case> cases = {
        {child, false, {"child.OnDisable"}, false},
        {root, false, {"root.OnDisable"}, false},
        {child, true, {}, false},  // parent still off: nothing wakes
        {root, true, {"root.OnEnable", "child.OnEnable"}, true},
        {root, true, {}, true},  // no change, no calls
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        g_log.clear();
        cases[i].target->SetActive(cases[i].on);
        EXPECT_EQ(g_log, cases[i].calls) << "case " << i;
        EXPECT_EQ(child->activeInHierarchy(), cases[i].childActive) << "case " << i;
    }
}

TEST(SceneLoad, TakesEffectAtTheEndOfTheFrameAndStatementsAfterItRun) {
    World w;
    w.engine.setSceneFactory({"Test", "Next"}, [](const std::string& name, std::string&) {
        return std::make_unique<Scene>(name);
    });
    auto* p = w.add<Probe>("A");
    p->id = "old";
    Weak<Probe> old = p;  // the object itself is freed with its scene
    w.add<Loader>("L");
    // Static and so possibly left over from another test; from 0, a 7 at the end can only come
    // from Loader.
    Probe::carried = 0;
    w.frames(1);
    g_log.clear();
    w.frames(1);  // frame 2 asks for the load
    // The first entry names Test, so LoadScene leaves the active scene alone until the frame ends.
    // Only then are the old scene's scripts disabled and destroyed; Loader has no such callbacks
    // and logs nothing.
    std::vector<std::string> want = {"after-load-call in Test", "old.OnDisable", "old.OnDestroy"};
    EXPECT_EQ(g_log, want);
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
    EXPECT_EQ(Probe::carried, 7);
    EXPECT_FALSE(old.alive());
}

TEST(SceneLoad, UnknownNameIsOneClearErrorListingKnownScenes) {
    World w;
    std::vector<std::string> errors;
    w.engine.log().setFile(nullptr);
    w.engine.log().addObserver([&](LogLevel l, std::string_view line) {
        if (l == LogLevel::Error) errors.emplace_back(line);
    });
    w.engine.setSceneFactory({"MainMenu", "SampleScene"}, [](const std::string& n, std::string&) {
        return std::make_unique<Scene>(n);
    });
    SceneManager::LoadScene("Nowhere");
    w.frames(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "unknown scene \"Nowhere\"; known scenes: \"MainMenu\", \"SampleScene\"");
    // A failed load asks the engine to quit and keeps the logged text as the fatal error, while
    // the scene that was running stays active.
    EXPECT_TRUE(w.engine.quitRequested());
    EXPECT_EQ(w.engine.fatalError(), errors[0]);
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
}

TEST(Weak, StaticReferenceToADestroyedObjectIsSafe) {
    World w;
    auto* p = w.add<Probe>("A");
    Weak<Probe> instance = p;
    EXPECT_EQ(instance.get(), p);
    // Destroys the script alone, not its object, so the weak reference has to follow the
    // component's own life.
    Destroy(p);
    w.frames(1);
    EXPECT_FALSE(instance.alive());
    EXPECT_EQ(instance.get(), nullptr);
}
