// The words the player reads: a language table parsed from content, applied as widgets are
// drawn while the widgets keep the words as written, and a missing line shown as written with
// one warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/ui/StringTable.h"
#include "tests/ui/UiFixture.h"

using namespace pf;

TEST(StringTable, ReadsOriginalsAndTheirWords) {
    StringTable t;
    std::string error;
    ASSERT_TRUE(
        t.parse("\xEF\xBB\xBF# menus\n"
                "Settings\n= Einstellungen\n\n"
                "  Main menu  \r\n  =   Hauptmenü \r\n"
                "Line one\\nLine two\n= Zeile eins\\nZeile zwei\n"
                "A \\\\ slash\n= Ein \\\\ Strich\n"
                "Key = value stays whole\n= Schlüssel = Wert\n",
                "de.txt", error))
        << error;
    EXPECT_EQ(t.size(), 5u);
    struct Case {
        const char* original;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{{"Settings", "Einstellungen"},
                                           {"Main menu", "Hauptmenü"},
                                           {"Line one\nLine two", "Zeile eins\nZeile zwei"},
                                           {"A \\ slash", "Ein \\ Strich"},
                                           {"Key = value stays whole", "Schlüssel = Wert"}}) {
        const std::string* found = t.find(c.original);
        ASSERT_NE(found, nullptr) << c.original;
        EXPECT_EQ(*found, c.shown);
    }
    EXPECT_EQ(t.find("settings"), nullptr);  // exact words only
    // Keys are stored with escapes decoded, so the form written in the file, with a backslash and
    // an n, finds nothing.
    EXPECT_EQ(t.find("Line one\\nLine two"), nullptr);
}

TEST(StringTable, BadTablesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : std::vector<Case>{
             {"= Einstellungen\n", "de.txt:1: a translation (\"= ...\") with no line above it"},
             {"Settings\nVolume\n= Lautstärke\n",
              "de.txt:1: \"Settings\" has no translation (\"= ...\") below it"},
             {"# end\nSettings\n",
              "de.txt:2: \"Settings\" has no translation (\"= ...\") below it"},
             {"Settings\n=\n", "de.txt:2: an empty translation"},
             {"Yes\n= Ja\n\nYes\n= Jawohl\n", "de.txt:4: \"Yes\" is translated twice"},
         }) {
        StringTable t;
        std::string error;
        EXPECT_FALSE(t.parse(c.text, "de.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
        // A failed parse leaves no entries, even in the last case, where the first "Yes" pair was
        // good.
        EXPECT_EQ(t.size(), 0u);
    }
}

TEST(StringTable, OnlyWordsWithLettersNeedATranslation) {
    struct Case {
        const char* text;
        bool needs;
    };
    // Letters outside ASCII count: C3 A4 is "ä" in UTF-8. The degree sign, C2 B0, is not a letter,
    // so "70°" needs no words while "°C" does because of its C. That literal is split in two
    // because C is a hex digit and would otherwise be read as part of the \xB0 escape.
    for (const Case& c : std::vector<Case>{{"100%", false},
                                           {"", false},
                                           {"4 2 0 7", false},
                                           {"- + -", false},
                                           {"E", true},
                                           {" 60 fps", true},
                                           {"\xC3\xA4", true},
                                           {"70\xC2\xB0", false},
                                           {"\xC2\xB0"
                                            "C",
                                            true}})
        EXPECT_EQ(StringTable::NeedsWords(c.text), c.needs) << c.text;
}

namespace {

// A content folder of its own holding one table, and the words as written again afterwards.
class LanguageShown : public ::testing::Test {
  protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("ui_language_" + std::to_string(::getpid()));
    // Read before SetUp points the content root at the temporary folder, so that TearDown can put
    // it back.
    std::string oldRoot = contentRoot();
    std::vector<std::string> warnings;
    // Declared after warnings and so destroyed before it: the log observer added in SetUp writes
    // to warnings for as long as the engine lives.
    uitest::Screen s;

    void SetUp() override {
        std::filesystem::create_directories(root / "strings");
        std::ofstream(root / "strings" / "xx.txt")
            << "Paused\n= Pause\nLow\n= Niedrig\nHigh\n= Hoch\n";
        // An original with no translation below it, a table that exists but fails to parse.
        std::ofstream(root / "strings" / "yy.txt") << "Paused\n";
        setContentRoot(root.string());
        s.engine.log().addObserver([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        std::string error;
        // The language outlives the fixture, so it is set back to the words as written; otherwise
        // the next test would start with this one's table.
        Language::Use("", error);
        setContentRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
    // Runs one frame and returns the texts it drew, in draw order. What it gives is what the
    // player sees, which can differ from the widgets' own text fields.
    std::vector<std::string> shownTexts() {
        s.frame();
        std::vector<std::string> out;
        for (const ui::DrawItem& d : s.ui->drawList())
            if (d.kind == ui::DrawItem::Kind::Text) out.emplace_back(d.text);
        return out;
    }
};

}  // namespace

TEST_F(LanguageShown, WidgetsShowTheTablesWordsAndKeepTheirOwn) {
    GameObject* hud = s.canvas("Hud");
    auto* title = s.add<Text>(s.rect("Title", hud, {600, 100}), "Text");
    title->text = "Paused";
    auto* readout = s.add<Text>(s.rect("Readout", hud, {200, 100}, {0, -200}), "Text");
    readout->text = "100%";
    auto* quality = s.add<Dropdown>(s.panel("Quality", hud, {300, 80}, {0, 200}), "Dropdown");
    quality->options = {"Low", "High"};

    // The dropdown is closed and adds no text here; its options appear once it is expanded below.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Paused", "100%"}));
    EXPECT_EQ(Language::Current(), "");

    std::string error;
    ASSERT_TRUE(Language::Use("xx", error)) << error;
    EXPECT_EQ(Language::Current(), "xx");
    quality->setExpanded(true);
    // "100%" has no line in the table, but it has no letters either, so it is shown unchanged and
    // without a warning.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Pause", "100%", "Niedrig", "Hoch"}));
    EXPECT_EQ(title->text, "Paused");  // scripts still read the words as written
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // "en" and "" both mean the words as written.
    ASSERT_TRUE(Language::Use("en", error));
    EXPECT_EQ(Language::Current(), "");
    // No widget was touched since the last frame: the originals come back because the translation
    // was never written into them.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Paused", "100%", "Low", "High"}));
}

TEST_F(LanguageShown, AMissingLineIsShownAsWrittenWithOneWarning) {
    GameObject* hud = s.canvas("Hud");
    auto* title = s.add<Text>(s.rect("Title", hud, {600, 100}), "Text");
    title->text = "Resume";
    std::string error;
    ASSERT_TRUE(Language::Use("xx", error)) << error;
    EXPECT_FALSE(Language::Has("Resume"));
    EXPECT_TRUE(Language::Has("Paused"));
    // Not in the table, but a text without letters needs no words, so nothing counts as missing.
    EXPECT_TRUE(Language::Has("42"));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Resume"}));
    // A second frame draws the same missing line again, and the check below still expects a single
    // warning.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Resume"}));
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"language xx: no words for \"Resume\"; shown as written"}));
    title->text = "Paused";
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Pause"}));
    EXPECT_EQ(warnings.size(), 1u);
}

// Starts with xx in force, so a failed switch that dropped or replaced the table would show in the
// last two checks of each case.
TEST_F(LanguageShown, ATableThatCannotBeReadChangesNothing) {
    std::string error;
    ASSERT_TRUE(Language::Use("xx", error));
    struct Case {
        const char* code;
        std::string error;
    };
    // "../strings/xx" would lead to the real xx.txt if it were joined into a path, so the code
    // itself has to be refused, as does the upper-case "XX". The message for yy names the file
    // under content/, not under the temporary folder.
    for (const Case& c : std::vector<Case>{
             {"zz", ""},  // no such file: the content reader's message
             {"yy", "content/strings/yy.txt:1: \"Paused\" has no translation (\"= ...\") below it"},
             {"../strings/xx", "no language \"../strings/xx\""},
             {"XX", "no language \"XX\""}}) {
        // Cleared for each case, or an earlier message would satisfy the check that error is not
        // empty.
        error.clear();
        EXPECT_FALSE(Language::Use(c.code, error)) << c.code;
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Language::Current(), "xx");
        EXPECT_EQ(Language::Show("Paused"), "Pause");
    }
}
