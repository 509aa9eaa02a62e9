// One-line remarks: armed by walking in, shown by E, spent by Space until the player walks in
// again; the differences of each member; and the fish zone.
#include <string>

#include "engine/core/ClassTable.h"
#include "game/conversation/BoxTrigger.h"
#include "game/conversation/FishCollider.h"
#include "game/conversation/FishWhentSleep.h"
#include "game/conversation/Remark.h"
#include "tests/conversation/Yard.h"

using namespace pf;

namespace {

// One remark class and what it should say. The expected text carries the speaker prefix that
// Yard::shown() puts before the line.
struct Member {
    const char* className;
    const char* text;  // the scene's Text01, or null where the words are fixed
    const char* shows;
};
// The tests below loop over this table, so a new remark class gets the shared checks by adding a
// row. PlayerWantToExit expects "other:" because it writes to DorvyText instead of PlayerText.
const Member kMembers[] = {
    {"BloodOnDoor", "Is that blood on the door?", "player: Is that blood on the door?"},
    {"TriggerDoorManBreathing", "Someone is breathing in there.",
     "player: Someone is breathing in there."},
    {"BoxTrigger", "Boxes of frozen patties.", "player: Boxes of frozen patties."},
    {"FishWhentSleep", "The fish is not moving.", "player: The fish is not moving."},
    {"WhyIsThereBlood", nullptr,
     "player: Hmm, why is there ketchup all over the floor? Someone should clean this up."},
    {"PlayerWantToExit", nullptr, "other: Wait sir! have a sit, your burger is almost done."},
};

// Adds the remark with the shared panels wired, gives it its text and runs one frame, so the tests
// start with a script that has already started. A null text leaves the class's own words alone.
Remark* place(Yard& yard, const Member& m) {
    auto* r = yard.script<Remark>(m.className, m.className);
    if (m.text) r->Text01 = m.text;
    yard.frame();
    return r;
}

}  // namespace

// Follows one full visit: E does nothing until an entry arms the remark, then shows the line and
// freezes the player, and Space closes it and frees the player. IsInside doubles as the armed
// flag, so Space clears it even though the player has not left, and a further E stays silent until
// the next entry.
TEST(Remark, EShowsTheLineSpaceSpendsItUntilTheNextVisit) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.className);
        Yard yard;
        Remark* r = place(yard, m);
        yard.press(Key::E);
        EXPECT_EQ(yard.shown(), "") << "not armed before the player walks in";
        r->OnTriggerEnter(*yard.player);
        EXPECT_TRUE(r->IsInside);
        EXPECT_TRUE(yard.ui.E->activeSelf());
        yard.press(Key::E);
        EXPECT_EQ(yard.shown(), m.shows);
        EXPECT_FALSE(yard.ui.E->activeSelf());
        EXPECT_EQ(FirstPersonController::SpeedM, 0);
        // A second is 100 frames of 10 ms, enough to show that the line has no short timeout.
        yard.wait(1);
        EXPECT_EQ(yard.shown(), m.shows) << "stays until Space";
        yard.press(Key::Space);
        EXPECT_EQ(yard.shown(), "");
        EXPECT_EQ(FirstPersonController::SpeedM, 1);
        EXPECT_FALSE(r->IsInside);
        yard.press(Key::E);
        EXPECT_EQ(yard.shown(), "") << "spent";
        // Space has already disarmed the remark, so it is the entry after this exit that arms it
        // again.
        r->OnTriggerExit(*yard.player);
        r->OnTriggerEnter(*yard.player);
        yard.press(Key::E);
        EXPECT_EQ(yard.shown(), m.shows) << "re-armed by walking in again";
    }
}

TEST(Remark, EdgeCasesOfTheKeys) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.className);
        {
            // E and Space in one frame: shown and hidden at once, the player free.
            Yard yard;
            Remark* r = place(yard, m);
            r->OnTriggerEnter(*yard.player);
            yard.press(Key::E, Key::Space);
            EXPECT_EQ(yard.shown(), "");
            EXPECT_EQ(FirstPersonController::SpeedM, 1);
            EXPECT_FALSE(r->IsInside);
        }
        {
            // Space with no line up: spent, and the prompt goes with it, since E does nothing
            // until the player walks in again.
            Yard yard;
            Remark* r = place(yard, m);
            r->OnTriggerEnter(*yard.player);
            yard.frame();
            EXPECT_TRUE(yard.ui.E->activeSelf());
            FirstPersonController::SpeedM = 0;
            yard.press(Key::Space);
            EXPECT_EQ(FirstPersonController::SpeedM, 1);
            EXPECT_FALSE(r->IsInside);
            EXPECT_FALSE(yard.ui.E->activeSelf());
            yard.press(Key::E);
            EXPECT_EQ(yard.shown(), "");
            r->OnTriggerExit(*yard.player);
            r->OnTriggerEnter(*yard.player);
            yard.frame();
            EXPECT_TRUE(yard.ui.E->activeSelf()) << "back on the way in";
        }
        {
            // E again while the line is up shows it again and keeps the player frozen.
            Yard yard;
            Remark* r = place(yard, m);
            r->OnTriggerEnter(*yard.player);
            yard.press(Key::E);
            yard.ui.Subtitle->SetActive(false);
            yard.press(Key::E);
            EXPECT_EQ(yard.shown(), m.shows);
            EXPECT_EQ(FirstPersonController::SpeedM, 0);
        }
    }
}

TEST(Remark, OnlyThePlayerLeavingDisarmsIt) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.className);
        Yard yard;
        Remark* r = place(yard, m);
        r->OnTriggerEnter(*yard.player);
        r->OnTriggerEnter(*yard.crate);
        r->OnTriggerExit(*yard.crate);
        yard.frame();
        EXPECT_TRUE(r->IsInside);
        EXPECT_TRUE(yard.ui.E->activeSelf());
        r->OnTriggerExit(*yard.player);
        yard.frame();
        EXPECT_FALSE(r->IsInside);
        EXPECT_FALSE(yard.ui.E->activeSelf());
    }
}

// A player may have more than one collider, so a second entry can arrive while the line is up.
// BoxTrigger skips it because IsInside is already true, which keeps the prompt from coming back
// over the line.
TEST(Remark, BoxTriggerIgnoresAnEntryWhileArmed) {
    Yard yard;
    auto* r = yard.script<BoxTrigger>("BoxTrigger");
    yard.frame();
    r->OnTriggerEnter(*yard.player);
    yard.press(Key::E);
    EXPECT_FALSE(yard.ui.E->activeSelf());
    r->OnTriggerEnter(*yard.player);  // a second collider of the player's
    EXPECT_FALSE(yard.ui.E->activeSelf());
    // The other remarks show the prompt again.
    auto* blood = yard.script<Remark>("BloodOnDoor");
    yard.frame();
    blood->OnTriggerEnter(*yard.player);
    // Both scripts share this yard's keys and panels, and the box remark is still armed, so it
    // hears this E too. That is why the check below looks at the prompt and not at the line.
    yard.press(Key::E);
    blood->OnTriggerEnter(*yard.player);
    EXPECT_TRUE(yard.ui.E->activeSelf());
}

// The two steps do the work of E and Space under the same IsInside guard. They are looked up by
// string, so the names must match the registered ones letter for letter.
TEST(Remark, FishWhentSleepStepsActOnlyInside) {
    Yard yard;
    auto* fish = yard.script<FishWhentSleep>("FishWhentSleep");
    fish->Text01 = "It looks sick.";
    yard.frame();
    fish->CallStep("fishInteracter");
    EXPECT_EQ(yard.shown(), "");
    fish->OnTriggerEnter(*yard.player);
    fish->CallStep("fishInteracter");
    EXPECT_EQ(yard.shown(), "player: It looks sick.");
    EXPECT_EQ(FirstPersonController::SpeedM, 0);
    fish->CallStep("skipFishInteractiobn");
    EXPECT_EQ(yard.shown(), "");
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_FALSE(fish->IsInside);
}

// The same guard holds for the steps here: sayRemark stands in for E and dismissRemark for Space,
// including the freeze and release of the player.
TEST(Remark, TheFrontDoorRemarkIsTappedAsItsKeysWork) {
    Yard yard;
    auto* door = yard.script<Remark>("PlayerWantToExit");
    yard.frame();
    door->CallStep("sayRemark");
    EXPECT_EQ(yard.shown(), "") << "not from outside the volume";
    door->OnTriggerEnter(*yard.player);
    EXPECT_EQ(yard.ui.E->activeSelf(), true);
    door->CallStep("sayRemark");
    EXPECT_EQ(yard.shown(), "other: Wait sir! have a sit, your burger is almost done.");
    EXPECT_EQ(FirstPersonController::SpeedM, 0);
    door->CallStep("dismissRemark");
    EXPECT_EQ(yard.shown(), "");
    EXPECT_EQ(FirstPersonController::SpeedM, 1);
    EXPECT_FALSE(door->IsInside);
}

TEST(Remark, FieldsAsTheScenesGiveThem) {
    struct Case {
        const char* className;
        bool hasText01;
        const char* label;  // the line label it writes
    };
    const Case cases[] = {
        {"BloodOnDoor", true, "PlayerText"},      {"BoxTrigger", true, "PlayerText"},
        {"WhyIsThereBlood", false, "PlayerText"}, {"TriggerDoorManBreathing", true, "PlayerText"},
        {"PlayerWantToExit", false, "DorvyText"}, {"FishWhentSleep", true, "PlayerText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const ClassInfo* info = Registry::find(c.className);
        ASSERT_NE(info, nullptr);
        // Compares presence both ways, so a Text01 field added to a remark with fixed words fails
        // here just as a missing one does elsewhere.
        EXPECT_EQ(info->field("Text01") != nullptr, c.hasText01);
        EXPECT_NE(info->field(c.label), nullptr);
        for (const char* f : {"E", "Subtitle", "PlayerTextGB", "DorvyTextGB", "IsInside"})
            EXPECT_NE(info->field(f), nullptr) << f;
        // Only the fish remark and the front door's have on-screen steps.
        const std::string name = c.className;
        EXPECT_EQ(info->steps.size(),
                  name == "FishWhentSleep" || name == "PlayerWantToExit" ? 2u : 0u);
    }
}

// Unlike the remarks, this zone needs no key: the player's entry swaps the fish and opens the
// text, and the player's exit swaps them back. The crate changes nothing in either direction.
TEST(FishCollider, FollowsThePlayerInAndOut) {
    Yard yard;
    auto* zone = yard.script<FishCollider>("FishCollider", "Tank");
    GameObject* relaxed = yard.object("RelaxedFish");
    GameObject* crazy = yard.object("CrazyFish");
    GameObject* panel = yard.object("FishTextGB");
    GameObject* hint = yard.object("SpaceToSkip");
    zone->RelaxedFish = relaxed, zone->CrazyFish = crazy, zone->TextGB = panel;
    zone->SpaceToSkip = hint;
    zone->FishText = yard.ui.DorvyText;
    zone->Text01 = "Blub... help...";
    // Switched off before the first frame, so "relaxed" in the first check proves that the zone
    // turned it on at the start.
    relaxed->SetActive(false);
    yard.frame();
    // Joins the names of the visible parts in a fixed order, so one comparison also catches a part
    // that should be hidden. With the player inside it gives "crazy+sub+panel", where the missing
    // "+hint" means the hint is off.
    auto state = [&] {
        return std::string(crazy->activeSelf() ? "crazy" : "") +
               (relaxed->activeSelf() ? "relaxed" : "") +
               (yard.ui.Subtitle->activeSelf() ? "+sub" : "") +
               (panel->activeSelf() ? "+panel" : "") + (hint->activeSelf() ? "+hint" : "");
    };
    EXPECT_EQ(state(), "relaxed+hint");
    // Neither the frozen 0 nor the normal 1, so a write of either value would show in the last
    // check.
    FirstPersonController::SpeedM = 0.5f;
    zone->OnTriggerEnter(*yard.crate);
    EXPECT_EQ(state(), "relaxed+hint") << "only the player";
    zone->OnTriggerEnter(*yard.player);
    EXPECT_EQ(state(), "crazy+sub+panel");
    EXPECT_EQ(yard.ui.DorvyText->text, "Blub... help...");
    // Still one after two entries, so the crate's entry logged nothing.
    EXPECT_EQ(yard.count("Spaming?"), 1);
    zone->OnTriggerExit(*yard.crate);
    EXPECT_EQ(state(), "crazy+sub+panel");
    zone->OnTriggerExit(*yard.player);
    EXPECT_EQ(state(), "relaxed+hint");
    yard.press(Key::E);
    yard.press(Key::Space);
    EXPECT_EQ(FirstPersonController::SpeedM, 0.5f) << "the fish never touches the player's speed";
}
