#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "platform/registry.h"

using namespace pf;

namespace {

std::vector<std::string> g_trace;

class Tracer : public Behaviour {
  public:
    std::string tag;
    void Awake() override { g_trace.push_back(tag + ".Awake"); }
    void OnEnable() override { g_trace.push_back(tag + ".OnEnable"); }
    void Start() override { g_trace.push_back(tag + ".Start"); }
    void Update() override {
        g_trace.push_back(tag + ".Update");
        // Limited to frame 1 so that frame 2 shows only the resumed routine. Ping is queued before
        // the routine starts, yet the trace has routine-start first, because StartCoroutine runs
        // the body at once while a zero delay still waits for the delayed-call step.
        if (Time::frameCount() == 1) {
            Invoke("Ping", 0);
            StartCoroutine(Steps());
        }
    }
    void LateUpdate() override { g_trace.push_back(tag + ".LateUpdate"); }
    void OnGUI() override { g_trace.push_back(tag + ".OnGUI"); }
    void OnDisable() override { g_trace.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(tag + ".OnDestroy"); }
    void Ping() { g_trace.push_back(tag + ".Ping"); }
    Routine Steps() {
        g_trace.push_back(tag + ".routine-start");
        co_await NextFrame();
        g_trace.push_back(tag + ".routine-resumed");
    }
};

PF_REGISTER(Tracer, [](ClassBuilder<Tracer>& c) { c.step(PF_MEMBER(Tracer::Ping)); });

}  // namespace

TEST(FrameOrder, StepsRunInEngineOrder) {
    g_trace.clear();
    Engine engine;
    auto scene = std::make_unique<Scene>("Test");
    GameObject* o = scene->createObject("A");
    auto* t = dynamic_cast<Tracer*>(scene->addComponent(*o, *Registry::find("Tracer")));
    ASSERT_NE(t, nullptr);
    // Set after the component is attached and still in time for "a.Awake", so Awake must not run
    // inside addComponent while the scene is not yet with the engine.
    t->tag = "a";
    engine.setScene(std::move(scene));
    engine.step(1.f / 60);
    engine.step(1.f / 60);
    std::vector<std::string> want = {
        "a.Awake",
        "a.OnEnable",
        // frame 1: a routine runs at once up to its first wait; a call due now runs after Update
        "a.Start",
        "a.Update",
        "a.routine-start",
        "a.Ping",
        "a.LateUpdate",
        "a.OnGUI",
        // frame 2: the routine resumes after the delayed calls
        "a.Update",
        "a.routine-resumed",
        "a.LateUpdate",
        "a.OnGUI",
    };
    // Compared while the engine is still alive, so no OnDisable or OnDestroy belongs in the
    // expected list.
    EXPECT_EQ(g_trace, want);
}
