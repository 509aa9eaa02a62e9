// The objective line: which beat's line the story's own flags give; when it shows (a while after
// each change, when asked for, after standing still; or always, or never) and only while the
// player is free to move; and both restaurant visits played with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/ObjectiveLine.h"
#include "game/levels/restaurant/KitchenTableGaz.h"
#include "game/levels/restaurant/PattyPickUp.h"
#include "game/levels/restaurant/TablePickUpBread.h"
#include "game/levels/warehouse/PickUpTool.h"
#include "game/levels/warehouse/SitDownTriggerLevel3.h"
#include "game/levels/warehouse/TableColliderLevel3.h"
#include "game/levels/warehouse/Thankyou.h"
#include "game/menus/SettingsManager.h"
#include "platform/prefs.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Playthrough.h"

using namespace pf;

namespace {

// An objective line and the beats it reads, the beats' objects kept asleep: only their flags
// matter here.
struct Objectives : GameWorld {
    ObjectiveLine* line = nullptr;
    // `stored`: the setting as the store holds it; null for a new player.
    explicit Objectives(const char* stored) : GameWorld("Objectives", 0.01f) {
        Prefs::close();
        PlayerPrefs::DeleteAll();
        if (stored) PlayerPrefs::SetString("Objectives", stored);
        SettingsManager::Objectives = SettingsManager::ObjectiveShow::OnChange;
        line = add<ObjectiveLine>(object("ObjectiveLine"), "ObjectiveLine");
    }
    ~Objectives() {
        PlayerPrefs::DeleteAll();
        Prefs::close();
        SettingsManager::Objectives = SettingsManager::ObjectiveShow::OnChange;
        FirstPersonController::SpeedM = 1;
    }
    template <class T>
    T* beat(const char* cls) {
        GameObject* o = object(cls);
        o->SetActive(false);
        return add<T>(o, cls);
    }
};

}  // namespace

TEST(ObjectiveLine, TheWarehouseLineFollowsThePatty) {
    Objectives w("Always");
    auto* patty = w.beat<PattyPickUp>("PattyPickUp");
    w.line->patty = patty;
    w.frame();
    EXPECT_EQ(w.line->shown(), "Find the box of patties");
    patty->HasPatty = true;
    EXPECT_EQ(w.line->shown(), "Take the patties back to the restaurant");
    // Held still (a remark, a scare): no line, the objective stays.
    FirstPersonController::SpeedM = 0;
    EXPECT_EQ(w.line->shown(), "");
    EXPECT_EQ(w.line->objective(), "TakePatty");
    FirstPersonController::SpeedM = 1;
    EXPECT_EQ(w.line->shown(), "Take the patties back to the restaurant");
}

TEST(ObjectiveLine, TheStoredChoiceSaysWhenItShows) {
    struct Case {
        const char* stored;
        SettingsManager::ObjectiveShow read;
        const char* atFirst;      // on arrival
        const char* afterAWhile;  // ten seconds later
    };
    using Show = SettingsManager::ObjectiveShow;
    const Case cases[] = {
        // A new player reads each objective as it comes; it then gets out of the way.
        {nullptr, Show::OnChange, "Find the box of patties", ""},
        {"OnChange", Show::OnChange, "Find the box of patties", ""},
        {"Always", Show::Always, "Find the box of patties", "Find the box of patties"},
        {"Never", Show::Never, "", ""},
        // The switch it once was: on is always, off is never.
        {"True", Show::Always, "Find the box of patties", "Find the box of patties"},
        {"false", Show::Never, "", ""},
        {"sometimes", Show::OnChange, "Find the box of patties", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        Objectives w(c.stored);
        w.line->patty = w.beat<PattyPickUp>("PattyPickUp");
        w.frame();
        EXPECT_EQ(SettingsManager::Objectives, c.read);
        EXPECT_EQ(w.line->objective(), "FindPatty");
        EXPECT_EQ(w.line->shown(), c.atFirst);
        w.wait(10);
        EXPECT_EQ(w.line->shown(), c.afterAWhile);
    }
}

TEST(ObjectiveLine, OnChangeItShowsForAWhileFadesAndComesBackWhenWanted) {
    Objectives w(nullptr);
    auto* patty = w.beat<PattyPickUp>("PattyPickUp");
    w.line->patty = patty;
    w.frame();
    EXPECT_EQ(w.line->shown(), "Find the box of patties");
    w.wait(4.9f);
    EXPECT_FLOAT_EQ(w.line->alpha(), 1);
    w.wait(0.85f);  // half-way through the fade
    EXPECT_NEAR(w.line->alpha(), 0.5f, 0.05f);
    w.wait(1);
    EXPECT_EQ(w.line->shown(), "");
    // The key brings it back for another while.
    w.press(pf::Key::Tab);
    EXPECT_EQ(w.line->shown(), "Find the box of patties");
    w.wait(7);
    EXPECT_EQ(w.line->shown(), "");
    // A change while the player is held (the patty taken in a remark) waits for the release.
    FirstPersonController::SpeedM = 0;
    patty->HasPatty = true;
    w.wait(10);
    EXPECT_EQ(w.line->shown(), "");
    FirstPersonController::SpeedM = 1;
    w.frame();
    EXPECT_EQ(w.line->shown(), "Take the patties back to the restaurant");
    w.wait(7);
    EXPECT_EQ(w.line->shown(), "");
    // The settings switch it as the player chooses, at once.
    SettingsManager::Objectives = SettingsManager::ObjectiveShow::Always;
    EXPECT_EQ(w.line->shown(), "Take the patties back to the restaurant");
    SettingsManager::Objectives = SettingsManager::ObjectiveShow::Never;
    w.press(pf::Key::Tab);
    EXPECT_EQ(w.line->shown(), "");
}

TEST(ObjectiveLine, TheSecondVisitCooksBuildsAndEats) {
    Objectives w("Always");
    auto* stove = w.beat<KitchenTableGaz>("KitchenTableGaz");
    auto* bread = w.beat<TablePickUpBread>("TablePickUpBread");
    auto* table = w.beat<SitDownTriggerLevel3>("SitDownTriggerLevel3");
    auto* talk = w.beat<TableColliderLevel3>("TableColliderLevel3");
    w.line->stove = stove;
    w.line->bread = bread;
    w.line->table = table;
    w.line->talk = talk;
    w.frame();
    struct Step {
        std::function<void()> story;
        const char* shown;
    };
    const Step steps[] = {
        // The kitchen is locked until Dorvane has talked.
        {[] {}, "Talk to Dorvane at the window table"},
        {[&] { talk->IsDone = true; }, "Cook the patty on the stove"},
        {[&] { stove->IsDoneCompleatly = true; }, "Finish the burger at the bread table"},
        // The burger opens his talk again; the table, not the talk, is what comes next.
        {[&] {
             bread->BurgerIsCompleated = true;
             talk->IsDone = false;
         },
         "Eat at your table"},
        {[&] { table->Eated = true; }, ""},  // the talk and the scare take over
    };
    for (const Step& s : steps) {
        s.story();
        EXPECT_EQ(w.line->shown(), s.shown);
    }
}

TEST(ObjectiveLine, TheSecondWarehouseFreesGrivelAndLeaves) {
    Objectives w("Always");
    auto* tool = w.beat<PickUpTool>("PickUpTool");
    auto* captive = w.beat<Thankyou>("Thankyou");
    w.line->tool = tool;
    w.line->captive = captive;
    w.frame();
    EXPECT_EQ(w.line->shown(), "Find something to free Grivel");
    tool->HasTool = true;
    EXPECT_EQ(w.line->shown(), "Free Grivel");
    captive->GrivelIsFree = true;
    // The exit door opens only once the wrench is back on the bench.
    EXPECT_EQ(w.line->shown(), "Put the wrench back in the storeroom");
    tool->HasTool = false;
    EXPECT_EQ(w.line->shown(), "Leave through the exit door");
}

// The longest line, in each language, on a wide desktop, a wide phone, a phone held upright and
// a tiny window: every word of it lies inside the screen.
TEST(ObjectiveLine, TheLongestLineLiesInsideEveryScreen) {
    struct Size {
        int w, h;
        bool touch;  // the corner icon pushes the line to the right
    };
    const Size screens[] = {{1280, 720, false},
                            {2400, 1080, true},
                            {333, 777, false},
                            {333, 777, true},
                            {320, 240, false}};
    for (const char* language : {"", "de"}) {
        for (Size s : screens) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(s.w) + "x" +
                         std::to_string(s.h) + (s.touch ? " touch" : ""));
            Objectives w("Always");
            w.engine.mobile = s.touch;
            std::string error;
            ASSERT_TRUE(Language::Use(language, error)) << error;
            w.input->setScreenSize(s.w, s.h);
            auto* patty = w.beat<PattyPickUp>("PattyPickUp");
            patty->HasPatty = true;
            w.line->patty = patty;
            w.frame();
            std::string_view words = Language::Show(w.line->shown());
            ASSERT_EQ(std::string(w.line->shown()), "Take the patties back to the restaurant");
            UiSystem* ui = w.engine.service<UiSystem>();
            int drawn = 0, lines = 0;
            for (const ui::DrawItem& d : ui->buildDrawList()) {
                if (d.kind != ui::DrawItem::Kind::Text || d.text != words) continue;
                ++drawn;
                const float top = d.rect.y + d.rect.height;
                ui::BreakLines(d.text, d.fontSize, d.wrap ? d.rect.width : 0, ui->fontMetrics(),
                               [&](std::string_view line) {
                                   const float width = ui->fontMetrics().width(line, d.fontSize);
                                   const float bottom =
                                       top - float(lines + 1) * d.fontSize * ui::kLineSpacing;
                                   EXPECT_GE(d.rect.x, 0) << line;
                                   EXPECT_LE(d.rect.x + width, float(s.w)) << line;
                                   EXPECT_GE(bottom, 0) << line;
                                   EXPECT_LE(top, float(s.h)) << line;
                                   ++lines;
                               });
            }
            EXPECT_EQ(drawn, 1);
            // Wrapped at the margin, not a word a line: one line where there is room, two on a
            // phone held upright, three when the touch icon takes some of its width.
            EXPECT_LE(lines, s.w >= 1280 ? 1 : s.touch ? 3 : 2);
            ASSERT_TRUE(Language::Use("", error)) << error;
        }
    }
}

TEST(ObjectiveLine, NoBeatsNoLine) {
    Objectives w("Always");
    w.frame();
    EXPECT_EQ(w.line->objective(), "");
    EXPECT_EQ(w.line->shown(), "");
}

// Both restaurant visits played with the line on: each beat's line as the story moves on.
TEST(ObjectiveLine, TheRestaurantVisitsPlayedWithTheLineOn) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() /
        ("restaurant_objectives_" + std::to_string(::getpid()) + ".json");
    std::ofstream(prefs) << "{\"Objectives\": \"Always\"}";
    for (const char* script :
         {"content/scripts/restaurant/objectives.txt", "content/scripts/level3/objectives.txt"}) {
        SCOPED_TRACE(script);
        Playthrough run = Playthrough::play("--content content --prefs " + prefs.string() +
                                            " --script " + script);
        EXPECT_EQ(run.exitCode, 0) << run.said;
        EXPECT_EQ(run.said, "");
    }
    std::filesystem::remove(prefs);
}
