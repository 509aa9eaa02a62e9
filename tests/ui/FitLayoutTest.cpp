// Boxes that grow with their text: a layout group stacks a speaker's name and line, a fitter
// grows the subtitle box to them, a hint and a button fitted to their words sit on the box's top
// edge, and the canvas keeps text readable on small screens. Built in code as the subtitle of
// the conversation panels is, on the four screens players use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "tests/ui/UiFixture.h"

using namespace pf;

namespace {

constexpr float kMinPixels = 14;

// Twenty words of four m's: at 40 px nine fit on a line 1399.2 px wide (9 x 134.4 + 8 x 11.2).
std::string twentyWords() {
    std::string s;
    for (int i = 0; i < 20; ++i) s += i ? " mmmm" : "mmmm";
    return s;
}

struct Subtitle {
    GameObject *box, *panel, *speaker, *line, *hint, *skip, *skipLabel;
    Text* lineText;

    Subtitle(uitest::Screen& s, const std::string& words) {
        GameObject* canvas = s.canvas("Conversation", 10);
        canvas->GetComponent<Canvas>()->minFontPixels = kMinPixels;
        box = s.rect("Subtitle", canvas, {0, 120}, {0, 36}, {0.12f, 0}, {0.88f, 0}, {0.5f, 0});
        s.add<Image>(box, "Image")->raycastTarget = false;
        s.add<ContentSizeFitter>(box, "ContentSizeFitter")->verticalFit = true;

        panel = s.scene->createObject("DorvyTextGB", &box->transform());
        auto* group = s.add<VerticalLayoutGroup>(panel, "VerticalLayoutGroup");
        group->padding = {30, 30, 14, 20};
        group->spacing = 4;
        speaker = s.rect("Speaker", panel, {0, 40}, {999, 999});  // a stack ignores positions
        text(s, speaker, "Dorvane", 34);
        line = s.rect("DorvyText", panel, {0, 46});
        lineText = text(s, line, words, 40);

        hint = s.rect("SpaceToSkip", box, {0, 0}, {6, 10}, {0, 1}, {0, 1}, {0, 0});
        text(s, hint, "Space to continue", 26)->wrap = false;
        fit(s, hint);
        skip = s.rect("SkipButton", box, {220, 80}, {0, 10}, {1, 1}, {1, 1}, {1, 0});
        s.add<Image>(skip, "Image");
        s.add<Button>(skip, "Button");
        fit(s, skip);
        skipLabel = s.rect("Label", skip, {-40, -16}, {0, 0}, {0, 0}, {1, 1});
        text(s, skipLabel, "Skip", 36);
    }
    static Text* text(uitest::Screen& s, GameObject* o, const std::string& words, int size) {
        auto* t = s.add<Text>(o, "Text");
        t->text = words;
        t->fontSize = size;
        t->alignment = Text::Align::UpperLeft;
        return t;
    }
    static void fit(uitest::Screen& s, GameObject* o) {
        auto* f = s.add<ContentSizeFitter>(o, "ContentSizeFitter");
        f->horizontalFit = f->verticalFit = true;
    }
};

Rect at(GameObject* o) { return o->GetComponent<RectTransform>()->screenRect(); }

bool overlap(const Rect& a, const Rect& b) {
    const float e = 0.01f;  // touching edges do not overlap
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

bool inside(const Rect& in, const Rect& out) {
    const float e = 0.01f;
    return in.x >= out.x - e && in.y >= out.y - e && in.x + in.width <= out.x + out.width + e &&
           in.y + in.height <= out.y + out.height + e;
}

::testing::AssertionResult apart(const char* a, const char* b, const Rect& ra, const Rect& rb) {
    if (!overlap(ra, rb)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a << " [" << ra.x << ", " << ra.y << ", " << ra.width << " x " << ra.height
           << "] overlaps " << b << " [" << rb.x << ", " << rb.y << ", " << rb.width << " x "
           << rb.height << "]";
}

}  // namespace

// At 1920x1080 the canvas scale is 1: the stack's heights can be read off the numbers.
TEST(FitLayout, TheBoxGrowsLineByLineWithItsText) {
    struct Case {
        std::string words;
        float boxHeight;  // 14 + 40 + 4 + lines x 46 + 20
    };
    const std::vector<Case> cases = {
        {"Evening.", 124},
        {"", 124},  // an empty line keeps its own height
        {twentyWords(), 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        uitest::Screen s(1920, 1080);
        Subtitle sub(s, c.words);
        s.frame();
        Rect box = at(sub.box), speaker = at(sub.speaker), line = at(sub.line);
        EXPECT_FLOAT_EQ(box.y, 36);
        EXPECT_FLOAT_EQ(box.height, c.boxHeight);
        EXPECT_FLOAT_EQ(box.width, 0.76f * 1920);
        // The stack from the top, across the width inside the padding.
        EXPECT_FLOAT_EQ(speaker.y + speaker.height, box.y + box.height - 14);
        EXPECT_FLOAT_EQ(speaker.height, 40);
        EXPECT_FLOAT_EQ(speaker.x, box.x + 30);
        EXPECT_FLOAT_EQ(speaker.width, box.width - 60);
        EXPECT_FLOAT_EQ(line.y + line.height, speaker.y - 4);
        EXPECT_FLOAT_EQ(line.y, box.y + 20);
        // The hint and the skip stand on the top edge.
        EXPECT_FLOAT_EQ(at(sub.hint).y, box.y + box.height + 10);
        EXPECT_FLOAT_EQ(at(sub.skip).y, box.y + box.height + 10);
        EXPECT_FLOAT_EQ(at(sub.skip).x + at(sub.skip).width, box.x + box.width);
        EXPECT_FLOAT_EQ(at(sub.skip).height, 80);  // its own size: "Skip" needs less
    }
}

TEST(FitLayout, NothingOverlapsAndTextStaysReadableOnEveryScreen) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 720}, {2400, 1080}, {333, 777}, {320, 240}};
    const std::string longLine =
        "And if anything in there moves... don't stop to look at it. Just keep walking, and "
        "whatever you hear behind you, don't turn round.";
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        uitest::Screen s(size.w, size.h);
        Subtitle sub(s, longLine);
        s.frame();
        const Rect screen{0, 0, float(size.w), float(size.h)};
        Rect box = at(sub.box), hint = at(sub.hint), skip = at(sub.skip);
        EXPECT_TRUE(apart("the box", "the hint", box, hint));
        EXPECT_TRUE(apart("the box", "the skip", box, skip));
        EXPECT_TRUE(apart("the hint", "the skip", hint, skip));
        EXPECT_TRUE(apart("the name", "the line", at(sub.speaker), at(sub.line)));
        for (GameObject* o : {sub.box, sub.hint, sub.skip})
            EXPECT_TRUE(inside(at(o), screen)) << o->name;
        for (GameObject* o : {sub.speaker, sub.line}) EXPECT_TRUE(inside(at(o), box)) << o->name;
        EXPECT_TRUE(inside(at(sub.skipLabel), skip));

        // Every text is drawn at a readable size and all its lines fit its rectangle.
        int texts = 0;
        for (const ui::DrawItem& d : s.ui->drawList()) {
            if (d.kind != ui::DrawItem::Kind::Text) continue;
            ++texts;
            SCOPED_TRACE(std::string(d.text));
            EXPECT_GE(d.fontSize, kMinPixels);
            ui::TextExtent e =
                ui::Measure(d.text, d.fontSize, d.wrap ? d.rect.width : 0, ui::EstimatedFont());
            EXPECT_LE(float(e.lines) * 1.15f * d.fontSize, d.rect.height + 0.01f);
            EXPECT_LE(e.width, d.rect.width + 0.01f);
        }
        EXPECT_EQ(texts, 4);
        // The skip is where a tap on it lands.
        EXPECT_EQ(UI::HitTest({skip.x + skip.width / 2, skip.y + skip.height / 2}), sub.skip);
    }
}

// At 320x240 the canvas scale is about 0.19: 40 reference pixels would be 7.7 screen pixels.
TEST(FitLayout, TheCanvasMinimumHoldsWhereTheScaleWouldShrinkTextBelowIt) {
    uitest::Screen s(320, 240);
    Subtitle sub(s, "Evening.");
    GameObject* plainCanvas = s.canvas("Plain");  // a canvas without a minimum
    GameObject* plain = s.rect("Tiny", plainCanvas, {400, 100});
    Subtitle::text(s, plain, "tiny", 40);
    s.frame();
    const float scale = plainCanvas->GetComponent<Canvas>()->scaleFactor();
    ASSERT_NEAR(scale, 0.19245f, 1e-4);
    for (const ui::DrawItem& d : s.ui->drawList()) {
        if (d.kind != ui::DrawItem::Kind::Text) continue;
        if (d.object == plain)
            EXPECT_NEAR(d.fontSize, 40 * scale, 1e-3);
        else
            EXPECT_FLOAT_EQ(d.fontSize, kMinPixels) << d.text;
    }
    // The speaker's name takes the room 14 px needs, more than its 40 reference pixels.
    EXPECT_NEAR(at(sub.speaker).height, 14 * 1.15f, 1e-3);
}
