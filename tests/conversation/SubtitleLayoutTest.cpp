// The conversation panels as the content ships them, on the four screens players use: the
// subtitle box holds the longest line of the story, the hint and the skip stay off it and off
// each other, and no text is drawn under the readable minimum.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene_io/SceneLoader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "platform/ui.h"

using namespace pf;

namespace {

// Runs an engine with the shipped conversation prefab on a screen of the given size. The services
// are installed before the screen size is set, because the size goes to the InputSystem service,
// and the scene is loaded last.
struct Shipped {
    Engine engine;
    std::string error;
    Shipped(int width, int height) {
        setContentRoot("content");
        engine.log().setFile(nullptr);
        engine.installServices({"Renderer"});
        engine.service<InputSystem>()->setScreenSize(width, height);
        auto scene = SceneLoader("content").loadText(
            R"({"scene": "Talk", "objects": [ { "prefab": "ConversationUI" } ]})", "Talk.json",
            error);
        // A failed load sets no scene and leaves its reason in error, so check error before
        // calling at() or rect().
        if (scene) engine.setScene(std::move(scene));
    }
    GameObject* at(std::string_view path) { return engine.scene().findByPath(path); }
    // The path must name an object with a RectTransform, as the result is used directly.
    Rect rect(std::string_view path) {
        return at(path)->GetComponent<RectTransform>()->screenRect();
    }
};

// Rects that merely touch do not overlap. With a from 0 to 10, a b starting at 10 gives 10.01 <
// 10, which is false; starting at 9.98 gives 9.99 < 10, an overlap.
bool overlap(const Rect& a, const Rect& b) {
    const float e = 0.01f;
    return a.x + e < b.x + b.width && b.x + e < a.x + a.width && a.y + e < b.y + b.height &&
           b.y + e < a.y + a.height;
}

// Allows 0.01 of rounding on every side, so a rect reaching 100.005 still fits one ending at 100.
bool inside(const Rect& in, const Rect& out) {
    const float e = 0.01f;
    return in.x >= out.x - e && in.y >= out.y - e && in.x + in.width <= out.x + out.width + e &&
           in.y + in.height <= out.y + out.height + e;
}

std::string show(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + "]";
}

}  // namespace

TEST(SubtitleLayout, TheLongestLineFitsAndNothingCoversItOnEveryScreen) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 720}, {2400, 1080}, {333, 777}, {320, 240}};
    const std::string longest =
        "The lock's rusted through. Find something heavy. Try the big storeroom across the hall.";
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        Shipped s(size.w, size.h);
        ASSERT_TRUE(s.error.empty()) << s.error;
        // The speakers' panels share one subtitle box, so they are tried in turn, with the panel
        // hidden again at the end of each round.
        for (const char* speaker : {"PlayerTextGB", "DorvyTextGB", "FishTextGB"}) {
            SCOPED_TRACE(speaker);
            const std::string panel = std::string("ConversationUI/Subtitle/") + speaker;
            // Every child but the speaker's name gets the long line, so each of those must have a
            // Text.
            for (Transform* t : s.at(panel)->transform().children())
                if (t->gameObject().name != "Speaker")
                    t->gameObject().GetComponent<Text>()->text = longest;
            s.at("ConversationUI/Subtitle")->SetActive(true);
            s.at(panel)->SetActive(true);
            // The rects and the draw list are read after this step, so that they reflect the new
            // text and the panels just switched on.
            s.engine.step(1.f / 60);

            const Rect screen{0, 0, float(size.w), float(size.h)};
            const Rect box = s.rect("ConversationUI/Subtitle");
            const Rect hint = s.rect("ConversationUI/Subtitle/SpaceToSkip");
            const Rect skip = s.rect("ConversationUI/Subtitle/SkipButton");
            EXPECT_FALSE(overlap(box, hint)) << show(box) << " " << show(hint);
            EXPECT_FALSE(overlap(box, skip)) << show(box) << " " << show(skip);
            EXPECT_FALSE(overlap(hint, skip)) << show(hint) << " " << show(skip);
            for (const Rect& r : {box, hint, skip}) EXPECT_TRUE(inside(r, screen)) << show(r);

            bool drawn = false;
            // Covers all text drawn in the frame, such as labels outside the speaker's panel, not
            // just the long line.
            for (const ui::DrawItem& d : s.engine.service<UiSystem>()->drawList()) {
                if (d.kind != ui::DrawItem::Kind::Text) continue;
                SCOPED_TRACE(std::string(d.text));
                EXPECT_GE(d.fontSize, 14);
                // A wrap width of 0 is passed for text that does not wrap. The height needed is
                // lines times spacing times font size: three lines at size 20 need 60 times
                // kLineSpacing, which must fit the item's rect.
                ui::TextExtent e =
                    ui::Measure(d.text, d.fontSize, d.wrap ? d.rect.width : 0, ui::EstimatedFont());
                EXPECT_LE(float(e.lines) * ui::kLineSpacing * d.fontSize, d.rect.height + 0.01f);
                if (d.text == longest) {
                    drawn = true;
                    EXPECT_TRUE(inside(d.rect, box)) << show(d.rect) << " " << show(box);
                }
            }
            // Without this the test would pass if the long line were never drawn, since the check
            // against the box would not run.
            EXPECT_TRUE(drawn);
            s.at(panel)->SetActive(false);
        }
    }
}
