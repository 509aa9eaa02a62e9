#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Layout.h"
#include "tests/ui/UiFixture.h"

using namespace pf;

namespace {
// The expected values are written to three decimals, so the tolerance only needs to cover
// rounding.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.02f) << what;
    EXPECT_NEAR(got.y, want.y, 0.02f) << what;
    EXPECT_NEAR(got.width, want.width, 0.02f) << what;
    EXPECT_NEAR(got.height, want.height, 0.02f) << what;
}
}  // namespace

TEST(UiLayout, ScaleFactorBlendsWidthAndHeight) {
    struct Case {
        int w, h;
        float match, want;
    };
    // Match 0 takes the width ratio, 1 the height ratio, and values between blend them as powers:
    // 2400x1080 has 1.25 and 1, which at 0.5 gives sqrt(1.25). At 3840x540 the ratios 2 and 0.5
    // cancel to 1, where a plain average would give 1.25. A screen of size 0 falls back to 1.
    const std::vector<Case> cases = {
        {1920, 1080, 0.5f, 1}, {1280, 720, 0.5f, 2.f / 3},     {2400, 1080, 0, 1.25f},
        {2400, 1080, 1, 1},    {2400, 1080, 0.5f, 1.1180340f}, {3840, 540, 0.5f, 1},
        {0, 0, 0.5f, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ui::ScaleFactor({1920, 1080}, c.match, c.w, c.h), c.want, 1e-5)
            << c.w << "x" << c.h << " match " << c.match;
}

// Reference 1920x1080, match 0.5: scale 2/3 at 1280x720 and sqrt(1.25) at 2400x1080.
TEST(UiLayout, AnchoredRectanglesOnTwoScreens) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect at1280, at2400;
    };
    const float k = 1.1180340f;
    // For anchors that coincide, an edge is anchor + (position - pivot x size) x scale. Top-right
    // corner at 1280: 1280 + (-10 - 100) x 2/3 = 1280 - 73.333. For stretched anchors the size is
    // added to the span between them, so -40 leaves 1280 - 26.667 = 1253.333.
    const std::vector<Case> cases = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {573.333f, 326.667f, 133.333f, 66.667f},
         {1200 - 100 * k, 540 - 50 * k, 200 * k, 100 * k}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {20, 20},
         {100, 50},
         {13.333f, 13.333f, 66.667f, 33.333f},
         {20 * k, 20 * k, 100 * k, 50 * k}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {1280 - 73.333f, 720 - 40, 66.667f, 33.333f},
         {2400 - 110 * k, 1080 - 60 * k, 100 * k, 50 * k}},
        {"stretched",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0, 1280, 720},
         {0, 0, 2400, 1080}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {13.333f, 13.333f, 1253.333f, 693.333f},
         {20 * k, 20 * k, 2400 - 40 * k, 1080 - 40 * k}},
        {"bottom strip",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {0, 80},
         {0, 6.667f, 1280, 53.333f},
         {0, 10 * k, 2400, 80 * k}},
    };
    for (int screen : {1280, 2400}) {
        uitest::Screen s(screen, screen == 1280 ? 720 : 1080);
        GameObject* canvas = s.canvas("Canvas");
        for (const Case& c : cases) {
            // The helper takes size before position, the reverse of their order in Case.
            GameObject* o =
                s.rect(c.name, canvas, c.size, c.position, c.anchorMin, c.anchorMax, c.pivot);
            expectRect(o->GetComponent<RectTransform>()->screenRect(),
                       screen == 1280 ? c.at1280 : c.at2400, c.name);
        }
    }
}

TEST(UiLayout, ChildrenFollowTheirParentsRectangleAndScale) {
    uitest::Screen s(1280, 720);
    GameObject* canvas = s.canvas("Canvas");
    GameObject* panel = s.rect("Panel", canvas, {400, 200}, {100, 0});
    GameObject* right = s.rect("Right", panel, {0, 0}, {0, 0}, {0.5f, 0}, {1, 1});
    expectRect(panel->GetComponent<RectTransform>()->screenRect(),
               {573.333f, 293.333f, 266.667f, 133.333f}, "panel");
    expectRect(right->GetComponent<RectTransform>()->screenRect(),
               {706.667f, 293.333f, 133.333f, 133.333f}, "right half");
    // Scaled about its pivot, the panel doubles around its centre and takes the child along.
    panel->transform().setLocalScale({2, 2, 1});
    expectRect(panel->GetComponent<RectTransform>()->screenRect(),
               {440, 226.667f, 533.333f, 266.667f}, "scaled panel");
    expectRect(right->GetComponent<RectTransform>()->screenRect(),
               {706.667f, 226.667f, 266.667f, 266.667f}, "scaled right half");
}

// A panel laid out for a wide screen, on the screens players use: where it fits it keeps its
// size; on a narrow phone held upright it shrinks about its pivot until it lies inside with
// its margin to spare, and its controls shrink with it and still take taps.
TEST(UiLayout, AShrinkingPanelFitsEveryScreenAndKeepsItsControlsWorking) {
    enum Fit { Fits, ByWidth, ByHeight };
    struct Case {
        int w, h;
        Fit fit;
    };
    const std::vector<Case> cases = {
        {1280, 720, Fits}, {2400, 1080, ByHeight}, {333, 777, ByWidth}, {320, 240, Fits}};
    const float margin = 20;
    for (const Case& c : cases) {
        uitest::Screen s(c.w, c.h);
        GameObject* canvas = s.canvas("Canvas");
        const float k = ui::ScaleFactor({1920, 1080}, 0.5f, c.w, c.h);
        GameObject* panel = s.panel("Panel", canvas, {1120, 930});
        auto* rt = panel->GetComponent<RectTransform>();
        rt->shrinkToFit = true;
        rt->fitMargin = margin;
        int clicks = 0;
        GameObject* backObject =
            s.rect("Back", panel, {200, 100}, {0, 0}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f});
        s.add<Image>(backObject, "Image");
        auto* back = s.add<Button>(backObject, "Button");
        back->onClick.AddListener([&clicks] { ++clicks; });
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);

        Rect got = rt->screenRect();
        EXPECT_NEAR(got.x + got.width / 2, c.w / 2.f, 0.02f) << at << ": stays centred";
        EXPECT_NEAR(got.y + got.height / 2, c.h / 2.f, 0.02f) << at;
        if (c.fit == ByWidth) {
            EXPECT_NEAR(got.x, margin * k, 0.02f) << at << ": the margin is kept";
            EXPECT_NEAR(got.width, c.w - 2 * margin * k, 0.02f) << at;
        } else if (c.fit == ByHeight) {
            EXPECT_NEAR(got.y, margin * k, 0.02f) << at << ": the margin is kept";
            EXPECT_NEAR(got.height, c.h - 2 * margin * k, 0.02f) << at;
        } else {
            EXPECT_NEAR(got.width, 1120 * k, 0.02f) << at << ": a panel that fits keeps its size";
        }
        EXPECT_NEAR(got.height / got.width, 930.f / 1120, 1e-4) << at << ": keeps its shape";
        EXPECT_GE(got.y, 0) << at;
        EXPECT_LE(got.y + got.height, float(c.h)) << at;

        Rect button = back->gameObject().GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(button.x + button.width, got.x + got.width, 0.02f) << at;
        EXPECT_NEAR(button.width, 200 * got.width / 1120, 0.02f) << at << ": shrinks along";
        s.click(s.centre(&back->gameObject()));
        EXPECT_EQ(clicks, 1) << at;
    }
}

// A title anchored to the top left keeps its corner and gives up width only on the right.
TEST(UiLayout, AShrinkingCornerTitleKeepsItsCorner) {
    uitest::Screen s(333, 777);
    GameObject* canvas = s.canvas("Canvas");
    const float k = ui::ScaleFactor({1920, 1080}, 0.5f, 333, 777);
    GameObject* title = s.rect("Title", canvas, {1100, 150}, {140, -120}, {0, 1}, {0, 1}, {0, 1});
    auto* rt = title->GetComponent<RectTransform>();
    rt->shrinkToFit = true;
    rt->fitMargin = 20;
    Rect got = rt->screenRect();
    EXPECT_NEAR(got.x, 140 * k, 0.02f);
    EXPECT_NEAR(got.y + got.height, 777 - 120 * k, 0.02f);
    EXPECT_NEAR(got.x + got.width, 333 - 20 * k, 0.02f);
    // Off, the same title runs past the right edge.
    rt->shrinkToFit = false;
    EXPECT_GT(rt->screenRect().x + rt->screenRect().width, 333.f);
}
