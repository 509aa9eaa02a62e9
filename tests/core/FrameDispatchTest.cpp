// A frame calls only the steps a class has, in scene order, and only while the script is
// enabled and active: checked across the class shapes game scripts use.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "platform/registry.h"

using namespace pf;

namespace {

// Global to the file, so each test clears it first; what an earlier test logged would otherwise
// show up in its comparison.
std::vector<std::string> g_calls;

// Steps declared in an intermediate base only.
class DispatchBase : public Behaviour {
  public:
    std::string id;
    void Update() override { g_calls.push_back(id + ".Update"); }
};
// Overrides only OnGUI; Update comes down from DispatchBase. Dispatch must therefore count
// inherited overrides as steps of this class, not just those it declares itself.
class DispatchDerived : public DispatchBase {
  public:
    void OnGUI() override { g_calls.push_back(id + ".OnGUI"); }
};

// Behaviour is not the first base: its steps sit in a secondary vtable.
struct DispatchInterface {
    virtual ~DispatchInterface() = default;
    virtual void Interact() = 0;
};
class DispatchMixed : public DispatchInterface, public Behaviour {
  public:
    std::string id;
    void Interact() override {}
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};

// No steps at all; still starts.
class DispatchQuiet : public Behaviour {
  public:
    std::string id;
    void Start() override { g_calls.push_back(id + ".Start"); }
};

PF_REGISTER(DispatchBase, [](ClassBuilder<DispatchBase>&) {});
PF_REGISTER(DispatchDerived, [](ClassBuilder<DispatchDerived>&) {});
PF_REGISTER(DispatchMixed, [](ClassBuilder<DispatchMixed>&) {});
PF_REGISTER(DispatchQuiet, [](ClassBuilder<DispatchQuiet>&) {});

// Attaches by registered name, the way the registry sees a class, then casts to the concrete type
// to set its id. The cast result is used at once, so cls must name the registered class T. For
// DispatchMixed the dynamic_cast also shifts the pointer, because Behaviour is its second base.
template <class T>
T* add(Scene& s, const char* object, const char* cls, const char* id) {
    GameObject* o = s.createObject(object);
    auto* t = dynamic_cast<T*>(s.addComponent(*o, *Registry::find(cls)));
    t->id = id;
    return t;
}

}  // namespace

TEST(FrameDispatch, OnlyTheStepsAClassHasInSceneOrder) {
    g_calls.clear();
    Engine engine;
    auto scene = std::make_unique<Scene>("Dispatch");
    add<DispatchMixed>(*scene, "M", "DispatchMixed", "m");
    add<DispatchDerived>(*scene, "D", "DispatchDerived", "d");
    add<DispatchQuiet>(*scene, "Q", "DispatchQuiet", "q");
    add<DispatchBase>(*scene, "B", "DispatchBase", "b");
    engine.setScene(std::move(scene));
    engine.step(1.f / 60);
    // Steps are grouped by kind, not by object: m was created first, yet its LateUpdate follows
    // both Update calls. Within Update, d comes before b because it was added earlier. OnGUI comes
    // last.
    std::vector<std::string> want = {"q.Start", "d.Update", "b.Update", "m.LateUpdate", "d.OnGUI"};
    EXPECT_EQ(g_calls, want);
}

TEST(FrameDispatch, StepsFollowEnabledActiveAndDestroyed) {
    g_calls.clear();
    Engine engine;
    auto scene = std::make_unique<Scene>("Dispatch");
    auto* a = add<DispatchBase>(*scene, "A", "DispatchBase", "a");
    auto* m = add<DispatchMixed>(*scene, "M", "DispatchMixed", "m");
    GameObject* parent = scene->createObject("Parent");
    // Placed under Parent so that switching the parent off must silence c without touching c
    // itself.
    GameObject* child = scene->createObject("Child", &parent->transform());
    auto* c =
        dynamic_cast<DispatchBase*>(scene->addComponent(*child, *Registry::find("DispatchBase")));
    c->id = "c";
    engine.setScene(std::move(scene));

    // One row per engine frame: before changes the scene just ahead of the step, and calls is the
    // whole log expected from that step.
    struct Frame {
        std::function<void()> before;
        std::vector<std::string> calls;
    };
    // Each row starts from the state the previous one left, so rows can't be reordered. Rows 5 and
    // 7 ask for a Destroy, and the doomed script still gets its steps in that frame; rows 6 and 8
    // show it gone.
    std::vector<Frame> frames = {
        {[] {}, {"a.Update", "c.Update", "m.LateUpdate"}},
        {[&] { a->setEnabled(false); }, {"c.Update", "m.LateUpdate"}},
        {[&] { parent->SetActive(false); }, {"m.LateUpdate"}},
        {[&] { m->gameObject().SetActive(false); }, {}},
        {[&] {
             // Undoes the three switch-offs of rows 1 to 3 together. The full list returns in its
             // first order, so switching back on must not move a script to the end.
             a->setEnabled(true);
             parent->SetActive(true);
             m->gameObject().SetActive(true);
         },
         {"a.Update", "c.Update", "m.LateUpdate"}},
        {[&] { Destroy(&a->gameObject()); }, {"a.Update", "c.Update", "m.LateUpdate"}},
        {[] {}, {"c.Update", "m.LateUpdate"}},
        {[&] { Destroy(m); }, {"c.Update", "m.LateUpdate"}},
        {[] {}, {"c.Update"}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        g_calls.clear();
        frames[i].before();
        engine.step(1.f / 60);
        EXPECT_EQ(g_calls, frames[i].calls) << "frame " << i;
    }
}

// Decided where each class registers, from its type alone.
TEST(FrameDispatch, TheClassTableKnowsWhichFrameStepsEachClassHas) {
    struct Case {
        const char* cls;
        bool update, lateUpdate, gui;
    };
    const Case cases[] = {
        {"DispatchBase", true, false, false},
        {"DispatchDerived", true, false, true},
        {"DispatchMixed", false, true, false},
        {"DispatchQuiet", false, false, false},
    };
    for (const Case& c : cases) {
        // The flags are read from the registry without any scene or instance, so they must already
        // be known from registration.
        const ClassInfo* info = Registry::find(c.cls);
        // An assert rather than an expect, because info is dereferenced in the lines that follow.
        ASSERT_NE(info, nullptr) << c.cls;
        EXPECT_EQ(info->frameSteps.update, c.update) << c.cls;
        EXPECT_EQ(info->frameSteps.lateUpdate, c.lateUpdate) << c.cls;
        EXPECT_EQ(info->frameSteps.gui, c.gui) << c.cls;
    }
}
