// A frame in which no widget changed keeps the last walk of the widget tree; any change shows
// in the frame it is made, exactly as a screen built with it from the start draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "tests/ui/UiFixture.h"

using namespace pf;

namespace {

// A pause screen over a HUD: a faded menu panel with a title, a stack of fitted lines, a toggle
// with words for off under the mouse, a hidden page, and a second canvas beneath.
struct Menu {
    GameObject *hud, *back, *panel, *title, *stack, *line, *toggleBox, *hidden, *backdrop;
    Text *titleText, *lineText;
    Toggle* toggle;

    explicit Menu(uitest::Screen& s) {
        hud = s.canvas("Hud", 1);
        back = s.canvas("Back", 0);
        backdrop = s.panel("Backdrop", back, {1920, 1080});
        panel = s.panel("Panel", hud, {800, 600});
        auto* menu = s.group(panel);
        menu->alpha = 0.8f;
        menu->navigable = true;
        title = s.rect("Title", panel, {800, 100}, {0, 250});
        titleText = s.add<Text>(title, "Text");
        titleText->text = "Paused";
        title->GetComponent<RectTransform>()->shrinkToFit = true;  // fits as it is
        backdrop->GetComponent<RectTransform>()->fitMargin = 50;   // does not shrink yet
        stack = s.rect("Stack", panel, {600, 0}, {0, -50});
        s.add<ContentSizeFitter>(stack, "ContentSizeFitter")->verticalFit = true;
        s.add<VerticalLayoutGroup>(stack, "VerticalLayoutGroup")->spacing = 4;
        s.add<Image>(stack, "Image");
        line = s.rect("Line", stack, {0, 40});
        lineText = s.add<Text>(line, "Text");
        lineText->text = "Resume";
        lineText->fontSize = 40;
        s.add<Text>(s.rect("Quit", stack, {0, 40}), "Text")->text = "Quit";
        toggleBox = s.panel("Subtitles", panel, {200, 60}, {0, -250});
        toggle = s.add<Toggle>(toggleBox, "Toggle");
        toggle->offLabel = "Off";
        toggle->setIsOnWithoutNotify(true);
        hidden = s.panel("Settings", hud, {400, 400});
        hidden->SetActive(false);
        s.input->pointerMove(s.centre(toggleBox));  // lightens it
    }
};

// Everything the painter reads of an item.
std::string describe(const ui::DrawItem& d) {
    char numbers[256];
    std::snprintf(numbers, sizeof numbers,
                  "%.3f %.3f %.3f %.3f | %.3f %.3f %.3f %.3f %.3f | %.3f %d %.3f | %.3f %d %d | %d",
                  double(d.rect.x), double(d.rect.y), double(d.rect.width), double(d.rect.height),
                  double(d.color.r), double(d.color.g), double(d.color.b), double(d.color.a),
                  double(d.alpha), double(d.fillAmount), int(d.shape), double(d.thickness),
                  double(d.fontSize), int(d.alignment), int(d.wrap), d.sortingOrder);
    return (d.object ? d.object->name : std::string("-")) + " " +
           (d.kind == ui::DrawItem::Kind::Text ? "text \"" + std::string(d.text) + "\""
                                               : "panel \"" + std::string(d.texture) + "\"") +
           " " + numbers;
}

std::vector<std::string> describe(const std::vector<ui::DrawItem>& items) {
    std::vector<std::string> out;
    for (const ui::DrawItem& d : items) out.push_back(describe(d));
    return out;
}

}  // namespace

TEST(UiKeptWalk, AFrameWhereNothingChangedWalksNothing) {
    uitest::Screen s;
    Menu m(s);
    s.frame();
    const std::vector<std::string> drawn = describe(s.ui->drawList());
    const uint64_t walks = s.ui->walksMade();
    for (int i = 0; i < 3; ++i) s.frame();
    EXPECT_EQ(s.ui->walksMade(), walks);
    EXPECT_EQ(describe(s.ui->drawList()), drawn);
    // A value written again as it was is no change either.
    m.titleText->text = "Paused";
    m.panel->GetComponent<Image>()->color.a = 1;
    s.frame();
    EXPECT_EQ(s.ui->walksMade(), walks);
    // A hit test between frames looks at the tree as it is, without walking it again.
    EXPECT_EQ(UI::HitTest(s.centre(m.toggleBox)), m.toggleBox);
    EXPECT_EQ(s.ui->walksMade(), walks);

    // The same words in a new string: the old one's storage is gone, the words are read anew.
    m.lineText->text = "Resume from the last door you went through";
    s.frame();
    const std::vector<std::string> longer = describe(s.ui->drawList());
    m.lineText->text = std::string(m.lineText->text);
    s.frame();
    EXPECT_EQ(describe(s.ui->drawList()), longer);
}

TEST(UiKeptWalk, EveryChangeShowsInItsFrameAsOnAScreenBuiltWithIt) {
    struct Case {
        const char* change;
        std::function<void(uitest::Screen&, Menu&)> make;
    };
    const std::vector<Case> cases = {
        {"a colour faded", [](auto&, Menu& m) { m.panel->GetComponent<Image>()->color.a = 0.3f; }},
        {"a colour tinted", [](auto&, Menu& m) { m.backdrop->GetComponent<Image>()->color.g = 0; }},
        {"new words", [](auto&, Menu& m) { m.titleText->text = "Game over"; }},
        {"words changed in place", [](auto&, Menu& m) { m.titleText->text[0] = 'C'; }},
        {"words that need another line",
         [](auto&, Menu& m) { m.lineText->text = "Resume the game from where you stood last"; }},
        {"a font size", [](auto&, Menu& m) { m.titleText->fontSize = 60; }},
        {"an alignment", [](auto&, Menu& m) { m.titleText->alignment = Text::Align::LowerLeft; }},
        {"wrapping off", [](auto&, Menu& m) { m.lineText->wrap = false; }},
        {"a graphic switched off",
         [](auto&, Menu& m) { m.panel->GetComponent<Image>()->enabled = false; }},
        {"a texture", [](auto&, Menu& m) { m.backdrop->GetComponent<Image>()->texture = "Wall"; }},
        {"a fill", [](auto&, Menu& m) { m.backdrop->GetComponent<Image>()->fillAmount = 0.5f; }},
        {"a shape",
         [](auto&, Menu& m) { m.backdrop->GetComponent<Image>()->shape = Image::Shape::Ring; }},
        {"an object hidden", [](auto&, Menu& m) { m.title->SetActive(false); }},
        {"a page shown", [](auto&, Menu& m) { m.hidden->SetActive(true); }},
        {"a canvas hidden", [](auto&, Menu& m) { m.back->SetActive(false); }},
        {"a canvas switched off",
         [](auto&, Menu& m) { m.hud->GetComponent<Canvas>()->enabled = false; }},
        {"canvases reordered",
         [](auto&, Menu& m) { m.back->GetComponent<Canvas>()->sortingOrder = 5; }},
        {"a canvas's reference",
         [](auto&, Menu& m) {
             m.hud->GetComponent<Canvas>()->referenceResolution = {1280, 720};
         }},
        {"a smallest font",
         [](auto&, Menu& m) { m.hud->GetComponent<Canvas>()->minFontPixels = 60; }},
        {"a rectangle moved",
         [](auto&, Menu& m) { m.title->GetComponent<RectTransform>()->anchoredPosition.y = 10; }},
        {"a rectangle resized",
         [](auto&, Menu& m) { m.panel->GetComponent<RectTransform>()->sizeDelta.x = 300; }},
        {"an anchor",
         [](auto&, Menu& m) { m.title->GetComponent<RectTransform>()->anchorMax.x = 1; }},
        {"a pivot",
         [](auto&, Menu& m) {
             m.title->GetComponent<RectTransform>()->pivot = {0, 0};
         }},
        {"shrunk to fit",
         [](auto&, Menu& m) { m.backdrop->GetComponent<RectTransform>()->shrinkToFit = true; }},
        {"a margin to fit in",
         [](auto&, Menu& m) { m.title->GetComponent<RectTransform>()->fitMargin = 40; }},
        {"a scale",
         [](auto&, Menu& m) {
             m.panel->transform().setLocalScale({0.5f, 0.5f, 1});
         }},
        {"a group faded",
         [](auto&, Menu& m) { m.panel->GetComponent<CanvasGroup>()->alpha = 0.1f; }},
        {"a group hidden", [](auto&, Menu& m) { m.panel->GetComponent<CanvasGroup>()->alpha = 0; }},
        {"a layout's spacing",
         [](auto&, Menu& m) { m.stack->GetComponent<VerticalLayoutGroup>()->spacing = 40; }},
        {"a layout switched off",
         [](auto&, Menu& m) { m.stack->GetComponent<VerticalLayoutGroup>()->enabled = false; }},
        {"a fitter switched off",
         [](auto&, Menu& m) { m.stack->GetComponent<ContentSizeFitter>()->enabled = false; }},
        {"a toggle turned off", [](auto&, Menu& m) { m.toggle->setIsOnWithoutNotify(false); }},
        {"the mouse moved off a control",
         [](uitest::Screen& s, Menu&) {
             s.input->pointerMove({5, 5});
         }},
        {"a control under the mouse made deaf",
         [](auto&, Menu& m) { m.toggle->interactable = false; }},
        {"a control under the mouse switched off",
         [](auto&, Menu& m) { m.toggle->enabled = false; }},
        {"a menu no longer a menu",
         [](auto&, Menu& m) { m.panel->GetComponent<CanvasGroup>()->navigable = false; }},
        {"a panel moved to another canvas",
         [](auto&, Menu& m) { m.toggleBox->transform().SetParent(&m.back->transform(), false); }},
        {"children reordered",
         [](auto&, Menu& m) {
             m.title->transform().SetParent(&m.hud->transform(), false);
             m.title->transform().SetParent(&m.panel->transform(), false);
         }},
        {"one child out and another in",
         [](auto&, Menu& m) {
             m.title->transform().SetParent(&m.hud->transform(), false);
             m.hidden->transform().SetParent(&m.panel->transform(), false);
             m.hidden->SetActive(true);
         }},
        {"a new panel",
         [](uitest::Screen& s, Menu& m) {
             s.panel("Badge", m.panel, {50, 50});
         }},
        {"a graphic added",
         [](uitest::Screen& s, Menu& m) {
             s.add<Image>(m.title, "Image")->color = {0, 0, 1, 1};
         }},
        {"a graphic destroyed", [](auto&, Menu& m) { Destroy(m.panel->GetComponent<Image>()); }},
        {"an object destroyed", [](auto&, Menu& m) { Destroy(m.toggleBox); }},
        {"a group added", [](uitest::Screen& s, Menu& m) { s.group(m.stack)->alpha = 0.5f; }},
        {"the screen resized", [](uitest::Screen& s, Menu&) { s.input->setScreenSize(800, 600); }},
    };
    // Destroys take effect at the end of the frame: two frames after a change.
    auto settle = [](uitest::Screen& s) {
        s.frame();
        s.frame();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        uitest::Screen kept;
        Menu menu(kept);
        settle(kept);
        const std::vector<std::string> before = describe(kept.ui->drawList());
        c.make(kept, menu);
        settle(kept);

        uitest::Screen fresh;
        Menu built(fresh);
        c.make(fresh, built);
        settle(fresh);

        const std::vector<std::string> after = describe(kept.ui->drawList());
        EXPECT_NE(after, before);  // the change is one a player sees
        EXPECT_EQ(after, describe(fresh.ui->drawList()));
    }
}

// A stored field that comes to place, fade or draw a widget must be read by the kept walk too
// (engine/ui/WidgetReadings), or a change of it alone would not show. A new field of a widget
// class fails here until it is sorted into one list or the other.
TEST(UiKeptWalk, EveryStoredWidgetFieldIsReadOrDrawnAfresh) {
    struct Case {
        const char* widget;
        std::vector<std::string> read;    // by the walk, checked every frame
        std::vector<std::string> others;  // drawn afresh each frame, or no part of the drawing
    };
    const std::vector<Case> cases = {
        {"Canvas",
         {"referenceResolution", "matchWidthOrHeight", "sortingOrder", "enabled", "minFontPixels"},
         {}},
        {"RectTransform",
         {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot", "shrinkToFit",
          "fitMargin"},
         {}},
        {"Image",
         {"color", "raycastTarget", "enabled", "texture", "fillAmount", "shape", "thickness"},
         {}},
        {"Text",
         {"color", "raycastTarget", "enabled", "text", "fontSize", "alignment", "wrap"},
         {}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "navigable"}, {}},
        {"VerticalLayoutGroup", {"padding", "spacing", "enabled"}, {}},
        {"ContentSizeFitter", {"horizontalFit", "verticalFit", "enabled"}, {}},
        {"Toggle", {"interactable", "enabled", "isOn", "offLabel"}, {"onValueChanged", "graphic"}},
        // Their values move other widgets (a fill, a handle, a caption), which the walk reads.
        {"Button", {"interactable", "enabled"}, {"onClick"}},
        {"Slider",
         {"interactable", "enabled"},
         {"minValue", "maxValue", "wholeNumbers", "value", "onValueChanged", "fillRect",
          "handleRect"}},
        // The option list is drawn afresh each frame while it is open.
        {"Dropdown",
         {"interactable", "enabled"},
         {"options", "value", "onValueChanged", "captionText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        const ClassInfo* info = Registry::find(c.widget);
        ASSERT_NE(info, nullptr);
        std::vector<std::string> stored, sorted = c.read;
        sorted.insert(sorted.end(), c.others.begin(), c.others.end());
        for (const FieldInfo& f : info->fields) stored.push_back(f.name);
        std::sort(stored.begin(), stored.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(stored, sorted);
    }
}
