// The brightness card of a first start, on the real main menu: it stands over the menu until
// the player is done, keeps the choice in the preferences, and a stored choice (or a run that
// is no player's first start) never shows it; the world's final pass takes the stored value.
#include <gtest/gtest.h>

#include "game/menus/BrightnessCard.h"
#include "platform/postfx.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

struct Menu : ContentScene {
    Menu() { PlayerPrefs::DeleteAll(); }
    ~Menu() { PlayerPrefs::DeleteAll(); }
    BrightnessCard& card() { return *first<BrightnessCard>(); }
    bool cardUp() { return find("Settings/BrightnessCard/Card")->activeInHierarchy(); }
};

}  // namespace

TEST(BrightnessCard, TheFirstStartShowsItOnceAndTheChoiceIsKept) {
    Menu m;
    ASSERT_TRUE(m.open("MainMenu")) << m.error;
    m.play(2);
    ASSERT_TRUE(m.cardUp());
    EXPECT_TRUE(m.card().Shown);
    EXPECT_FALSE(Brightness::Chosen());
    // The symbol takes the curve the slider sets: brighter as it moves up, black never grey.
    m.card().Level->setValue(1.6f);
    m.play(1);
    const float raised = m.card().Symbol->color.r;
    m.card().Level->setValue(0.8f);
    m.play(1);
    const float lowered = m.card().Symbol->color.r;
    EXPECT_GT(raised, 0.045f * 2);
    EXPECT_LT(lowered, 0.045f);
    EXPECT_GT(lowered, 0.f);

    m.card().Level->setValue(1.3f);
    m.card().Done();
    EXPECT_FALSE(m.cardUp());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Brightness::kKey, 0), 1.3f);
    EXPECT_TRUE(Brightness::Chosen());

    // The next start: the stored choice skips the card; the page's button brings it back at that
    // value.
    ASSERT_TRUE(m.open("MainMenu")) << m.error;
    m.play(2);
    EXPECT_FALSE(m.cardUp());
    // The accessibility page's Brightness button is bound to the card.
    auto* again = m.find("Settings/Accessibility/Page/Brightness")->GetComponent<Button>();
    ASSERT_NE(again, nullptr);
    again->onClick.Invoke();
    EXPECT_TRUE(m.cardUp());
    EXPECT_FLOAT_EQ(m.card().Level->value(), 1.3f);
}

TEST(BrightnessCard, ARunThatIsNoPlayersFirstStartNeverShowsIt) {
    Menu m;
    m.engine.brightnessChosen = true;
    ASSERT_TRUE(m.open("MainMenu")) << m.error;
    m.play(2);
    EXPECT_FALSE(m.cardUp());
    EXPECT_FALSE(PlayerPrefs::HasKey(Brightness::kKey)) << "nothing stored on its behalf";
}

TEST(BrightnessCard, TheCurveKeepsBlackAndWhiteAndHoldsToItsRange) {
    struct Case {
        float grey, brightness, shown;
    };
    const Case cases[] = {
        {0, 1.5f, 0},     {1, 0.5f, 1},           {0.25f, 1, 0.25f},      {0.25f, 2, 0.5f},
        {0.25f, 9, 0.5f}, {0.25f, 0.5f, 0.0625f}, {0.25f, 0.1f, 0.0625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Brightness::Apply(c.grey, c.brightness), c.shown, 1e-5f)
            << c.grey << " at " << c.brightness;
}
