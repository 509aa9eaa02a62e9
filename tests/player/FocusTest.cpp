// The controller's focus probe (focus, blur, interact) and the dialogue object's outline,
// panel fades and shared fade handles.
#include "game/player/AppConstants.h"
#include "game/player/DialogInteractable.h"
#include "platform/components.h"
#include "platform/ui.h"
#include "tests/player/World.h"

using namespace pf;

namespace {

std::vector<std::string> g_trace;

// Writes down what the probe tells it.
class ProbeTarget : public Interactable {
  public:
    void OnFocus() override { g_trace.push_back(gameObject().name + ".focus"); }
    void OnBlur() override { g_trace.push_back(gameObject().name + ".blur"); }
    void OnInteract() override { g_trace.push_back(gameObject().name + ".interact"); }
};

PF_REGISTER(ProbeTarget,
            [](ClassBuilder<ProbeTarget>& c) { Interactable::describeInteractable(c); });

using Trace = std::vector<std::string>;

// A player at the origin looking along +Z from 0.8 up, and things to look at.
struct ProbeWorld : World {
    Rig rig;
    ProbeWorld() {
        g_trace.clear();
        rig = Rig::build(*this);
    }
    GameObject* box(const char* name, Vec3 pos, int layer, bool target) {
        GameObject* o = object(name, pos);
        o->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        o->layer = layer;
        add<Component>(o, "BoxCollider");
        if (target) add<ProbeTarget>(o, "ProbeTarget");
        return o;
    }
    // Turn the player to face a point at eye height.
    void face(Vec3 p) {
        Vec3 d = p - Vec3(0, 0.8f, 0);
        rig.player->transform().setEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
    }
};

constexpr int kFocus = AppConstants::InteractableLayerCode;

}  // namespace

TEST(FocusProbe, SweepBetweenTwoObjectsAndOffIntoNothing) {
    ProbeWorld w;
    w.box("A", {-0.6f, 0.8f, 1.5f}, kFocus, true);
    w.box("B", {0.6f, 0.8f, 1.5f}, kFocus, true);
    w.box("Wall", {0, 0.8f, -1.5f}, 0, false);
    w.start();
    struct Step {
        Vec3 look;
        Trace wantThisFrame;
    };
    const Step steps[] = {
        {{-0.6f, 0.8f, 1.5f}, {"A.focus"}},
        {{-0.6f, 0.8f, 1.5f}, {}},                    // same object: nothing
        {{0.6f, 0.8f, 1.5f}, {"A.blur", "B.focus"}},  // one frame, in this order
        {{0, 0.8f, -1.5f}, {"B.blur"}},               // onto a plain wall
        {{0.6f, 0.8f, 1.5f}, {"B.focus"}},            // and back
        {{5, 0.8f, 0}, {"B.blur"}},                   // off into nothing
        {{5, 0.8f, 0}, {}},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        g_trace.clear();
        w.face(s.look);
        w.frame();
        EXPECT_EQ(g_trace, s.wantThisFrame);
    }
    EXPECT_EQ(w.rig.fpc->lastHitObject, nullptr);
    EXPECT_EQ(w.rig.fpc->currentInteractable, nullptr);
}

TEST(FocusProbe, OnlyInteractablesOnTheFocusLayerGetFocus) {
    ProbeWorld w;
    GameObject* bare = w.box("Bare", {0, 0.8f, 1.5f}, kFocus, false);  // layer 9, no script
    GameObject* plain = w.box("Plain", {0, 0.8f, 1.5f}, 0, true);      // script, wrong layer
    plain->SetActive(false);
    w.start();
    w.frame();
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(w.rig.fpc->lastHitObject, bare);
    bare->SetActive(false);
    plain->SetActive(true);
    w.frame();
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(w.rig.fpc->lastHitObject, plain);
    // Await puts it on the focus layer; the next change of hit object focuses it.
    plain->GetComponent<Interactable>()->Await();
    EXPECT_EQ(plain->layer, kFocus);
    w.frame();
    EXPECT_TRUE(g_trace.empty()) << "same object as last frame";
    w.face({0, 0.8f, -5});
    w.frame();
    w.face({0, 0.8f, 1.5f});
    w.frame();
    EXPECT_EQ(g_trace, (Trace{"Plain.focus"}));
}

TEST(FocusProbe, ReachIsTheInteractionDistance) {
    ProbeWorld w;
    w.box("Far", {0, 0.8f, 2.6f}, kFocus, true);  // near face at 2.35
    w.start();
    w.frame();
    EXPECT_TRUE(g_trace.empty());
    w.rig.fpc->interactionDistance = 3;
    w.frame();
    EXPECT_EQ(g_trace, (Trace{"Far.focus"}));
}

TEST(FocusProbe, InteractKeyNeedsSomethingOnTheUseLayersWithinReach) {
    struct Case {
        const char* name;
        LayerMask use;
        bool behindOnUseLayer;  // a layer-3 object just behind the focused one
        bool interacts;
    };
    const Case cases[] = {
        {"no use layers", {}, false, false},
        {"focus layer is a use layer", LayerMask::of(kFocus), false, true},
        {"only something else on the ray is", LayerMask::of(3), true, true},
        {"use layer with nothing on the ray", LayerMask::of(3), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeWorld w;
        w.rig.fpc->interactionLayer = c.use;
        w.box("A", {0, 0.8f, 1.2f}, kFocus, true);
        if (c.behindOnUseLayer) w.box("Back", {0, 0.8f, 1.8f}, 3, false);
        w.frame();
        w.input->keyDown(Key::E);
        w.frame();
        w.input->keyUp(Key::E);
        w.frame(2);  // held or released: only the press counts
        Trace want{"A.focus"};
        if (c.interacts) want.push_back("A.interact");
        EXPECT_EQ(g_trace, want);
    }
}

TEST(FocusProbe, InteractKeyWithoutFocusDoesNothing) {
    ProbeWorld w;
    w.rig.fpc->interactionLayer = LayerMask::all();
    w.box("A", {0, 0.8f, 1.2f}, 0, true);
    w.frame();
    w.input->keyDown(Key::E);
    w.frame();
    EXPECT_TRUE(g_trace.empty());
}

TEST(FocusProbe, LogsEveryFrameWhileOn) {
    ProbeWorld w;
    w.frame(3);
    EXPECT_EQ(w.count("can interact"), 3);
    w.rig.fpc->canInteract = false;
    w.frame(3);
    EXPECT_EQ(w.count("can interact"), 3);
}

TEST(FocusProbe, DestroyedFocusIsDroppedWithoutABlur) {
    ProbeWorld w;
    GameObject* a = w.box("A", {0, 0.8f, 1.2f}, kFocus, true);
    w.box("Wall", {0, 0.8f, 3}, 0, false);
    w.rig.fpc->interactionDistance = 5;
    w.frame();
    Destroy(a);
    w.frame(2);
    EXPECT_EQ(g_trace, (Trace{"A.focus"}));
    EXPECT_EQ(w.rig.fpc->currentInteractable, nullptr);
    ASSERT_NE(w.rig.fpc->lastHitObject, nullptr);
    EXPECT_EQ(w.rig.fpc->lastHitObject->name, "Wall");
}

namespace {
// A dialogue object in front of the player with its outline and info panel.
struct DialogWorld : ProbeWorld {
    GameObject* addDialog(const char* name, Vec3 pos, float fade = 0.2f) {
        GameObject* o = box(name, pos, kFocus, false);
        add<Outline>(o, "Outline");
        auto* d = add<DialogInteractable>(o, "DialogInteractable");
        GameObject* panel = object((std::string(name) + "Panel").c_str());
        d->canvasGroupPanel = add<CanvasGroup>(panel, "CanvasGroup");
        d->canvasGroupFadeDuration = fade;
        return o;
    }
    static DialogInteractable* dialog(GameObject* o) {
        return o->GetComponent<DialogInteractable>();
    }
    static float alpha(GameObject* o) { return dialog(o)->canvasGroupPanel->alpha; }
    static bool outlined(GameObject* o) { return o->GetComponent<Outline>()->enabled; }
};
}  // namespace

TEST(DialogInteractable, StartsDarkThenLightsAndFadesWithFocus) {
    DialogWorld w;
    GameObject* a = w.addDialog("A", {0, 0.8f, 1.5f});
    w.face({0, 0.8f, -5});
    a->GetComponent<Outline>()->enabled = true;
    w.start();
    DialogWorld::dialog(a)->canvasGroupPanel->alpha = 0.7f;
    w.frame();
    EXPECT_FALSE(DialogWorld::outlined(a));
    EXPECT_EQ(DialogWorld::alpha(a), 0);

    w.face({0, 0.8f, 1.5f});
    w.frame();  // focus; the fade's first step runs at once
    EXPECT_TRUE(DialogWorld::outlined(a));
    EXPECT_FALSE(DialogWorld::dialog(a)->canvasGroupFaded);
    // Each step moves from where the panel is by timer/duration of the rest of the way.
    float want = 0, timer = 0;
    timer += kDt;
    want += (1 - want) * std::min(1.f, timer / 0.2f);
    EXPECT_NEAR(DialogWorld::alpha(a), want, 1e-5f);
    float last = want;
    int frames = 0;
    while (DialogWorld::alpha(a) < 1 && frames++ < 30) {
        w.frame();
        EXPECT_GT(DialogWorld::alpha(a), last);
        last = DialogWorld::alpha(a);
    }
    EXPECT_EQ(DialogWorld::alpha(a), 1) << "lands exactly";
    EXPECT_LE(frames, 12);

    w.face({0, 0.8f, -5});
    w.frame(20);
    EXPECT_FALSE(DialogWorld::outlined(a));
    EXPECT_TRUE(DialogWorld::dialog(a)->canvasGroupFaded);
    EXPECT_EQ(DialogWorld::alpha(a), 0);
}

TEST(DialogInteractable, OptionsAndAZeroFade) {
    struct Case {
        const char* name;
        bool outline, panel;
        float fade;
        bool wantOutline;
        float wantAlpha;
    };
    const Case cases[] = {
        {"no outline", false, true, 0.2f, false, 1},
        {"no panel", true, false, 0.2f, true, 0},
        {"zero fade leaves the panel", true, true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWorld w;
        GameObject* a = w.addDialog("A", {0, 0.8f, 1.5f}, c.fade);
        DialogWorld::dialog(a)->showOutline = c.outline;
        DialogWorld::dialog(a)->showCanvasGroupPanel = c.panel;
        w.frame(30);
        EXPECT_EQ(DialogWorld::outlined(a), c.wantOutline);
        EXPECT_EQ(DialogWorld::alpha(a), c.wantAlpha);
    }
}

TEST(DialogInteractable, WithoutOutlineOrPanelFocusIsHarmless) {
    ProbeWorld w;
    GameObject* a = w.box("A", {0, 0.8f, 1.5f}, kFocus, false);
    w.add<DialogInteractable>(a, "DialogInteractable");
    w.frame(3);
    w.face({0, 0.8f, -5});
    w.frame(3);
    EXPECT_EQ(w.rig.fpc->currentInteractable, nullptr);
}

TEST(DialogInteractable, UsingItLogsItsName) {
    DialogWorld w;
    w.rig.fpc->interactionLayer = LayerMask::of(kFocus);
    w.addDialog("Crate", {0, 0.8f, 1.5f});
    w.frame();
    w.input->keyDown(Key::E);
    w.frame();
    EXPECT_EQ(w.count("Interact with:Crate"), 1);
}

TEST(DialogInteractable, SharedHandlesLetTheNextFocusCutAFadeOutShort) {
    DialogWorld w;
    GameObject* a = w.addDialog("A", {-0.6f, 0.8f, 1.5f});
    GameObject* b = w.addDialog("B", {0.6f, 0.8f, 1.5f});
    w.face({-0.6f, 0.8f, 1.5f});
    w.frame(20);
    ASSERT_EQ(DialogWorld::alpha(a), 1);
    // One frame from A to B: A's fade-out starts and B's focus stops it through the handle
    // they share, so A's panel keeps the alpha of that first step.
    w.face({0.6f, 0.8f, 1.5f});
    w.frame();
    float stuck = DialogWorld::alpha(a);
    EXPECT_LT(stuck, 1);
    EXPECT_GT(stuck, 0);
    w.frame(20);
    EXPECT_EQ(DialogWorld::alpha(a), stuck);
    EXPECT_EQ(DialogWorld::alpha(b), 1);
    EXPECT_FALSE(DialogInteractable::cr2.running());
}

TEST(DialogInteractable, HandlesAreSafeAcrossASceneLoad) {
    RoutineHandle kept;
    {
        DialogWorld w;
        w.addDialog("A", {0, 0.8f, 1.5f}, 5);  // a long fade, still running at the load
        w.frame(2);
        EXPECT_TRUE(DialogInteractable::cr1.running());
        kept = DialogInteractable::cr1;
        w.building = std::make_unique<Scene>("Next");
        w.scene = w.building.get();
        w.rig = Rig::build(w);
        GameObject* b = w.addDialog("B", {0, 0.8f, 1.5f}, 0.2f);
        w.start();
        EXPECT_FALSE(DialogInteractable::cr1.running());
        w.frame(20);  // B's focus stops the old handle: nothing to stop, nothing breaks
        EXPECT_EQ(DialogWorld::alpha(b), 1);
        w.face({0, 0.8f, -5});
        w.frame(20);
        EXPECT_EQ(DialogWorld::alpha(b), 0);
    }
    // The engine is gone; a handle kept from the first scene is still safe to test and stop.
    EXPECT_FALSE(kept.running());
    kept.stop();
}
