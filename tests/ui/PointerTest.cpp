/*
 * Drives buttons, a slider and a dropdown through the input feed and checks which of them answer.
 * Tests place widgets on a 1920x1080 reference canvas, feed in pointer, finger or pad input, and
 * run frames before they check. Clicks gathers the names of clicked buttons in order, so a missing
 * or extra click shows in one comparison. Points are screen pixels with y upwards: at 1280x720 a
 * reference pixel is 2/3 of a screen pixel, so a 200 by 80 button at the centre covers about x 573
 * to 707 and y 333 to 387.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/UiFixture.h"

using namespace pf;

namespace {
// Collects button names in click order. Each listener keeps a pointer to this object, so it must
// stay at its address for as long as a watched button can be clicked.
struct Clicks {
    std::vector<std::string> names;
    void watch(Button* b) {
        std::string n = b->gameObject().name;
        b->onClick.AddListener([this, n] { names.push_back(n); });
    }
};
}  // namespace

TEST(UiPointer, PressAndReleaseOnTheSameWidgetClicks) {
    struct Case {
        const char* name;
        Vec2 press, release;
        std::vector<std::string> want;
    };
    // "Ok" sits at the screen centre, "Cancel" 300 reference pixels to its right.
    const std::vector<Case> cases = {
        {"on Ok", {640, 360}, {640, 360}, {"Ok"}},
        {"slides within Ok", {620, 350}, {660, 370}, {"Ok"}},
        {"press Ok, release on Cancel", {640, 360}, {840, 360}, {}},
        {"press outside, release on Ok", {100, 100}, {640, 360}, {}},
        {"on Cancel", {840, 360}, {840, 360}, {"Cancel"}},
    };
    for (const Case& c : cases) {
        uitest::Screen s;
        GameObject* canvas = s.canvas("Canvas");
        Clicks clicks;
        clicks.watch(s.button("Ok", canvas, {200, 80}));
        clicks.watch(s.button("Cancel", canvas, {200, 80}, {300, 0}));
        s.input->pointerMove(c.press);
        s.input->pointerDown(0);
        s.frame();
        s.input->pointerMove(c.release);
        s.frame();
        s.input->pointerUp(0);
        s.frame();
        EXPECT_EQ(clicks.names, c.want) << c.name;
    }
}

// The finger id ties down, move and up together. The 10 pixel move stays within the button, which
// ends near x 707, so the touch still counts as a click.
TEST(UiPointer, AFingerClicksAsThePointerDoes) {
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    Clicks clicks;
    clicks.watch(s.button("Skip", canvas, {200, 80}));
    s.input->touchDown(3, {640, 360});
    s.frame();
    s.input->touchMove(3, {650, 360});
    s.frame();
    s.input->touchUp(3);
    s.frame();
    s.frame();
    EXPECT_EQ(clicks.names, std::vector<std::string>{"Skip"});
    // Two fingers: one tapping the button, one dragging elsewhere, each on its own.
    s.input->touchDown(1, {100, 100});
    // Finger 1 starts outside the button and finger 2 on it, so only finger 2 can add a click,
    // even though it lifts in the same frame as finger 1 moves.
    s.input->touchDown(2, {640, 360});
    s.frame();
    s.input->touchMove(1, {1000, 600});
    s.input->touchUp(2);
    s.frame();
    s.input->touchUp(1);
    s.frame();
    s.frame();
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"Skip", "Skip"}));
}

// "Back" lies under a full-screen overlay; "Inner" is inside a group of its own.
TEST(UiPointer, CanvasGroupsGateClicks) {
    struct Case {
        const char* name;
        float alpha;
        bool interactable, blocks;
        bool onOverlay;  // the group is on a full-screen overlay above "Back" (else on "Inner")
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"visible group", 1, true, true, false, {"Inner"}},
        // Invisible, it neither takes the tap nor hides what lies below.
        {"group at alpha 0", 0, true, true, false, {"Back"}},
        {"group not interactable", 1, false, true, false, {}},
        {"group letting rays through", 1, true, false, false, {"Back"}},
        {"overlay catches the tap", 1, true, true, true, {}},
        {"invisible overlay lets it through", 0, true, true, true, {"Back"}},
        {"overlay letting rays through", 1, true, false, true, {"Back"}},
        {"overlay not interactable still catches it", 1, false, true, true, {}},
    };
    for (const Case& c : cases) {
        uitest::Screen s;
        GameObject* canvas = s.canvas("Canvas");
        Clicks clicks;
        clicks.watch(s.button("Back", canvas, {400, 200}));
        // Anchors at the corners with no extra size stretch the holder over the whole canvas, so
        // Inner is centred on the same point as Back and lies above it.
        GameObject* holder = s.rect("Holder", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        Button* inner = s.button("Inner", holder, {200, 100});
        clicks.watch(inner);
        CanvasGroup* g = nullptr;
        if (c.onOverlay) {
            inner->gameObject().SetActive(false);
            GameObject* overlay = s.rect("Overlay", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
            // The overlay's own colour is half transparent, yet it still catches the tap in the
            // first overlay case; the group's alpha and blocksRaycasts decide whether the tap goes
            // through.
            s.add<Image>(overlay, "Image")->color = {0, 0, 0, 0.5f};
            g = s.group(overlay);
        } else {
            g = s.group(holder);
        }
        g->alpha = c.alpha;
        g->interactable = c.interactable;
        g->blocksRaycasts = c.blocks;
        s.click({640, 360});
        EXPECT_EQ(clicks.names, c.want) << c.name;
        if (!c.onOverlay) {
            // Clicking it by name (an input script's "ui click") follows the same rules.
            clicks.names.clear();
            bool clicked = UI::Click(&inner->gameObject());
            // A click by name needs the group visible, interactable and blocking rays: with
            // blocksRaycasts false it is refused, although Inner itself is active.
            EXPECT_EQ(clicked, c.want == std::vector<std::string>{"Inner"}) << c.name;
        }
    }
}

TEST(UiPointer, HigherSortingOrderIsHitFirst) {
    uitest::Screen s;
    GameObject* top = s.canvas("Top", 5);
    GameObject* bottom = s.canvas("Bottom", 0);
    Clicks clicks;
    clicks.watch(s.button("OnTop", top, {200, 200}));
    clicks.watch(s.button("Below", bottom, {200, 200}));
    s.click({640, 360});
    EXPECT_EQ(clicks.names, std::vector<std::string>{"OnTop"});
    EXPECT_EQ(UI::HitTest({640, 360}), &top->transform().Find("OnTop")->gameObject());
    // Now -1 against 0 puts Top behind Bottom, and the very next click must follow the new order.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    s.click({640, 360});
    EXPECT_EQ(clicks.names, (std::vector<std::string>{"OnTop", "Below"}));
}

TEST(UiPointer, HitsGoToTheControlAboveTheHitGraphic) {
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    Clicks clicks;
    Button* b = s.button("Play", canvas, {300, 100});
    clicks.watch(b);
    // The icon has an image but no control of its own, so a hit on it goes up to the control on
    // its parent, here the Play button.
    GameObject* icon = s.panel("Icon", &b->gameObject(), {50, 50});
    s.click(s.centre(icon));
    EXPECT_EQ(clicks.names, std::vector<std::string>{"Play"});
    EXPECT_EQ(UI::HitTest(s.centre(icon)), &b->gameObject());
    EXPECT_EQ(UI::HitTest({5, 5}), nullptr);
}

TEST(UiPointer, SliderFollowsTheDrag) {
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    GameObject* track = s.panel("Volume", canvas, {600, 60});  // 400 px wide at 1280x720
    auto* slider = s.add<Slider>(track, "Slider");
    slider->maxValue = 100;
    GameObject* fill = s.rect("Fill", track, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    slider->fillRect = fill;
    int changes = 0;
    slider->onValueChanged.AddListener([&] { ++changes; });
    Rect r = track->GetComponent<RectTransform>()->screenRect();
    // A quarter of the way along the track: 0.25 of the range 0 to 100 gives 25, and the press
    // alone sets it, before any drag.
    s.input->pointerMove({r.x + r.width / 4, r.y + 10});
    s.input->pointerDown(0);
    s.frame();
    EXPECT_NEAR(slider->value(), 25, 1e-3);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->anchorMax.x, 0.25f, 1e-5);
    // Once pressed, the slider keeps the drag even with the pointer off the track on both axes,
    // and the value stops at the maximum.
    s.input->pointerMove({r.x + r.width + 200, 0});  // dragged far past the end
    s.frame();
    EXPECT_NEAR(slider->value(), 100, 1e-3);
    s.frame();  // held still: no new change
    s.input->pointerUp(0);
    s.frame();
    // One change for the press (25) and one for the drag (100); holding and letting go add none.
    EXPECT_EQ(changes, 2);
}

TEST(UiPointer, DropdownOpensAndChoosesAnOption) {
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    GameObject* box = s.panel("Quality", canvas, {300, 60}, {0, 200});
    auto* drop = s.add<Dropdown>(box, "Dropdown");
    drop->options = {"Low", "Medium", "High"};
    Clicks clicks;
    clicks.watch(s.button("Behind", canvas, {300, 400}, {0, -100}));
    int changes = 0;
    drop->onValueChanged.AddListener([&] { ++changes; });
    s.click(s.centre(box));
    ASSERT_TRUE(drop->expanded());
    EXPECT_EQ(s.ui->openDropdown(), drop);
    Rect option2 = s.ui->optionRect(2);
    EXPECT_LT(option2.y, box->GetComponent<RectTransform>()->screenRect().y);  // listed below
    // The open list lies over "Behind" and takes the tap.
    s.click({option2.x + option2.width / 2, option2.y + option2.height / 2});
    EXPECT_EQ(drop->value(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(drop->expanded());
    EXPECT_TRUE(clicks.names.empty());
    // Open, then tap elsewhere: closes without a change and the tap does nothing else.
    s.click(s.centre(box));
    ASSERT_TRUE(drop->expanded());
    s.click({100, 100});
    EXPECT_FALSE(drop->expanded());
    EXPECT_EQ(changes, 1);
    s.click({640, 300});
    EXPECT_EQ(clicks.names, std::vector<std::string>{"Behind"});
}

TEST(UiPointer, ReportsAPointerOverAWidget) {
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    // An offset of -700, -300 at 2/3 scale puts the pad's centre near (173, 160), well away from
    // (1000, 400). The pad has an image but no control, and still counts as a widget.
    GameObject* pad = s.panel("Joystick", canvas, {200, 200}, {-700, -300});  // lower left
    s.input->pointerMove(s.centre(pad));
    s.frame();
    EXPECT_TRUE(UI::IsPointerOverWidget());
    s.input->pointerMove({1000, 400});
    s.frame();
    EXPECT_FALSE(UI::IsPointerOverWidget());
    // A press that began on a widget keeps counting as over it until it is let go.
    s.input->pointerMove(s.centre(pad));
    s.input->pointerDown(0);
    s.frame();
    s.input->pointerMove({1000, 400});
    s.frame();
    EXPECT_TRUE(UI::IsPointerOverWidget());
    s.input->pointerUp(0);
    s.frame();
    s.frame();
    EXPECT_FALSE(UI::IsPointerOverWidget());
}

// A mouse press that gives way to fingers is let go of without a click.
TEST(UiPointer, FingersTakeOverFromAHeldPointer) {
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    Clicks clicks;
    clicks.watch(s.button("Ok", canvas, {200, 80}));
    s.input->pointerMove({640, 360});
    s.input->pointerDown(0);
    s.frame();
    // The finger lands on empty canvas while the mouse button is still down on Ok. The mouse press
    // is dropped at that point, so the pointerUp below, though still over Ok, clicks nothing.
    s.input->touchDown(5, {100, 100});
    s.frame();
    s.input->touchUp(5);
    s.input->pointerUp(0);
    s.frame();
    s.frame();
    EXPECT_TRUE(clicks.names.empty());
}

TEST(UiPointer, ThePadsAButtonWorksTheWidgetAtTheScreenCentre) {
    // "Ok" at the centre, "Cancel" to its right; A works Ok only, wherever the mouse is, and
    // nothing when the centre is empty or Ok cannot be clicked.
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    Clicks clicks;
    Button* ok = s.button("Ok", canvas, {200, 80});
    clicks.watch(ok);
    clicks.watch(s.button("Cancel", canvas, {200, 80}, {300, 0}));
    // The mouse rests on Cancel, so a pad click that followed the pointer would show up as Cancel
    // in the list.
    s.input->pointerMove({840, 360});
    s.input->padButtonDown(PadButton::South);
    s.frame();
    EXPECT_EQ(clicks.names, std::vector<std::string>{"Ok"});
    s.frame();
    EXPECT_EQ(clicks.names, std::vector<std::string>{"Ok"}) << "held is no second click";
    s.input->padButtonUp(PadButton::South);
    s.input->padButtonDown(PadButton::East);
    s.frame();
    EXPECT_EQ(clicks.names, std::vector<std::string>{"Ok"}) << "only A clicks";
    // Two refusals follow: first Ok is active but not interactable, then it is inactive and the
    // centre is empty. The pad button is let go and a frame runs between them, so the second press
    // is a new one.
    ok->interactable = false;
    s.input->padButtonDown(PadButton::South);
    s.frame();
    s.input->padButtonUp(PadButton::South);
    ok->gameObject().SetActive(false);
    s.frame();
    s.input->padButtonDown(PadButton::South);
    s.frame();
    EXPECT_EQ(clicks.names, std::vector<std::string>{"Ok"});
}
