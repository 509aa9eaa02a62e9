// The input-script commands as one table: every row writes a line its own parse reads back as
// the same command, so what the desktop records is what the headless runner replays.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Fixtures.h"
#include "app/runner/CommandRow.h"
#include "app/runner/Script.h"
#include "tests/support/Files.h"

using namespace app;
using runnertest::ParseOne;

namespace {

// Everything a command carries but where it was written.
void expectSame(const Command& a, const Command& b, const std::string& what) {
    EXPECT_EQ(a.op, b.op) << what;
    EXPECT_EQ(a.key, b.key) << what;
    EXPECT_EQ(a.duration.seconds, b.duration.seconds) << what;
    EXPECT_EQ(a.duration.frames, b.duration.frames) << what;
    EXPECT_EQ(a.within.seconds, b.within.seconds) << what;
    EXPECT_EQ(a.within.frames, b.within.frames) << what;
    EXPECT_EQ(a.point, b.point) << what;
    EXPECT_EQ(a.number, b.number) << what;
    EXPECT_EQ(a.amount, b.amount) << what;
    EXPECT_EQ(a.target, b.target) << what;
    EXPECT_EQ(a.compare, b.compare) << what;
    EXPECT_EQ(a.value, b.value) << what;
}

// Lines for every row (by its words), with the awkward values a recording or a test may hold:
// names with spaces, quotes and backslashes, the parser's own words, long fractions.
const struct Sample {
    const char* words;
    const char* line;
} kSamples[] = {
    {"wait", "wait 1.5s"},
    {"wait", "wait 30f"},
    {"wait", "wait 300ms"},
    {"wait", "wait 0.1234567890123s"},
    {"key down", "key down LeftShift"},
    {"key up", "key up Alpha1"},
    {"key tap", "key tap Space"},
    {"key hold", "key hold W 2.25s"},
    {"key hold", "key hold E 7f"},
    {"pointer move", "pointer move 0.4996875 0.123456789"},
    {"pointer move", "pointer move 0 1"},
    {"pointer down", "pointer down"},
    {"pointer up", "pointer up 2"},
    {"pointer tap", "pointer tap 1"},
    {"pointer capture", "pointer capture on"},
    {"pointer capture", "pointer capture off"},
    {"touch down", "touch down 31 0.8 0.33333334"},
    {"touch move", "touch move 0 1 0"},
    {"touch up", "touch up 5"},
    {"pad button down", "pad button down Start"},
    {"pad button up", "pad button up LT"},
    {"pad button tap", "pad button tap Y"},
    {"pad button hold", "pad button hold RB 500ms"},
    {"pad button", "pad button A"},
    {"pad stick", "pad stick left -0.37 1"},
    {"pad stick", "pad stick right 0 -0.999"},
    {"pad unplug", "pad unplug"},
    {"stick", "stick -0.5 0.25"},
    {"stick release", "stick release"},
    {"ui click", "ui click Canvas/Menu/Start within 3s"},
    {"ui click", "ui click \"Pause Menu/Resume\""},
    {"ui set", "ui set Settings/Volume 0.5"},
    {"ui set", "ui set Settings/Quality \"Very Low\""},
    {"ui hold", "ui hold \"Eat Control\" 10f"},
    {"teleport", "teleport to Counter/SeatPoint"},
    {"walk", "walk to @SmartDoor#2/Handle within 12.5s"},
    {"walk", "walk to BackDoor"},
    {"walk", "walk to BackDoor within 0s"},
    {"look", "look at \"EndAnimationWarehouse 1/Fish\""},
    {"look", "look at \"within\""},
    {"expect log", "expect log \"say \\\"hi\\\" \\\\ bye\" within 2f"},
    {"expect log", "expect log \"# not a comment\""},
    {"expect log", "expect log done within 0f"},
    {"expect scene", "expect scene EndAnimationWarehouse 1"},
    {"expect field", "expect field @SmartDoor#2.DoorIsLocked != true within 1s"},
    {"expect field", "expect field A/B.label == \"two  words\""},
    {"expect field", "expect field \"A B/C.x\" >= \"==\""},
    {"expect shown", "expect shown \"[a gunshot]\" within 5s"},
    {"wait until log", "wait until log \"Show Inter Ads\""},
    {"wait until scene", "wait until scene level3 within 90s"},
    {"wait until scene", "wait until scene level3 within 0s"},
    {"dump", "dump Player/FirstPersonController"},
    {"dump", "dump \"within\""},
    {"watch", "watch \"Pellix/Step\""},
    {"scene load", "scene load \"AnimationChaseScene 1\""},
    {"timescale", "timescale 0.333"},
};

}  // namespace

TEST(CommandTable, EveryRowWritesWhatItReadsBack) {
    std::set<std::string> sampled;
    for (const Sample& s : kSamples) {
        const CommandRow* row = nullptr;
        for (const CommandRow* r : CommandRows())
            if (r->words == s.words) row = r;
        ASSERT_NE(row, nullptr) << s.words;
        sampled.insert(s.words);
        Command first = ParseOne(s.line);
        ASSERT_EQ(first.op, row->op) << s.line;
        // By the row that read it, and by the op's own row (as the recorder writes).
        for (const std::string& written : {FormatLine(*row, first), FormatCommand(first)}) {
            Command again = ParseOne(written);
            expectSame(first, again, std::string(s.line) + " -> " + written);
            // Written once more, the line stays as it is.
            EXPECT_EQ(FormatLine(RowOf(again.op), again), FormatCommand(first)) << s.line;
        }
    }
    // A new row needs its sample here.
    for (const CommandRow* row : CommandRows())
        EXPECT_EQ(sampled.count(std::string(row->words)), 1u) << row->words;
}

TEST(CommandTable, WritesLinesAsScriptsAreWritten) {
    struct Case {
        const char* read;
        const char* written;
    } cases[] = {
        {"wait 200ms", "wait 0.2s"},
        {"key hold LeftShift 2s", "key hold LeftShift 2s"},
        {"pointer down", "pointer down 0"},
        {"pad button A", "pad button tap A"},
        {"walk to BackDoor", "walk to BackDoor within 20s"},
        {"look at Fish", "look at Fish within 5s"},
        {"expect log can interact", "expect log \"can interact\""},
        {"wait until log \"Show Inter Ads\"", "expect log \"Show Inter Ads\" within 60s"},
        {"expect scene Warehouse within 30s", "expect scene \"Warehouse\" within 30s"},
        {"ui set Settings/Quality Very Low", "ui set Settings/Quality \"Very Low\""},
        {"expect field A.b == 3", "expect field A.b == 3"},
        {"dump \"Counter/Tray Shelf\"", "dump \"Counter/Tray Shelf\""},
        {"teleport to Seat", "teleport to Seat"},
        {"timescale 0", "timescale 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCommand(ParseOne(c.read)), c.written) << c.read;
}

TEST(CommandTable, OneRowPlaysEachKindOfCommand) {
    std::set<std::string> words;
    for (const CommandRow* row : CommandRows()) {
        EXPECT_TRUE(words.insert(std::string(row->words)).second) << row->words << " twice";
        EXPECT_TRUE(row->parse && row->format && row->begin) << row->words;
    }
    for (size_t op = 0; op < size_t(Op::Count); ++op) EXPECT_EQ(RowOf(Op(op)).op, Op(op));
}

// Every key and pad button a recording may hold comes back by the name it is written with.
TEST(CommandTable, EveryKeyAndPadButtonIsWrittenByAName) {
    for (int k = int(pf::Key::None) + 1; k < int(pf::Key::Count); ++k) {
        Command c;
        c.op = Op::KeyDown;
        c.key = pf::Key(k);
        EXPECT_EQ(ParseOne(FormatCommand(c)).key, c.key) << FormatCommand(c);
    }
    for (int b = 0; b < int(pf::PadButton::Count); ++b) {
        Command c;
        c.op = Op::PadHold;
        c.number = b;
        c.duration.frames = 3;
        Command back = ParseOne(FormatCommand(c));
        EXPECT_EQ(back.number, b) << FormatCommand(c);
        EXPECT_EQ(back.duration.frames, 3) << FormatCommand(c);
    }
}

// The scripts the game and its tests play, command by command.
TEST(CommandTable, EveryShippedScriptWritesBackTheSameCommands) {
    namespace fs = std::filesystem;
    int scripts = 0;
    for (const char* folder : {"content/scripts", "tests/story"})
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(PF_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".txt") continue;
            Script script;
            ParseError error;
            ASSERT_TRUE(ParseScript(pf::testing::ReadFile(entry.path()), script, error))
                << entry.path() << ": " << error.message;
            ++scripts;
            for (const Command& c : script.commands)
                expectSame(c, ParseOne(FormatCommand(c)),
                           entry.path().filename().string() + ":" + std::to_string(c.line));
        }
    EXPECT_GT(scripts, 60);
}
