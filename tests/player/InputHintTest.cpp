// Prompts and hints name the control for the device in use, and say what the prompt does.
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "game/conversation/Panels.h"
#include "game/conversation/Trigger.h"
#include "game/player/InputHint.h"
#include "platform/ui.h"
#include "tests/player/World.h"

using namespace pf;

namespace {

// The hint sits on the prompt itself and the label is its child, so hiding the prompt deactivates
// both. The hidden-hint test depends on that.
struct HintWorld : World {
    GameObject* prompt;
    Text* label;
    InputHint* hint;
    explicit HintWorld(Key key = Key::E) {
        prompt = object("E");
        label = add<Text>(object("Label", prompt), "Text");
        hint = add<InputHint>(prompt, "InputHint");
        hint->label = label;
        hint->key = key;
    }
    // The device in use after one frame of its input.
    void use(InputDevice d) {
        // Each case presses, runs a frame that sees the press, then releases; the closing frame
        // takes in the release, so nothing is still held at the next switch. F2 and North are used
        // because no expected label names them.
        switch (d) {
            case InputDevice::KeyboardMouse:
                input->keyDown(Key::F2), frame(), input->keyUp(Key::F2);
                break;
            case InputDevice::Gamepad:
                input->padButtonDown(PadButton::North), frame(),
                    input->padButtonUp(PadButton::North);
                break;
            case InputDevice::Touch:
                input->touchDown(4, {5, 5}), frame(), input->touchUp(4);
                break;
        }
        frame();
    }
};

}  // namespace

TEST(InputHint, WordsForEachDevice) {
    // A null text or touchText leaves the hint's default in place. The default gives key, two
    // spaces and action, as in "E  Talk"; with an empty action the spaces go too, leaving "E". On
    // touch it shows the action alone, or the key when there is no action. Key T has no pad
    // button, so the pad text keeps "Press T".
    const struct {
        const char* name;
        Key key;
        const char* text;  // null: the prompt's default template
        const char* touchText;
        const char* action;
        const char* keyboard;
        const char* pad;
        const char* touch;
    } cases[] = {
        {"talk prompt", Key::E, nullptr, nullptr, "Talk", "E  Talk", "A  Talk", "Talk"},
        {"open prompt", Key::E, nullptr, nullptr, "Open", "E  Open", "A  Open", "Open"},
        {"a plain key prompt", Key::E, nullptr, nullptr, "", "E", "A", "E"},
        {"continue hint", Key::Space, "{key} to continue", "Tap to continue", "",
         "Space to continue", "B to continue", "Tap to continue"},
        {"stand-up hint", Key::Space, "Hold {key} to stand up", "Hold Stand up", "",
         "Hold Space to stand up", "Hold B to stand up", "Hold Stand up"},
        {"a key no button works", Key::T, "Press {key}", "Tap the keypad", "", "Press T", "Press T",
         "Tap the keypad"},
    };
    for (const auto& c : cases) {
        HintWorld w(c.key);
        if (c.text) w.hint->text = c.text;
        if (c.touchText) w.hint->touchText = c.touchText;
        w.hint->action = c.action;
        w.use(InputDevice::KeyboardMouse);
        EXPECT_EQ(w.label->text, c.keyboard) << c.name;
        w.use(InputDevice::Gamepad);
        EXPECT_EQ(w.label->text, c.pad) << c.name;
        w.use(InputDevice::Touch);
        EXPECT_EQ(w.label->text, c.touch) << c.name;
        // Going back to the keyboard shows that the touch wording does not stick once it has
        // replaced the template.
        w.use(InputDevice::KeyboardMouse);
        EXPECT_EQ(w.label->text, c.keyboard) << c.name << ", back at the keyboard";
    }
}

TEST(InputHint, TheZoneThatShowsThePromptSaysWhatItDoes) {
    // Two zones share one prompt, as the scenes' scripts share ConversationUI/E: the prompt
    // reads what the zone the player walked into does, right in the frame it shows.
    HintWorld w;
    w.prompt->SetActive(false);
    GameObject* player = w.object("Player");
    player->tag = "Player";
    auto* body = w.add<Collider>(player, "BoxCollider");
    w.frame();
    bool inside = false;
    EXPECT_TRUE(panels::Arrive(*body, true, inside, w.prompt, "Sit"));
    EXPECT_TRUE(w.prompt->activeSelf());
    EXPECT_EQ(w.label->text, "E  Sit");
    EXPECT_TRUE(panels::Leave(*body, inside, w.prompt));
    EXPECT_FALSE(w.prompt->activeSelf());
    w.use(InputDevice::Gamepad);
    EXPECT_TRUE(panels::Arrive(*body, true, inside, w.prompt, "Talk"));
    EXPECT_EQ(w.label->text, "A  Talk");
    // Not allowed: nothing shown, the words stay.
    panels::Leave(*body, inside, w.prompt);
    EXPECT_FALSE(panels::Arrive(*body, false, inside, w.prompt, "Open"));
    EXPECT_FALSE(w.prompt->activeSelf());
    EXPECT_EQ(w.label->text, "A  Talk");
    // A prompt without a hint is only shown; no prompt at all is no crash.
    GameObject* bare = w.object("Bare");
    bare->SetActive(false);
    InputHint::Offer(bare, "Talk");
    EXPECT_TRUE(bare->activeSelf());
    InputHint::Offer(nullptr, "Talk");
}

TEST(InputHint, AHiddenHintCatchesUpWhenItShows) {
    HintWorld w(Key::Space);
    w.hint->text = "{key} to continue";
    w.hint->touchText = "Tap to continue";
    w.frame();
    EXPECT_EQ(w.label->text, "Space to continue");
    w.prompt->SetActive(false);
    w.use(InputDevice::Touch);
    w.prompt->SetActive(true);
    // The touch happened while the hint was inactive and no frame follows SetActive, so activation
    // itself has to refresh the text.
    EXPECT_EQ(w.label->text, "Tap to continue") << "before the next frame draws it";
}

TEST(InputHint, APromptNamesTheKeyTheInteractKeyIsBoundTo) {
    Prefs::close();  // an empty store kept in memory
    {
        // The inner scope destroys the world before the store is closed again below.
        HintWorld w;
        w.hint->action = "Talk";
        w.use(InputDevice::KeyboardMouse);
        EXPECT_EQ(w.label->text, "E  Talk");
        // The binding changes under a running hint, and a single frame must be enough for the
        // label to follow from E to F.
        Prefs::store().setString("KeyBinding.E", "F");
        w.frame();
        EXPECT_EQ(w.label->text, "F  Talk");
        w.use(InputDevice::Gamepad);
        EXPECT_EQ(w.label->text, "A  Talk") << "the pad's A works E whatever key E is on";
    }
    // Drops the F binding, so a later test finds an empty store and E on its own key.
    Prefs::close();
}
