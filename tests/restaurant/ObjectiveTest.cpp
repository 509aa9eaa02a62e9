// The objective line: which beat's line the story's own flags give, shown only when turned on
// and while the player is free to move; and the first visit played with it on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "game/levels/ObjectiveLine.h"
#include "game/levels/restaurant/KitchenTableGaz.h"
#include "game/levels/restaurant/PattyPickUp.h"
#include "game/levels/restaurant/TablePickUpBread.h"
#include "game/levels/warehouse/PickUpTool.h"
#include "game/levels/warehouse/SitDownTriggerLevel3.h"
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
    // Owned by the world, not by this pointer. Its beat pointers stay unset until a test assigns
    // them, so each test chooses which beats the line can see.
    ObjectiveLine* line = nullptr;
    // The static is forced to false even when on is true, so a line that then shows must have got
    // its setting from the stored "True". The key is therefore written before the component is
    // added.
    explicit Objectives(bool on) : GameWorld("Objectives", 0.01f) {
        Prefs::close();
        PlayerPrefs::DeleteAll();
        if (on) PlayerPrefs::SetString("Objectives", "True");
        SettingsManager::ObjectivesOn = false;
        line = add<ObjectiveLine>(object("ObjectiveLine"), "ObjectiveLine");
    }
    // Preferences and the static flag outlive the world, so both are cleared here; otherwise a
    // test that turned the line on would leave it on for the next one in the same process.
    ~Objectives() {
        PlayerPrefs::DeleteAll();
        Prefs::close();
        SettingsManager::ObjectivesOn = false;
    }
    template <class T>
    T* beat(const char* cls) {
        // The object is switched off before the component goes on, so the beat is never attached
        // to an active object. Tests then set its flags by hand.
        GameObject* o = object(cls);
        o->SetActive(false);
        return add<T>(o, cls);
    }
};

}  // namespace

TEST(ObjectiveLine, TheWarehouseLineFollowsThePatty) {
    Objectives w(true);
    auto* patty = w.beat<PattyPickUp>("PattyPickUp");
    w.line->patty = patty;
    w.frame();
    EXPECT_EQ(w.line->shown(), "Find the box of patties");
    // No frame runs between setting the flag and asking again, so shown() has to work from the
    // flags at the moment of the call, not from text kept since the last frame.
    patty->HasPatty = true;
    EXPECT_EQ(w.line->shown(), "Take the patties back to the restaurant");
    // Held still (a remark, a scare): no line, the objective stays.
    FirstPersonController::SpeedM = 0;
    EXPECT_EQ(w.line->shown(), "");
    EXPECT_EQ(w.line->objective(), "TakePatty");
    // SpeedM is static too, and the destructor above does not restore it, so putting it back also
    // keeps the 0 from lasting beyond this check.
    FirstPersonController::SpeedM = 1;
    EXPECT_EQ(w.line->shown(), "Take the patties back to the restaurant");
}

TEST(ObjectiveLine, OffUntilTurnedOnAndOffAgain) {
    Objectives w(false);
    w.line->patty = w.beat<PattyPickUp>("PattyPickUp");
    w.frame();
    // The setting gates only shown(); objective() names the current beat even while the line is
    // off.
    EXPECT_EQ(w.line->objective(), "FindPatty");
    EXPECT_EQ(w.line->shown(), "");
    SettingsManager::ObjectivesOn = true;  // as the settings switch does
    EXPECT_EQ(w.line->shown(), "Find the box of patties");
    SettingsManager::ObjectivesOn = false;
    EXPECT_EQ(w.line->shown(), "");
}

TEST(ObjectiveLine, TheSecondVisitCooksBuildsAndEats) {
    Objectives w(true);
    auto* stove = w.beat<KitchenTableGaz>("KitchenTableGaz");
    auto* bread = w.beat<TablePickUpBread>("TablePickUpBread");
    auto* table = w.beat<SitDownTriggerLevel3>("SitDownTriggerLevel3");
    w.line->stove = stove;
    w.line->bread = bread;
    w.line->table = table;
    w.frame();
    struct Step {
        std::function<void()> story;
        const char* shown;
    };
    // The steps build on each other and no flag is cleared. By the third, the stove and the bread
    // are both done and the table is not, which must give "Eat at your table".
    const Step steps[] = {
        {[] {}, "Cook the patty on the stove"},
        {[&] { stove->IsDoneCompleatly = true; }, "Finish the burger at the bread table"},
        {[&] { bread->BurgerIsCompleated = true; }, "Eat at your table"},
        {[&] { table->Eated = true; }, ""},  // the talk and the scare take over
    };
    for (const Step& s : steps) {
        s.story();
        EXPECT_EQ(w.line->shown(), s.shown);
    }
}

TEST(ObjectiveLine, TheSecondWarehouseFreesGrivelAndLeaves) {
    Objectives w(true);
    auto* tool = w.beat<PickUpTool>("PickUpTool");
    auto* captive = w.beat<Thankyou>("Thankyou");
    w.line->tool = tool;
    w.line->captive = captive;
    w.frame();
    EXPECT_EQ(w.line->shown(), "Find something to free Grivel");
    tool->HasTool = true;
    EXPECT_EQ(w.line->shown(), "Free Grivel");
    // HasTool is still true here, so the captive's flag has to outrank the tool's.
    captive->GrivelIsFree = true;
    EXPECT_EQ(w.line->shown(), "Leave through the exit door");
}

TEST(ObjectiveLine, NoBeatsNoLine) {
    // Turned on but with no beat assigned: the line must cope with unset pointers and give empty
    // strings.
    Objectives w(true);
    w.frame();
    EXPECT_EQ(w.line->objective(), "");
    EXPECT_EQ(w.line->shown(), "");
}

TEST(ObjectiveLine, TheFirstVisitPlayedWithTheLineOn) {
    // The process id keeps test processes running at the same time from sharing one preferences
    // file.
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() /
        ("restaurant_objectives_" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run reads it.
    std::ofstream(prefs) << "{\"Objectives\": \"True\"}";
    Playthrough run = Playthrough::play("--content content --prefs " + prefs.string() +
                                        " --script content/scripts/restaurant/objectives.txt");
    EXPECT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    // The checks above are EXPECTs, which do not return on failure, so the file is removed even
    // when the run fails.
    std::filesystem::remove(prefs);
}
