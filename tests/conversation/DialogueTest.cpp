// Dialogue files: their format, their errors, and DialogueText filling the scripts beside it.
#include <string>

#include "engine/core/ClassTable.h"
#include "game/conversation/DevConversation.h"
#include "game/conversation/DialogueFile.h"
#include "game/conversation/DialogueText.h"
#include "tests/conversation/Yard.h"

using namespace pf;

TEST(DialogueFile, ParsesSectionsKeysAndLines) {
    DialogueFile d;
    std::string error;
    // The text opens with a UTF-8 byte order mark, which must be skipped for the first line to
    // count as a comment. It also mixes CRLF and LF endings and puts spaces around keys and
    // values.
    ASSERT_TRUE(
        d.parse("\xEF\xBB\xBF# the counter\r\n"
                "Intro = Before any section\n"
                "\n"
                "[Counter]\n"
                "  Text01 =   Evening! What can I get you?  \r\n"
                "Text02=Well = fine.\n"
                "# Text03 = not a line\n"
                "[Seat.Variant-2]\n"
                "Text01 = \n",
                "test", error))
        << error;
    // Keys above the first header belong to the section with the empty name.
    EXPECT_EQ(*d.line("", "Intro"), "Before any section");
    EXPECT_EQ(*d.line("Counter", "Text01"), "Evening! What can I get you?");
    // Only the first equals sign splits the line, so a spoken line may contain more of them.
    EXPECT_EQ(*d.line("Counter", "Text02"), "Well = fine.");
    EXPECT_EQ(d.line("Counter", "Text03"), nullptr);
    // A key with nothing after the equals sign is present and gives an empty string, while a
    // missing or commented-out key gives a null pointer.
    EXPECT_EQ(*d.line("Seat.Variant-2", "Text01"), "");
    EXPECT_EQ(d.section("Nowhere"), nullptr);
    EXPECT_EQ(d.section("Counter")->size(), 2u);
}

TEST(DialogueFile, BadContentNamesTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Text01 = a\nno equals sign here\n", "d.txt:2: expected \"Key = line\""},
        {"[Counter\nText01 = a\n", "d.txt:1: a section header ends with ']'"},
        {"[]\n", "d.txt:1: bad section name \"\""},
        {"[A]\nText01 = a\n[A]\n", "d.txt:3: section [A] twice"},
        {"[A]\nText01 = a\nText01 = b\n", "d.txt:3: key Text01 twice in [A]"},
        {"= orphan\n", "d.txt:1: bad key \"\""},
        {"Text 01 = a\n", "d.txt:1: bad key \"Text 01\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DialogueFile d;
        std::string error;
        EXPECT_FALSE(d.parse(c.text, "d.txt", error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(d.section(""), nullptr) << "nothing half-read survives";
    }
}

TEST(DialogueFile, LoadsOnlyFromInsideTheContentFolder) {
    struct Case {
        const char* name;
        bool loads;
        const char* error;
    };
    // The name is put between "dialogue/" and ".txt", and the resulting path is judged as a whole.
    // A path that leaves the folder gets its own message, different from the one for a file that
    // can't be read, and a backslash counts as a separator too.
    const Case cases[] = {
        {"remarks", true, ""},
        {"no_such_file", false, "cannot read content/dialogue/no_such_file.txt"},
        {"../scenes/x", false,
         "content path \"dialogue/../scenes/x.txt\" is not a path inside the content folder"},
        {"/etc/passwd", false,
         "content path \"dialogue//etc/passwd.txt\" is not a path inside the content folder"},
        {"a\\..\\b", false,
         "content path \"dialogue/a\\..\\b.txt\" is not a path inside the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard yard;  // an engine for the log
        DialogueFile d;
        std::string error;
        EXPECT_EQ(d.load(c.name, error), c.loads);
        EXPECT_EQ(error, c.error);
    }
}

TEST(DialogueFile, TheFixedRemarksSayTheirWordsExactly) {
    Yard yard;
    EXPECT_EQ(DialogueFile::Line("remarks", "", "WhyIsThereBlood"),
              "Hmm, why is there ketchup all over the floor? Someone should clean this up.");
    EXPECT_EQ(DialogueFile::Line("remarks", "", "PlayerWantToExit"),
              "Wait sir! have a sit, your burger is almost done.");
    // A missing key gives an empty string and a warning. The single warning below also proves that
    // the two lookups above found their keys.
    EXPECT_EQ(DialogueFile::Line("remarks", "", "Nobody"), "");
    ASSERT_EQ(yard.warnings.size(), 1u);
    EXPECT_EQ(yard.warnings[0], "content/dialogue/remarks.txt: no line Nobody in []");
    EXPECT_EQ(DialogueFile::Check("remarks", "", "WhyIsThereBlood"), "");
}

TEST(DialogueText, FillsTheTextFieldsOfTheScriptsBesideIt) {
    Yard yard;
    auto* talk = yard.script<DevConversation>("DevConversation", "Counter");
    // Text from the scene doesn't win: the dialogue file has a Text04 as well and replaces this
    // value at Awake.
    talk->Text04 = "set in the scene";
    auto* words = yard.add<DialogueText>(&talk->gameObject(), "DialogueText");
    words->file = "yard";
    words->section = "Counter";
    EXPECT_EQ(words->verify(), "");
    EXPECT_EQ(talk->Text01, "") << "verify writes nothing";
    yard.frame();  // Awake
    EXPECT_EQ(talk->Text01, DialogueFile::Line("yard", "Counter", "Text01"));
    // Line() returns an empty string for a missing key, so the comparison above would also hold if
    // both sides were empty. This check rules that out.
    EXPECT_FALSE(talk->Text01.empty());
    EXPECT_FALSE(talk->Text03.empty());
    EXPECT_EQ(talk->Text04, DialogueFile::Line("yard", "Counter", "Text04"));
    EXPECT_TRUE(yard.warnings.empty());
}

TEST(DialogueText, ContentFaultsAreReported) {
    struct Case {
        const char* file;
        const char* section;
        const char* error;
    };
    // The third case is a file that reads well but whose key matches no text field of
    // DevConversation, so a misspelt key is reported and not dropped.
    const Case cases[] = {
        {"missing", "Counter", "Counter: DialogueText: cannot read content/dialogue/missing.txt"},
        {"yard", "Nowhere",
         "Counter: DialogueText: content/dialogue/yard.txt has no section [Nowhere]"},
        {"remarks", "",
         "Counter: DialogueText: no script on this object has a text field PlayerWantToExit "
         "(content/dialogue/remarks.txt [])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Yard yard;
        auto* talk = yard.script<DevConversation>("DevConversation", "Counter");
        auto* words = yard.add<DialogueText>(&talk->gameObject(), "DialogueText");
        words->file = c.file;
        words->section = c.section;
        // No frame has run, so Awake has not filled anything and the message comes from verify()
        // alone. It starts with the name of the object, here Counter.
        EXPECT_EQ(words->verify(), c.error);
        const ClassInfo* info = Registry::find("DialogueText");
        ASSERT_TRUE(info && info->check);
        EXPECT_EQ(info->check(words), c.error) << "the scene loader's check";
    }
}
