#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/ui/UiFixture.h"

using namespace pf;

namespace {

// A menu script whose step the scene binds to a control.
class MenuProbe : public Behaviour {
  public:
    int calls = 0;
    void Changed() { ++calls; }
};
PF_REGISTER(MenuProbe, [](ClassBuilder<MenuProbe>& c) { c.step(PF_MEMBER(MenuProbe::Changed)); });

struct Counted {
    uitest::Screen screen;
    GameObject* root = nullptr;
    MenuProbe* probe = nullptr;
    Counted() {
        root = screen.canvas("Canvas");
        probe = screen.add<MenuProbe>(root, "MenuProbe");
    }
    // Binds the event to the probe's step, as a scene file would.
    void bind(Event& e) { e.bindings.push_back({root, "MenuProbe", "Changed"}); }
};

}  // namespace

TEST(WidgetEvents, SliderFiresOncePerChange) {
    struct Op {
        const char* what;  // "set", "quiet" (without notify), "min", "max"
        float value;
        float want;  // value afterwards
        int calls;   // events so far
    };
    // 3.2 rounds to the 3 already held, so no event; 3.6 gives 4 and the second event. 20 stops at
    // the maximum 10 and 11 ends there too, so only the first of them fires. The quiet 5 changes
    // the value silently, so setting 5 again is no change. NAN leaves the value alone.
    const std::vector<Op> ops = {
        {"set", 3, 3, 1},    {"set", 3, 3, 1},   {"set", 3.2f, 3, 1},  // rounds to 3
        {"set", 3.6f, 4, 2}, {"set", 20, 10, 3}, {"set", 11, 10, 3},   // clamped
        {"quiet", 5, 5, 3},  {"set", 5, 5, 3},   {"set", NAN, 5, 3},  {"set", -4, 0, 4},
    };
    Counted t;
    auto* slider = t.screen.add<Slider>(t.screen.rect("Slider", t.root, {300, 40}), "Slider");
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    t.bind(slider->onValueChanged);
    int listened = 0;
    // A listener added in code must count the same events as the binding.
    slider->onValueChanged.AddListener([&] { ++listened; });
    for (const Op& op : ops) {
        if (std::string(op.what) == "quiet")
            slider->setValueWithoutNotify(op.value);
        else
            slider->setValue(op.value);
        EXPECT_EQ(slider->value(), op.want) << op.what << " " << op.value;
        EXPECT_EQ(t.probe->calls, op.calls) << op.what << " " << op.value;
        EXPECT_EQ(listened, op.calls);
    }
}

TEST(WidgetEvents, ToggleFiresOncePerChange) {
    Counted t;
    GameObject* check = t.screen.panel("Check", t.root, {20, 20});
    auto* toggle = t.screen.add<Toggle>(t.screen.rect("Toggle", t.root, {40, 40}), "Toggle");
    toggle->graphic = check;
    t.bind(toggle->onValueChanged);
    struct Op {
        const char* what;  // "on", "off", "quiet-on", "click", "lock" (not interactable)
        bool want;
        int calls;
    };
    // The lock stops Click() but not the setter: setIsOn(false) afterwards still turns the toggle
    // off and fires the third event.
    const std::vector<Op> ops = {
        {"on", true, 1},       {"on", true, 1},   {"click", false, 2}, {"off", false, 2},
        {"quiet-on", true, 2}, {"lock", true, 2}, {"click", true, 2},  {"off", false, 3},
    };
    for (const Op& op : ops) {
        std::string w = op.what;
        if (w == "on") toggle->setIsOn(true);
        if (w == "off") toggle->setIsOn(false);
        if (w == "quiet-on") toggle->setIsOnWithoutNotify(true);
        if (w == "click") toggle->Click();
        if (w == "lock") toggle->interactable = false;
        EXPECT_EQ(toggle->isOn(), op.want) << w;
        EXPECT_EQ(t.probe->calls, op.calls) << w;
        // The check mark follows the value even when it was set without notify.
        EXPECT_EQ(check->GetComponent<Image>()->enabled, op.want) << "check mark after " << w;
    }
}

TEST(WidgetEvents, DropdownFiresOncePerChange) {
    Counted t;
    GameObject* box = t.screen.rect("Quality", t.root, {300, 50});
    auto* caption = t.screen.add<Text>(t.screen.rect("Label", box, {300, 50}), "Text");
    auto* drop = t.screen.add<Dropdown>(box, "Dropdown");
    drop->options = {"Low", "Medium", "High"};
    drop->captionText = caption;
    t.bind(drop->onValueChanged);
    struct Op {
        int set;
        bool quiet;
        int want, calls;
        const char* caption;
    };
    // Indexes are clamped to 0 to 2: 7 gives 2, already chosen, so no event, while -3 gives 0 and
    // fires. The quiet 1 still updates the caption.
    const std::vector<Op> ops = {
        {2, false, 2, 1, "High"}, {2, false, 2, 1, "High"},  {7, false, 2, 1, "High"},
        {-3, false, 0, 2, "Low"}, {1, true, 1, 2, "Medium"}, {1, false, 1, 2, "Medium"},
    };
    for (const Op& op : ops) {
        if (op.quiet)
            drop->setValueWithoutNotify(op.set);
        else
            drop->setValue(op.set);
        EXPECT_EQ(drop->value(), op.want) << op.set;
        EXPECT_EQ(t.probe->calls, op.calls) << op.set;
        EXPECT_EQ(caption->text, op.caption) << op.set;
    }
}

TEST(WidgetEvents, ButtonStepRunsThroughItsBinding) {
    Counted t;
    Button* b = t.screen.button("Start", t.root, {200, 80});
    t.bind(b->onClick);
    b->Click();
    EXPECT_EQ(t.probe->calls, 1);
    b->interactable = false;
    b->Click();
    EXPECT_EQ(t.probe->calls, 1);
    // Made interactable again so that the refusal below can come from the inactive object alone.
    b->interactable = true;
    b->gameObject().SetActive(false);
    b->Click();
    EXPECT_EQ(t.probe->calls, 1);
}
