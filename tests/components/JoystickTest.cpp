#include <gtest/gtest.h>

#include <vector>

#include "engine/components/JoystickImpl.h"
#include "engine/core/ClassTable.h"
#include "platform/components.h"
#include "tests/ui/UiFixture.h"

using namespace pf;

namespace {
// A 200x200 reference-pixel base in the lower left of a 1280x720 screen (scale 2/3): centre
// (173.3, 160), radius 66.7 screen pixels. The knob is a child of the base.
struct Pad {
    uitest::Screen s;
    GameObject* base = nullptr;
    GameObject* knob = nullptr;
    Joystick* stick = nullptr;
    Vec2 centre{0};
    float radius = 0;
    explicit Pad(bool touch = true) {
        s.engine.mobile = touch;  // the stick is a touch control
        GameObject* canvas = s.canvas("Canvas");
        base = s.panel("Joystick", canvas, {200, 200}, {-700, -300});
        knob = s.panel("Knob", base, {80, 80});
        stick = base->AddComponent<Joystick>();
        stick->handle = knob;
        centre = s.centre(base);
        radius = base->GetComponent<RectTransform>()->screenRect().width / 2;
    }
    Vec2 at(Vec2 radii) const { return centre + radii * radius; }
    Vec2 knobPosition() const { return knob->GetComponent<RectTransform>()->anchoredPosition; }
};

void expectVec(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}
}  // namespace

TEST(Joystick, ReadsTheFingerInBaseRadiiWithSnappingAndDeadZone) {
    struct Case {
        const char* name;
        Vec2 finger;  // base radii from the centre
        bool snapX, snapY;
        Vec2 want;
    };
    const std::vector<Case> cases = {
        {"half right", {0.5f, 0}, false, false, {0.5f, 0}},
        {"past the rim is clamped", {2, 0}, false, false, {1, 0}},
        {"inside the dead zone", {0.05f, 0.05f}, false, false, {0, 0}},
        {"diagonal", {0.6f, 0.8f}, false, false, {0.6f, 0.8f}},
        {"snapped diagonal", {0.6f, 0.8f}, true, true, {1, 1}},
        {"snapped near vertical", {0.1f, 0.9f}, true, true, {0, 1}},
        {"snapped near horizontal", {-0.7f, -0.2f}, true, true, {-1, 0}},
        {"only x snapped", {0.1f, 0.9f}, true, false, {0, 0.9f}},
        {"only y snapped", {0.3f, -0.4f}, false, true, {0.3f, -1}},
        {"snapped inside the dead zone", {0.05f, 0}, true, true, {0, 0}},
    };
    for (const Case& c : cases) {
        Pad p;
        p.stick->snapX = c.snapX;
        p.stick->snapY = c.snapY;
        p.s.input->touchDown(0, p.centre);
        p.s.frame();
        p.s.input->touchMove(0, p.at(c.finger));
        p.s.frame();
        expectVec({p.stick->Horizontal(), p.stick->Vertical()}, c.want, c.name);
        expectVec(p.stick->Direction(), c.want, c.name);
    }
}

TEST(Joystick, KnobFollowsWithinHandleRangeAndResetCentresIt) {
    for (float range : {1.f, 0.5f}) {
        Pad p;
        p.stick->handleRange = range;
        p.s.input->touchDown(0, p.at({0.5f, 0}));
        p.s.frame();
        // Anchored position is in reference pixels: half of the 100 px radius, times the range.
        expectVec(p.knobPosition(), {50 * range, 0}, "knob");
        p.s.input->touchMove(0, p.at({0, -3}));
        p.s.frame();
        expectVec(p.knobPosition(), {0, -100 * range}, "knob at the rim");
        p.stick->reset();
        expectVec(p.stick->Direction(), {0, 0}, "after reset");
        expectVec(p.knobPosition(), {0, 0}, "knob after reset");
    }
}

TEST(Joystick, FollowsTheFingerThatStartedInsideUntilItLifts) {
    Pad p;
    // A finger that starts elsewhere and slides over the base does nothing.
    p.s.input->touchDown(4, {900, 400});
    p.s.frame();
    p.s.input->touchMove(4, p.at({0.5f, 0}));
    p.s.frame();
    expectVec(p.stick->Direction(), {0, 0}, "foreign finger");
    // The one that starts inside is followed, also outside the base, and another finger
    // lifting elsewhere changes nothing.
    p.s.input->touchDown(7, p.at({0.2f, 0.2f}));
    p.s.frame();
    p.s.input->touchMove(7, p.at({0, 5}));
    p.s.input->touchUp(4);
    p.s.frame();
    p.s.frame();
    expectVec(p.stick->Direction(), {0, 1}, "followed finger");
    p.s.input->touchUp(7);
    p.s.frame();
    expectVec(p.stick->Direction(), {0, 0}, "lifted");
    expectVec(p.knobPosition(), {0, 0}, "knob lifted");
}

TEST(Joystick, ThePointerDrivesItToo) {
    Pad p;
    p.s.input->pointerMove(p.at({-0.5f, 0}));
    p.s.input->pointerDown(0);
    p.s.frame();
    expectVec(p.stick->Direction(), {-0.5f, 0}, "pressed");
    p.s.input->pointerMove(p.at({-0.5f, 0.5f}));
    p.s.frame();
    expectVec(p.stick->Direction(), {-0.5f, 0.5f}, "dragged");
    p.s.input->pointerUp(0);
    p.s.frame();
    expectVec(p.stick->Direction(), {0, 0}, "released");
}

// Hidden while a finger holds it (the player is frozen): it lets go and reads 0, and shown
// again it waits for a new press.
TEST(Joystick, IsATouchControlOnly) {
    // Without touch the game still shows the stick (its object stays active) but the screen has
    // no stick to draw or to take hold of; with touch both work.
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        Pad p(touch);
        p.s.frame();
        int drawn = 0;
        for (const ui::DrawItem& item : p.s.ui->buildDrawList())
            if (item.object == p.base || item.object == p.knob) ++drawn;
        EXPECT_EQ(drawn, touch ? 2 : 0);
        EXPECT_EQ(p.s.ui->hitTest(p.centre) == p.base, touch);
        p.s.input->pointerMove(p.at({0.5f, 0}));
        p.s.input->pointerDown(0);
        p.s.frame();
        expectVec(p.stick->Direction(), touch ? Vec2{0.5f, 0} : Vec2{0, 0}, "pressed");
        EXPECT_TRUE(p.base->activeInHierarchy());
    }
}

TEST(Joystick, HidingLetsGo) {
    Pad p;
    p.s.input->touchDown(1, p.at({0.7f, 0}));
    p.s.frame();
    p.base->SetActive(false);
    expectVec(p.stick->Direction(), {0, 0}, "hidden");
    p.s.input->touchMove(1, p.at({0.4f, 0}));
    p.s.frame();
    p.base->SetActive(true);
    p.s.input->touchMove(1, p.at({0.3f, 0}));
    p.s.frame();
    expectVec(p.stick->Direction(), {0, 0}, "shown again, same finger");
    p.s.input->touchUp(1);
    p.s.frame();
    p.s.input->touchDown(2, p.at({0.3f, 0}));
    p.s.frame();
    expectVec(p.stick->Direction(), {0.3f, 0}, "new press");
}

TEST(Outline, IsASceneComponent) {
    uitest::Screen s;
    GameObject* o = s.scene->createObject("Counter");
    auto* outline = o->AddComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled);
    const ClassInfo* info = Registry::find("Outline");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"enabled", "color", "width"}) EXPECT_NE(info->field(f), nullptr) << f;
    EXPECT_EQ(Registry::find(typeid(Joystick))->name, "Joystick");
}
