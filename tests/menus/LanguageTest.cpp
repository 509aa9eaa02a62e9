// The language of the words on screen: chosen on the settings screen and kept in the store,
// and a German line for every text the player can read on the main menu, the intro card, the
// first visit, the pause menu, the settings and the end screens.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/ui/UiSystem.h"
#include "game/conversation/DialogueFile.h"
#include "game/conversation/DialogueText.h"
#include "game/player/HingedDoor.h"
#include "game/player/InputHint.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "tests/menus/Menus.h"
#include "tests/support/ContentScene.h"
#include "tests/support/StoryScenes.h"

using namespace pf;

namespace {

// The settings screen with the language list, the captions switch and the objective line's choice.
struct LanguageSettings : MenuWorld {
    SettingsScreen screen;
    Dropdown* language = nullptr;
    Toggle* captions = nullptr;
    Dropdown* objectives = nullptr;
    LanguageSettings() : MenuWorld("Menu") {
        screen.build(*this);
        GameObject* panel = &screen.manager->gameObject().transform().Find("Panel")->gameObject();
        language = add<Dropdown>(object("Language", panel), "Dropdown");
        language->options = {"English", "Deutsch"};
        captions = add<Toggle>(object("Captions", panel), "Toggle");
        objectives = add<Dropdown>(object("Objectives", panel), "Dropdown");
        objectives->options = {"On change", "Always", "Never"};
        screen.manager->_DropDown_Language = language;
        screen.manager->LanguageCodes = {"en", "de"};
        screen.manager->_Toggle_Captions = captions;
        screen.manager->_DropDown_Objectives = objectives;
        SettingsManager::CaptionsOn = false;
        SettingsManager::Objectives = SettingsManager::ObjectiveShow::OnChange;
    }
    ~LanguageSettings() {
        std::string error;
        Language::Use("", error);
        SettingsManager::CaptionsOn = false;
        SettingsManager::Objectives = SettingsManager::ObjectiveShow::OnChange;
    }
};

}  // namespace

TEST(SettingsLanguage, ANewPlayerReadsTheWordsAsWrittenAndStoresNothing) {
    LanguageSettings w;
    w.frame();
    EXPECT_EQ(Language::Current(), "");
    EXPECT_EQ(w.language->value(), 0);
    EXPECT_FALSE(w.captions->isOn());
    EXPECT_EQ(w.objectives->value(), 0);  // on change
    for (const char* key : {"Language", "Captions", "Objectives"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(w.warnings.empty()) << w.warnings.front();
}

// Setting the list's value runs the whole path: index 1 becomes "de" through LanguageCodes, the
// table is loaded and the code is stored. Index 0 stores "en" but leaves Current() empty, so the
// stored code and the current one differ for English.
TEST(SettingsLanguage, ChoosingALanguageShowsItAndKeepsIt) {
    LanguageSettings w;
    w.frame();
    w.language->setValue(1);
    EXPECT_EQ(Language::Current(), "de");
    EXPECT_EQ(Language::Show("Settings"), "Einstellungen");
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "de");
    w.language->setValue(0);
    EXPECT_EQ(Language::Current(), "");
    EXPECT_EQ(Language::Show("Settings"), "Settings");
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "en");
}

// The choice has to be in the store before the first frame, as that is when the screen reads it.
TEST(SettingsLanguage, TheStoredChoiceIsAppliedWhenTheScreenStarts) {
    struct Case {
        const char* stored;
        int shownIndex;
        const char* current;
        size_t warnings;
    };
    // A code that cannot be used falls back to index 0 with one warning, yet stays in the store:
    // "fr" is still "fr" afterwards.
    for (const Case& c : std::vector<Case>{{"de", 1, "de", 0},
                                           {"en", 0, "", 0},
                                           // No table for it: the words as written, said once.
                                           {"fr", 0, "", 1},
                                           {"../de", 0, "", 1}}) {
        // Each case gets its own screen, so the start step runs again and the warnings counted
        // belong to this case alone.
        LanguageSettings w;
        PlayerPrefs::SetString("Language", c.stored);
        w.frame();
        EXPECT_EQ(w.language->value(), c.shownIndex) << c.stored;
        EXPECT_EQ(Language::Current(), c.current) << c.stored;
        EXPECT_EQ(w.warnings.size(), c.warnings) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetString("Language"), c.stored);  // loading stores nothing
    }
}

TEST(SettingsLanguage, TheCaptionsSwitchAndTheObjectiveChoiceStoreAndApply) {
    LanguageSettings w;
    PlayerPrefs::SetString("Objectives", "true");  // the switch it once was
    w.frame();
    EXPECT_FALSE(SettingsManager::CaptionsOn);
    EXPECT_EQ(SettingsManager::Objectives, SettingsManager::ObjectiveShow::Always);
    EXPECT_EQ(w.objectives->value(), 1);
    w.captions->setIsOn(true);
    EXPECT_TRUE(SettingsManager::CaptionsOn);
    EXPECT_EQ(PlayerPrefs::GetString("Captions"), "True");
    w.objectives->setValue(2);
    EXPECT_EQ(SettingsManager::Objectives, SettingsManager::ObjectiveShow::Never);
    EXPECT_EQ(PlayerPrefs::GetString("Objectives"), "Never");
    w.objectives->setValue(0);
    EXPECT_EQ(SettingsManager::Objectives, SettingsManager::ObjectiveShow::OnChange);
    EXPECT_EQ(PlayerPrefs::GetString("Objectives"), "OnChange");
}

namespace {

// Every text a player can read in a scene: widget texts and drop-down options, the lines the
// scripts say (their Text01, Text02, ... and every line of the dialogue they are given), the
// prompts' and hints' words and what the doors' probe names.
std::set<std::string> readableTexts(Scene& scene) {
    static const std::regex lineField("Text[0-9]+|line|promptAction");
    std::set<std::string> out;
    auto add = [&](const std::string& t) {
        if (!t.empty()) out.insert(t);
    };
    for (GameObject* o : scene.objects()) {
        for (const auto& component : o->components()) {
            Component* c = component.get();
            // Words a script already put together in the player's language (a hint) come
            // from parts checked below.
            if (auto* text = dynamic_cast<Text*>(c); text && !text->translated) add(text->text);
            if (auto* list = dynamic_cast<Dropdown*>(c))
                for (const std::string& option : list->options) add(option);
            if (auto* door = dynamic_cast<HingedDoor*>(c)) {
                const bool locked = door->IsLocked, open = door->isOpen;
                for (int state = 0; state < 3; ++state) {
                    door->IsLocked = state == 0;
                    door->isOpen = state == 2;
                    add(std::string(door->GetDescription()));
                }
                door->IsLocked = locked;
                door->isOpen = open;
            }
            if (auto* hint = dynamic_cast<InputHint*>(c)) {
                add(hint->text);
                add(hint->touchText);
                add(hint->action);
            }
            if (auto* given = dynamic_cast<DialogueText*>(c)) {
                DialogueFile file;
                std::string error;
                EXPECT_TRUE(file.load(given->file, error)) << error;
                if (const DialogueFile::Section* lines = file.section(given->section))
                    for (const auto& [key, words] : *lines) add(words);
            }
            const ClassInfo* info = c->classInfo();
            if (!info) continue;
            for (const FieldInfo& f : info->fields)
                if (f.type == FieldType::Text && !f.list && !f.isStatic &&
                    std::regex_match(f.name, lineField))
                    add(*static_cast<std::string*>(f.address(c)));
        }
    }
    return out;
}

}  // namespace

TEST(GermanWords, EveryTextOfTheMenusAndTheFirstVisitHasItsLine) {
    std::string error;
    size_t looked = 0;
    for (const char* file : {"MainMenu.json", "StartStoryB.json", "SampleScene.json",
                             "EndUiAnimations.json", "LastGameUI.json"}) {
        ContentScene s(file);
        ASSERT_TRUE(s.error.empty()) << s.error;
        s.engine.step(1.f / 60);  // scripts woken, their lines given
        // After the settings screen applied the (empty) store; the next frame draws in German.
        ASSERT_TRUE(Language::Use("de", error)) << error;
        s.engine.step(1.f / 60);
        std::set<std::string> texts = readableTexts(s.engine.scene());
        // The visit's remarks and lines, said by scripts that wake later.
        if (std::string_view(file) == "SampleScene.json")
            for (const char* section : {"Counter", "Tank", "DeadFish"}) {
                DialogueFile restaurant;
                ASSERT_TRUE(restaurant.load("restaurant", error)) << error;
                for (const auto& [key, words] : *restaurant.section(section)) texts.insert(words);
                texts.insert(DialogueFile::Line("remarks", "", "PlayerWantToExit"));
            }
        for (const std::string& t : texts) {
            EXPECT_TRUE(Language::Has(t)) << file << ": no German line for \"" << t << "\"";
            ++looked;
        }
        for (const std::string& p : s.problems)
            EXPECT_EQ(p.find("no words for"), std::string::npos) << file << ": " << p;
    }
    EXPECT_GT(looked, 60u);  // the walk reached the scenes' words
    Language::Use("", error);
}

// The prompt's word ("E  Open") is German all the way through the story, not only where the
// scene's other texts are.
TEST(GermanWords, EveryPromptOfTheStoryOffersItsWordInGerman) {
    std::string error;
    ASSERT_TRUE(Language::Use("de", error)) << error;
    std::set<std::string> words;
    ForEachStoryScene([&](const std::string& name, Scene& scene) {
        for (GameObject* o : scene.objects())
            for (const auto& component : o->components())
                if (const ClassInfo* info = component->classInfo())
                    for (const FieldInfo& f : info->fields) {
                        if (f.name != "promptAction") continue;
                        const auto& word = *static_cast<std::string*>(f.address(component.get()));
                        EXPECT_TRUE(Language::Has(word))
                            << name << ": " << o->path() << " offers \"" << word
                            << "\", which has no German line";
                        words.insert(word);
                    }
    });
    EXPECT_GE(words.size(), 5u);  // the walk reached the story's prompts
    Language::Use("", error);
}

// The test above only asks whether a line exists; this one samples what it says. A text is looked
// up whole, line breaks included, so the end card is one entry and not one per line. "Deutsch"
// maps to itself and reads the same in either language.
TEST(GermanWords, TheTableReadsAndSpeaksGerman) {
    std::string error;
    ASSERT_TRUE(Language::Use("de", error)) << error;
    struct Case {
        const char* original;
        const char* german;
    };
    for (const Case& c : std::vector<Case>{
             {"Settings", "Einstellungen"},
             {"Resume", "Weiter"},
             {"One Hollamby Patty, please. Extra pickles.",
              "Einmal Hollamby-Patty, bitte. Extra Gurken."},
             {"HOLLOW SHIFT\n\nDorvane, at the counter\nTumbrel, at the window table\nGrivel, in "
              "the cell\n\nThank you for playing.",
              "HOLLOW SHIFT\n\nDorvane, an der Theke\nTumbrel, am Fenstertisch\nGrivel, in der "
              "Zelle\n\nDanke fürs Spielen."},
             {"Deutsch", "Deutsch"}})
        EXPECT_EQ(Language::Show(c.original), c.german);
    Language::Use("", error);
}

// The pattern is translated first and the key's name put in afterwards: "{key} to continue"
// becomes "{key}: weiter" and then "Space: weiter". The finished text never needs a line of its
// own in the table.
TEST(GermanWords, PromptsArePutTogetherFromGermanPartsAndFollowTheChoice) {
    GameWorld w("Prompts", 0.01f);
    GameObject* canvas = w.object("Canvas");
    w.add<Canvas>(canvas, "Canvas");
    GameObject* prompt = w.object("E", canvas);
    auto* label = w.add<Text>(w.object("Label", prompt), "Text");
    auto* hint = w.add<InputHint>(prompt, "InputHint");
    hint->label = label;
    hint->key = Key::Space;
    hint->text = "{key} to continue";
    w.frame();
    EXPECT_EQ(label->text, "Space to continue");
    std::string error;
    ASSERT_TRUE(Language::Use("de", error)) << error;
    // The hint rebuilds its label on the frame after the language changes.
    w.frame();
    EXPECT_EQ(label->text, "Space: weiter");
    hint->key = Key::E;
    hint->text = "{key}  {action}";
    // Offer fills the label at once, with no frame in between. "Talk" is translated alone to
    // "Sprechen" and takes the place of {action}, the two spaces of the pattern staying as they
    // are.
    InputHint::Offer(prompt, "Talk");
    EXPECT_EQ(label->text, "E  Sprechen");
    // Marks the label's words as already translated, so that the drawing does not take the
    // finished text for a line to look up.
    EXPECT_TRUE(label->translated);
    w.frame();
    // Drawn as put together, with no warning that the whole is missing from the table.
    bool drawn = false;
    // The label's text alone would not prove this: the check is on what the last frame handed over
    // for drawing.
    for (const ui::DrawItem& d : w.engine.service<UiSystem>()->drawList())
        drawn = drawn || d.text == "E  Sprechen";
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(w.warnings.empty()) << w.warnings.front();
    // The hint keeps the original "Talk", so going back to English gives "E  Talk" again without a
    // new Offer.
    Language::Use("en", error);
    w.frame();
    EXPECT_EQ(label->text, "E  Talk");
}

// Reads the two files directly, so a line is checked whether or not a scene shows it.
TEST(GermanWords, EveryCaptionAndObjectiveHasItsLine) {
    std::string error;
    ASSERT_TRUE(Language::Use("de", error)) << error;
    size_t looked = 0;
    for (const char* file : {"captions", "objectives"}) {
        DialogueFile lines;
        ASSERT_TRUE(lines.load(file, error)) << error;
        for (const auto& [key, words] : *lines.section("")) {
            EXPECT_TRUE(Language::Has(words)) << file << " " << key << ": \"" << words << "\"";
            ++looked;
        }
    }
    // Both files are counted together; as above, the floor keeps an empty file from passing
    // unnoticed.
    EXPECT_GE(looked, 30u);
    Language::Use("", error);
}
