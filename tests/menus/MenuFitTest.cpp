// The menus on every screen players use, from a wide desktop window to a narrow phone held
// upright and a tiny window: every control and every line of words a menu shows lies inside
// the screen, so nothing is cut off at the sides and everything can be reached by a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "game/menus/BrightnessCard.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

struct Size {
    int w, h;
};
const std::vector<Size> kScreens = {{1280, 720}, {2400, 1080}, {333, 777}, {320, 240}};

struct Menus : ContentScene {
    Size size;
    explicit Menus(Size s) : size(s) {
        PlayerPrefs::DeleteAll();
        engine.service<InputSystem>()->setScreenSize(s.w, s.h);
    }
    ~Menus() { PlayerPrefs::DeleteAll(); }

    // The controls and words shown under `root` that stick out of the screen, one line each.
    std::vector<std::string> outside(const std::string& root) {
        std::vector<std::string> found;
        GameObject* top = find(root);
        if (!top) return {"no " + root};
        if (!top->activeInHierarchy()) return {root + " is not shown"};
        walk(*top, root, found);
        return found;
    }
    void click(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(UI::Click(o)) << path << " cannot be tapped";
        play(2);
    }

  private:
    void walk(GameObject& o, const std::string& path, std::vector<std::string>& found) {
        if (!o.activeSelf()) return;
        const auto* text = o.GetComponent<Text>();
        bool shown = (text && text->enabled && !text->text.empty()) || o.GetComponent<Selectable>();
        if (const auto* rt = o.GetComponent<RectTransform>(); rt && shown) {
            Rect r = rt->screenRect();
            const float slack = 0.5f;  // rounding of a pixel's edge
            if (r.x < -slack || r.y < -slack || r.x + r.width > float(size.w) + slack ||
                r.y + r.height > float(size.h) + slack)
                found.push_back(path + " at " + std::to_string(int(r.x)) + "," +
                                std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) +
                                "x" + std::to_string(int(r.height)));
        }
        for (Transform* t : o.transform().children())
            walk(t->gameObject(), path + "/" + t->gameObject().name, found);
    }
};

std::string at(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

using Outside = std::vector<std::string>;

}  // namespace

TEST(MenusFit, TheMainMenuSettingsPagesAndBrightnessCardLieInsideEveryScreen) {
    for (Size s : kScreens) {
        SCOPED_TRACE(at(s));
        Menus m(s);
        ASSERT_TRUE(m.open("MainMenu")) << m.error;
        m.play(2);
        // A first start: the brightness card stands over the menu.
        EXPECT_EQ(m.outside("Settings/BrightnessCard/Card"), Outside{});
        m.click("Settings/BrightnessCard/Card/Done");

        EXPECT_EQ(m.outside("MenuUI/MainMenuSC"), Outside{});
        m.click("MenuUI/MainMenuSC/Settings");
        EXPECT_EQ(m.outside("Settings/Panel"), Outside{});
        m.click("Settings/Panel/Pages/Controls");
        EXPECT_EQ(m.outside("Settings/Panel/Controls/Page"), Outside{});
        m.click("Settings/Panel/Controls/Page/Back");
        m.click("Settings/Panel/Pages/Accessibility");
        EXPECT_EQ(m.outside("Settings/Accessibility/Page"), Outside{});
    }
}

TEST(MenusFit, ThePauseMenuAndItsSettingsLieInsideEveryScreen) {
    for (Size s : kScreens) {
        SCOPED_TRACE(at(s));
        Menus m(s);
        m.engine.brightnessChosen = true;
        ASSERT_TRUE(m.open("SampleScene")) << m.error;
        m.play(2);
        m.click("PauseMenu/PauseButton");
        EXPECT_EQ(m.outside("PauseMenu"), Outside{});
        m.click("PauseMenu/PauseMenuUI/Settings");
        EXPECT_EQ(m.outside("PauseMenu/Settings/Panel"), Outside{});
    }
}
