/*
 * Checks what one frame puts in the draw list: which widgets, in what order, and with what alpha,
 * size and text. The tests build canvases through uitest::Screen, run a frame and then read
 * s.ui->drawList(), so a changed widget needs another frame before it is read again. describe
 * turns the items into strings to compare content and order in one go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/UiFixture.h"

using namespace pf;

namespace {
class FpsProbe : public Behaviour {
  public:
    bool draw = true;
    void OnGUI() override {
        if (draw) GUI::Label({0, 698, 1280, 22}, " 60 fps", 22, {1, 1, 1, 1});
    }
};
PF_REGISTER(FpsProbe, [](ClassBuilder<FpsProbe>&) {});

std::vector<std::string> describe(const std::vector<ui::DrawItem>& items) {
    std::vector<std::string> out;
    // A GUI label belongs to no object, so it is named "-".
    for (const ui::DrawItem& d : items)
        out.push_back(
            (d.object ? d.object->name : std::string("-")) + ":" +
            (d.kind == ui::DrawItem::Kind::Text ? "text " + std::string(d.text) : "panel"));
    return out;
}
}  // namespace

TEST(UiDrawList, VisibleWidgetsInDrawOrderThenLabels) {
    uitest::Screen s;
    GameObject* hud = s.canvas("Hud", 1);
    // Made after Hud but with the lower sorting order, so its Backdrop must come first.
    GameObject* back = s.canvas("Back", 0);
    s.panel("Backdrop", back, {1920, 1080});
    GameObject* panel = s.panel("Panel", hud, {600, 300});
    panel->GetComponent<Image>()->color = {1, 0, 0, 0.5f};
    s.group(panel)->alpha = 0.5f;
    auto* text = s.add<Text>(s.rect("Title", panel, {600, 100}), "Text");
    text->text = "Paused";
    text->fontSize = 48;
    s.panel("Hidden", hud, {10, 10})->SetActive(false);
    s.panel("Clear", hud, {10, 10})->GetComponent<Image>()->color.a = 0;
    GameObject* off = s.scene->createObject("Fps");
    auto* fps = s.add<FpsProbe>(off, "FpsProbe");
    s.frame();

    const auto& items = s.ui->drawList();
    EXPECT_EQ(describe(items), (std::vector<std::string>{"Backdrop:panel", "Panel:panel",
                                                         "Title:text Paused", "-:text  60 fps"}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NEAR(items[1].alpha, 0.25f, 1e-6);  // colour alpha x group alpha
    EXPECT_NEAR(items[1].color.a, 0.25f, 1e-6);
    EXPECT_EQ(items[1].sortingOrder, 1);
    // Title takes 0.5 from the group on its parent; the panel image's own colour alpha must not
    // reach it, or this would be 0.25.
    EXPECT_NEAR(items[2].alpha, 0.5f, 1e-6);
    EXPECT_NEAR(items[2].fontSize, 32, 1e-4);  // 48 reference pixels at scale 2/3
    EXPECT_NEAR(items[2].rect.width, 400, 1e-3);
    EXPECT_EQ(items[3].alignment, Text::Align::UpperLeft);
    EXPECT_EQ(items[3].rect.y, 698);
    EXPECT_EQ(s.ui->labelCount(), 1u);

    // A label lasts one frame; the text of a widget is read afresh.
    fps->draw = false;
    text->text = "Resumed";
    s.frame();
    EXPECT_EQ(describe(s.ui->drawList()),
              (std::vector<std::string>{"Backdrop:panel", "Panel:panel", "Title:text Resumed"}));
}

TEST(UiDrawList, OpenDropdownListsItsOptionsOnTop) {
    uitest::Screen s;
    GameObject* canvas = s.canvas("Canvas");
    GameObject* box = s.panel("Quality", canvas, {300, 60});
    auto* drop = s.add<Dropdown>(box, "Dropdown");
    drop->options = {"Low", "High"};
    drop->setValueWithoutNotify(1);
    drop->Click();
    s.frame();
    const auto& items = s.ui->drawList();
    // The box itself, then two items per option, the second being its text. Value 1 is High, so
    // items[3] belongs to the chosen option.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[2].text, "Low");
    EXPECT_EQ(items[4].text, "High");
    EXPECT_NE(items[1].color, items[3].color);  // the chosen option stands out
}
