// The player's key bindings: a swap table kept in the preference store, applied where keys
// come in, so game code keeps asking for its own keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyBindings.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/input.h"

using namespace pf;
using Outcome = Input::Rebinding::Outcome;

namespace {

constexpr float kDt = 1.f / 60;

// An engine with the input service on an empty preference store. It collects logged warnings, and
// leaves out lines of other levels, so that tests can compare them exactly.
struct Rig {
    Engine engine;
    InputSystem* input;
    std::vector<std::string> warnings;
    Rig() {
        Prefs::close();  // an empty store kept in memory
        engine.installServices();
        input = engine.service<InputSystem>();
        engine.log().setFile(nullptr);
        // The observer holds a pointer to this Rig, so a Rig must stay where it was built.
        engine.log().addObserver([this](LogLevel level, std::string_view l) {
            if (level == LogLevel::Warning) warnings.emplace_back(l);
        });
    }
    // The store is shared by the whole process; closing it keeps one test's bindings from reaching
    // the next.
    ~Rig() { Prefs::close(); }
    void frame() { engine.step(kDt); }
    // Down and up in one gap: after the frame the down edge is readable, and the up edge follows
    // in the next one.
    void tap(Key key) {
        input->keyDown(key);
        input->keyUp(key);
        frame();
    }
};

// Which keys the player presses for E, F, G, Space, in that order.
std::vector<Key> boundEFGSpace(const KeyBindings& b) {
    return {b.boundKey(Key::E), b.boundKey(Key::F), b.boundKey(Key::G), b.boundKey(Key::Space)};
}

}  // namespace

TEST(KeyBindings, RebindSwapsAndRefusesTheKeysThatNeverMove) {
    // One rebind call and what it should leave behind. The displaced key is the game key that sat
    // on the wanted key and takes over the old one; it is None when nothing was swapped.
    struct Step {
        Key gameKey, key;
        Outcome outcome;
        Key displaced;
        std::vector<Key> after;  // bound keys of E, F, G, Space
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the case of two moves, E and F first trade places. Space then asks for F, which E holds
    // by now, so E is the one displaced and takes Space's old key, while F stays on E. In the case
    // of going home, F holds the key E and gets its own key back.
    const Case cases[] = {
        {"onto a key the game does not read",
         {{Key::E, Key::F, Outcome::Swapped, Key::F, {Key::F, Key::E, Key::G, Key::Space}}}},
        {"onto another action's key: that action takes the old key",
         {{Key::E,
           Key::Space,
           Outcome::Swapped,
           Key::Space,
           {Key::Space, Key::F, Key::G, Key::E}}}},
        {"again onto a key that is taken by the first move",
         {{Key::E, Key::F, Outcome::Swapped, Key::F, {Key::F, Key::E, Key::G, Key::Space}},
          {Key::Space, Key::F, Outcome::Swapped, Key::E, {Key::Space, Key::E, Key::G, Key::F}}}},
        {"back home undoes the swap",
         {{Key::E, Key::F, Outcome::Swapped, Key::F, {Key::F, Key::E, Key::G, Key::Space}},
          {Key::E, Key::E, Outcome::Swapped, Key::F, {Key::E, Key::F, Key::G, Key::Space}}}},
        {"onto the key it is on",
         {{Key::E, Key::E, Outcome::Unchanged, Key::None, {Key::E, Key::F, Key::G, Key::Space}}}},
        {"onto a walking key",
         {{Key::E, Key::W, Outcome::Refused, Key::None, {Key::E, Key::F, Key::G, Key::Space}}}},
        {"a walking key itself",
         {{Key::UpArrow,
           Key::E,
           Outcome::Refused,
           Key::None,
           {Key::E, Key::F, Key::G, Key::Space}}}},
        {"onto the primary pointer",
         {{Key::E,
           Key::Mouse0,
           Outcome::Refused,
           Key::None,
           {Key::E, Key::F, Key::G, Key::Space}}}},
        {"onto fullscreen",
         {{Key::E, Key::F11, Outcome::Refused, Key::None, {Key::E, Key::F, Key::G, Key::Space}}}},
        {"onto no key",
         {{Key::E, Key::None, Outcome::Refused, Key::None, {Key::E, Key::F, Key::G, Key::Space}}}},
        {"onto the other mouse buttons",
         {{Key::E,
           Key::Mouse1,
           Outcome::Swapped,
           Key::Mouse1,
           {Key::Mouse1, Key::F, Key::G, Key::Space}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps of a case build on one table, and each case starts from a new one.
        KeyBindings b;
        for (const Step& s : c.steps) {
            Input::Rebinding r = b.rebind(s.gameKey, s.key);
            EXPECT_EQ(r.outcome, s.outcome);
            EXPECT_EQ(r.displaced, s.displaced);
            EXPECT_EQ(boundEFGSpace(b), s.after);
        }
        // Every key still gives exactly one game key.
        for (int k = 1; k < int(Key::Count); ++k)
            EXPECT_EQ(b.boundKey(b.gameKeyFor(Key(k))), Key(k)) << KeyName(Key(k));
    }
}

// Loads whole preference files and checks both the resulting table and the exact warnings. A
// refused entry leaves the other keys usable.
TEST(KeyBindings, LoadTakesWhatHoldsAndWarnsOfTheRest) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<Key> bound;  // E, F, G, Space
        std::vector<std::string> warnings;
    };
    // In the ring of three, E takes F and F takes G, which leaves the key E free and G without
    // one, so G gets E. In the last case Space stands first in the file, yet E keeps F, so the
    // order of the file does not decide. F then gets the free key E. A value that is not text
    // shows up in the warning as an empty name.
    const Case cases[] = {
        {"nothing stored", "{}", {Key::E, Key::F, Key::G, Key::Space}, {}},
        {"one half of a swap is completed",
         R"({"KeyBinding.E": "F"})",
         {Key::F, Key::E, Key::G, Key::Space},
         {}},
        {"both halves",
         R"({"KeyBinding.E": "F", "KeyBinding.F": "E"})",
         {Key::F, Key::E, Key::G, Key::Space},
         {}},
        {"a ring of three",
         R"({"KeyBinding.E": "F", "KeyBinding.F": "G"})",
         {Key::F, Key::G, Key::E, Key::Space},
         {}},
        {"a key on itself", R"({"KeyBinding.E": "E"})", {Key::E, Key::F, Key::G, Key::Space}, {}},
        {"unknown key name",
         R"({"KeyBinding.E": "Banana"})",
         {Key::E, Key::F, Key::G, Key::Space},
         {"[input] key binding \"KeyBinding.E\": \"Banana\" is not a key name; ignored"}},
        {"not a text",
         R"({"KeyBinding.E": 7})",
         {Key::E, Key::F, Key::G, Key::Space},
         {"[input] key binding \"KeyBinding.E\": \"\" is not a key name; ignored"}},
        {"names are exact",
         R"({"KeyBinding.E": "space"})",
         {Key::E, Key::F, Key::G, Key::Space},
         {"[input] key binding \"KeyBinding.E\": \"space\" is not a key name; ignored"}},
        {"onto a walking key",
         R"({"KeyBinding.Space": "W"})",
         {Key::E, Key::F, Key::G, Key::Space},
         {"[input] key binding \"KeyBinding.Space\": \"W\" ignored: W cannot be bound"}},
        {"a walking key moved",
         R"({"KeyBinding.W": "G"})",
         {Key::E, Key::F, Key::G, Key::Space},
         {"[input] key binding \"KeyBinding.W\": \"G\" ignored: W cannot be moved"}},
        {"two on one key: the first in key order keeps it",
         R"({"KeyBinding.Space": "F", "KeyBinding.E": "F"})",
         {Key::F, Key::E, Key::G, Key::Space},
         {"[input] key binding \"KeyBinding.Space\": \"F\" ignored: F is already bound to E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsStore store;
        std::string error;
        // A file that does not parse would make the checks below meaningless, so the case stops
        // there.
        ASSERT_TRUE(store.parse(c.file, error)) << error;
        KeyBindings b;
        b.rebind(Key::G, Key::H);  // whatever was there before is replaced
        std::vector<std::string> warnings;
        b.load(store, warnings);
        EXPECT_EQ(boundEFGSpace(b), c.bound);
        EXPECT_EQ(warnings, c.warnings);
        // Going from a key to its game key and back must return the same key, even after refused
        // or half-given entries. If it failed, some key would be lost or shared.
        for (int k = 1; k < int(Key::Count); ++k)
            EXPECT_EQ(b.boundKey(b.gameKeyFor(Key(k))), Key(k)) << KeyName(Key(k));
    }
}

TEST(KeyBindings, StoredAsTheKeysThatMovedAndRemovedOnReset) {
    PrefsStore store;
    store.setString("KeyBinding.W", "E");  // a bad entry goes with the next write
    // A setting that is not a binding; it has to survive both writes.
    store.setFloat("MouseSensitivity", 150);
    KeyBindings b;
    b.rebind(Key::E, Key::F);
    b.rebind(Key::LeftShift, Key::Mouse1);
    b.store(store);
    // Both halves of a swap are written, one entry for each key that moved. The bad entry for W is
    // gone, and keys on their own place have no entry.
    EXPECT_EQ(store.serialize(),
              "{\n  \"KeyBinding.E\": \"F\",\n  \"KeyBinding.F\": \"E\",\n"
              "  \"KeyBinding.LeftShift\": \"Mouse1\",\n  \"KeyBinding.Mouse1\": \"LeftShift\",\n"
              "  \"MouseSensitivity\": 150.0\n}\n");
    // Resets the table in memory; the stored entries go with the store call that follows.
    b.reset();
    EXPECT_TRUE(b.identity());
    b.store(store);
    EXPECT_EQ(store.serialize(), "{\n  \"MouseSensitivity\": 150.0\n}\n");
}

TEST(KeyBindings, PressesArriveAsTheBoundGameKey) {
    Rig rig;
    // Written straight to the store, past Input::rebind, to show that the input service picks up
    // the change by itself.
    Prefs::store().setString("KeyBinding.E", "F");
    rig.tap(Key::F);
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_FALSE(Input::GetKeyDown(Key::F));
    // Lets the up edge of the first tap pass, so the checks after the next tap see that tap alone.
    rig.frame();
    rig.tap(Key::E);  // the old key now gives what F gave
    EXPECT_FALSE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKeyDown(Key::F));
    EXPECT_EQ(Input::boundKey(Key::E), Key::F);
    // The label names the key the player has to press, not the game key that was asked for.
    EXPECT_EQ(Input::keyLabel(Key::E), "F");
    EXPECT_EQ(Input::keyLabel(Key::LeftShift), "Left Shift");
    EXPECT_TRUE(rig.warnings.empty());

    // A change of the store is read at the next key or frame.
    Prefs::store().remove("KeyBinding.E");
    rig.tap(Key::E);
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_EQ(Input::keyLabel(Key::E), "E");
}

TEST(KeyBindings, AKeyHeldWhileItsBindingChangesGoesUpAsWhatItWentDownAs) {
    Rig rig;
    rig.input->keyDown(Key::F);
    rig.frame();
    EXPECT_TRUE(Input::GetKey(Key::F));
    // F is physically down at this moment and went down as the game key F.
    EXPECT_EQ(Input::rebind(Key::E, Key::F).outcome, Outcome::Swapped);
    rig.input->keyUp(Key::F);
    rig.frame();
    // The release must arrive as F too. Sent through the new binding it would reach E, and F would
    // stay held with no key left to let it go.
    EXPECT_TRUE(Input::GetKeyUp(Key::F));
    EXPECT_FALSE(Input::GetKey(Key::E));
    // The next press is a new one and goes through the new binding.
    rig.tap(Key::F);
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
}

TEST(KeyBindings, RebindAndResetWriteTheStore) {
    Rig rig;
    Input::Rebinding r = Input::rebind(Key::E, Key::Space);
    EXPECT_EQ(r.outcome, Outcome::Swapped);
    EXPECT_EQ(r.displaced, Key::Space);
    EXPECT_EQ(Prefs::store().getString("KeyBinding.E", ""), "Space");
    EXPECT_EQ(Prefs::store().getString("KeyBinding.Space", ""), "E");
    rig.tap(Key::Space);
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    // W is one of the keys that never move. The refusal leaves the store as it was, with the two
    // entries of the swap.
    EXPECT_EQ(Input::rebind(Key::E, Key::W).outcome, Outcome::Refused);
    EXPECT_EQ(Prefs::store().size(), 2u);
    Input::resetBindings();
    // The reset removes the stored entries and also takes effect for the next key, as the taps
    // below show.
    EXPECT_EQ(Prefs::store().size(), 0u);
    rig.tap(Key::Space);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::E));
}

TEST(KeyBindings, ABadStoredBindingIsWarnedOfOnce) {
    Rig rig;
    Prefs::store().setString("KeyBinding.E", "Banana");
    // The frame makes the service read the store, and this is where the warning comes.
    rig.frame();
    Prefs::store().setFloat("AudioVolume", 50);  // the store changed, the binding did not
    rig.frame();
    // Comparing the whole list proves both that the warning came and that the second change of the
    // store did not repeat it.
    EXPECT_EQ(rig.warnings, (std::vector<std::string>{
                                "[input] key binding \"KeyBinding.E\": \"Banana\" is not a key "
                                "name; ignored"}));
    // The refused entry leaves E on its own key.
    rig.tap(Key::E);
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
}

TEST(KeyBindings, ListeningHearsTheNextKeyAndGivesItToNothing) {
    Rig rig;
    Input::listenForKey(true);
    EXPECT_TRUE(Input::listening());
    rig.input->pointerDown(0);  // the pointer still clicks
    rig.frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A pointer press is not taken as the key listened for, so the player can still click while
    // the game waits.
    EXPECT_EQ(Input::heardKey(), Key::None);
    rig.input->keyDown(Key::Escape);
    rig.frame();
    // The key is reported for this one frame; after the next it reads None again, so the caller
    // has to look every frame.
    EXPECT_EQ(Input::heardKey(), Key::Escape);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    // Hearing a key ends the listening, so another key needs a new call.
    EXPECT_FALSE(Input::listening());
    rig.input->keyUp(Key::Escape);  // its release is not the game's either
    rig.frame();
    EXPECT_EQ(Input::heardKey(), Key::None);
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    // A full new press after the swallowed one reaches the game as usual.
    rig.tap(Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));

    // Stopped before a key came: nothing heard, the key is the game's.
    Input::listenForKey(true);
    Input::listenForKey(false);
    rig.tap(Key::E);
    EXPECT_EQ(Input::heardKey(), Key::None);
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
}

TEST(KeyBindings, KeyLabelsForPlayers) {
    // Labels are meant for reading and differ from the names in the preference store, where the
    // same keys are LeftShift and Mouse1.
    const std::pair<Key, const char*> cases[] = {
        {Key::E, "E"},
        {Key::Space, "Space"},
        {Key::LeftShift, "Left Shift"},
        {Key::Alpha1, "1"},
        {Key::LeftControl, "Left Ctrl"},
        {Key::Escape, "Esc"},
        {Key::Return, "Enter"},
        {Key::UpArrow, "Up"},
        {Key::F5, "F5"},
        {Key::Mouse1, "Right Mouse"},
    };
    for (const auto& [key, label] : cases) EXPECT_EQ(KeyLabel(key), label) << KeyName(key);
}

TEST(DesktopLook, TheCaptureSettingIsOnUnlessItReadsFalse) {
    struct Case {
        const char* file;
        bool allowed;
    };
    // Just the text "false", in upper or lower case, turns the setting off. A missing entry, a
    // longer word such as "Falsey" and the number 0 leave it on.
    const Case cases[] = {
        {"{}", true},
        {R"({"MouseCapture": "True"})", true},
        {R"({"MouseCapture": "False"})", false},
        {R"({"MouseCapture": "false"})", false},
        {R"({"MouseCapture": "FALSE"})", false},
        {R"({"MouseCapture": "Falsey"})", true},
        {R"({"MouseCapture": 0})", true},
    };
    Rig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        ASSERT_TRUE(Prefs::store().parse(c.file, error)) << error;
        EXPECT_EQ(Input::mouseCaptureAllowed(), c.allowed);
    }
    // Changed while the game runs (the controls page): read again at once.
    Prefs::store().setString("MouseCapture", "True");
    // No frame is stepped between the change and the question, so the answer cannot come from a
    // value kept since the last frame.
    EXPECT_TRUE(Input::mouseCaptureAllowed());
    Prefs::store().setString("MouseCapture", "False");
    EXPECT_FALSE(Input::mouseCaptureAllowed());
}

TEST(DesktopLook, AHeldViewCountsForTheFrameThatReportedIt) {
    Rig rig;
    EXPECT_FALSE(rig.input->lookFrozen());
    rig.frame();
    // The report holds until the next frame and then lapses, so whoever freezes the view has to
    // repeat it each step. If the reporter goes away, the look is freed by itself.
    Input::reportLookFrozen();  // as the player does in its step
    EXPECT_TRUE(rig.input->lookFrozen());
    rig.frame();  // said no more
    EXPECT_FALSE(rig.input->lookFrozen());
}
