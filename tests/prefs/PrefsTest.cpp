// The preference store: round trips, wrong types, corrupt files and a save cut short by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/prefs.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which the backup comparison needs. A file that does not
// exist reads as empty text, not as an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The unnamed stream closes at the end of the statement, so the bytes
// are in the file on return; the folder must already exist.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A private config folder and an engine whose log we read.
struct PrefsWorld {
    fs::path dir;
    fs::path file;
    Engine engine;
    std::vector<std::string> log;

    PrefsWorld() {
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("pf-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(dir);
        file = dir / "HollowShift" / "prefs.json";
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](LogLevel, std::string_view l) { log.emplace_back(l); });
    }
    ~PrefsWorld() {
        Prefs::close();
        PrefsTesting::setBeforeRename(nullptr);
        Prefs::setAfterSave(nullptr);
        fs::remove_all(dir);
    }
    void write(const std::string& text) {
        fs::create_directories(file.parent_path());
        spit(file, text);
    }
};

TEST(Prefs, RoundTripThroughTheFile) {
    PrefsWorld w;
    // A missing file is no failure: open returns true and the store starts empty.
    EXPECT_TRUE(Prefs::open(w.file.string()));
    EXPECT_FALSE(PlayerPrefs::HasKey("MouseSensitivity")) << "a first run is empty";
    // The list mixes fractions that binary cannot hold exactly, a very small number and the
    // largest float. They are compared with ==, so the file must carry enough digits to give back
    // the same float.
    struct {
        const char* key;
        float f;
    } floats[] = {{"MouseSensitivity", 50},
                  {"AudioVolume", 0.1f},
                  {"Tiny", 1e-30f},
                  {"Negative", -273.15f},
                  {"Max", 3.4028235e38f}};
    for (auto& c : floats) PlayerPrefs::SetFloat(c.key, c.f);
    struct {
        const char* key;
        int i;
    } ints[] = {{"QualityLevel", 2}, {"Zero", 0}, {"Low", INT_MIN}, {"High", INT_MAX}};
    for (auto& c : ints) PlayerPrefs::SetInt(c.key, c.i);
    struct {
        const char* key;
        // Quotes, a line break and a backslash need escaping in JSON, the two accented characters
        // are several UTF-8 bytes each, and the last case puts odd characters in the key.
        const char* s;
    } texts[] = {{"MotionBlur", "True"},
                 {"Empty", ""},
                 {"Quotes", "say \"hi\"\n\\ok"},
                 {"Unicode", "Grivel \xc3\xa9\xe2\x82\xac"},
                 {"key with spaces/and:colons", "x"}};
    for (auto& c : texts) PlayerPrefs::SetString(c.key, c.s);
    ASSERT_TRUE(PlayerPrefs::Save());

    Prefs::close();
    // Closing forgets the values in memory, so the reads after the next open can only be answered
    // from the file.
    EXPECT_FALSE(PlayerPrefs::HasKey("QualityLevel"));
    ASSERT_TRUE(Prefs::open(w.file.string()));
    // None of the stored numbers is -1 and none of the texts is "?", so a lost key cannot pass by
    // returning its fallback.
    for (auto& c : floats) EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1), c.f) << c.key;
    for (auto& c : ints) EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.i) << c.key;
    for (auto& c : texts) EXPECT_EQ(PlayerPrefs::GetString(c.key, "?"), c.s) << c.key;
    EXPECT_TRUE(w.log.empty());
    // The saved file must not be readable by other users of the machine.
    EXPECT_EQ(fs::status(w.file).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST(Prefs, DeleteAndOverwrite) {
    PrefsWorld w;
    Prefs::open(w.file.string());
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetString("A", "now text");
    // A key holds one value of one type: writing text over the number 1 removes it, so the int
    // getter gives the fallback 7.
    EXPECT_EQ(PlayerPrefs::GetInt("A", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("A"), "now text");
    PlayerPrefs::SetInt("B", 2);
    PlayerPrefs::DeleteKey("A");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    ASSERT_TRUE(PlayerPrefs::Save());
    // An empty store is still written as an object. A file with nothing in it would count as
    // corrupt at the next open.
    EXPECT_EQ(slurp(w.file), "{}\n");
}

// The getters do not convert. Each kind has its own fallback (-1, -2 and "-"), so the table shows
// which getters accepted a value.
TEST(Prefs, AValueOfTheWrongTypeReadsAsTheFallback) {
    PrefsWorld w;
    w.write(R"({"whole": 3, "fraction": 1.5, "text": "True", "flag": true, "nothing": null,
               "tooBigForInt": 99999999999, "tooSmall": -99999999999, "tooBigForFloat": 1e300})");
    ASSERT_TRUE(Prefs::open(w.file.string()));
    // The whole number 3 is read by the int getter only, and 1.5 by the float getter only.
    // 99999999999 is above the int limit of 2147483647 and 1e300 is above the largest float, so
    // both give the fallback instead of a wrapped or infinite value.
    struct Case {
        const char* key;
        float asFloat;
        int asInt;
        const char* asText;
    } cases[] = {
        {"whole", -1, 3, "-"},     {"fraction", 1.5f, -2, "-"},     {"text", -1, -2, "True"},
        {"flag", -1, -2, "-"},     {"nothing", -1, -2, "-"},        {"tooBigForInt", -1, -2, "-"},
        {"tooSmall", -1, -2, "-"}, {"tooBigForFloat", -1, -2, "-"}, {"missing", -1, -2, "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1), c.asFloat) << c.key;
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -2), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "-"), c.asText) << c.key;
        // HasKey is true for a key of whatever type, null included, so a true answer does not
        // promise that a getter will find a usable value.
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::string(c.key) != "missing") << c.key;
    }
    // Keys we cannot read are still the player's: a save keeps them.
    PlayerPrefs::SetInt("QualityLevel", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Opening again without a close reads the file anew, so these checks cover what the save
    // wrote.
    Prefs::open(w.file.string());
    EXPECT_TRUE(PlayerPrefs::HasKey("flag"));
    EXPECT_EQ(PlayerPrefs::GetInt("whole", 0), 3);
    EXPECT_TRUE(w.log.empty());
}

// Preferences are flat: a list or object under a key is dropped with a warning, however deep
// it goes, and the rest of the file still loads.
TEST(Prefs, NestedValuesAreDroppedAtLoad) {
    // A parser that calls itself once per level could run out of stack on 100000 open brackets.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string brackets730 = std::string(730, '[') + "1" + std::string(730, ']');
    struct Case {
        const char* name;
        std::string text;
        // Compared by index, so the warnings must come in the order of the keys in the file.
        std::vector<std::string> warnings;
    } cases[] = {
        {"list",
         R"({"A": 1, "list": [1, 2], "B": "x"})",
         {"\"list\" holds a list or an object, not a value; dropped"}},
        {"object",
         R"({"nested": {"a": {"b": 1}}, "A": 1, "B": "x"})",
         {"\"nested\" holds a list or an object, not a value; dropped"}},
        {"100k deep",
         R"({"A": 1, "deep": )" + deep + R"(, "B": "x"})",
         {"\"deep\" holds a list or an object, not a value; dropped"}},
        {"730 deep, twice",
         R"({"d1": )" + brackets730 + R"(, "A": 1, "d2": )" + brackets730 + R"(, "B": "x"})",
         {"\"d1\" holds a list or an object, not a value; dropped",
          "\"d2\" holds a list or an object, not a value; dropped"}},
        {"a flat value given again as a list",
         R"({"A": 1, "B": "x", "C": 2, "C": [3]})",
         {"\"C\" holds a list or an object, not a value; dropped"}},
        // The last value of a key wins: a list given before a flat value loses nothing.
        {"a list given again as a flat value", R"({"A": [0], "B": "x", "A": 1})", {}},
    };
    for (const Case& c : cases) {
        PrefsWorld w;
        w.write(c.text);
        EXPECT_TRUE(Prefs::open(w.file.string())) << c.name;
        // Only A and B may remain. Where C is first 2 and then a list, the list is the last value
        // and is dropped, and the earlier 2 must not come back.
        EXPECT_EQ(Prefs::store().size(), 2u) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("A", 0), 1) << c.name;
        EXPECT_EQ(PlayerPrefs::GetString("B"), "x") << c.name;
        // Stops the test on a mismatch, because the loop below indexes the log by the number of
        // warnings.
        ASSERT_EQ(w.log.size(), c.warnings.size()) << c.name;
        for (size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_EQ(w.log[i], "[prefs] " + w.file.string() + ": " + c.warnings[i]) << c.name;
        // Dropping a key is not corruption: open succeeded and the file was not moved aside.
        EXPECT_FALSE(fs::exists(w.file.string() + ".corrupt")) << c.name;
        // What is saved is the flat rest, and the next start reads it without a word.
        ASSERT_TRUE(PlayerPrefs::Save()) << c.name;
        EXPECT_EQ(slurp(w.file), "{\n  \"A\": 1,\n  \"B\": \"x\"\n}\n") << c.name;
        w.log.clear();
        EXPECT_TRUE(Prefs::open(w.file.string())) << c.name;
        EXPECT_TRUE(w.log.empty()) << c.name;
    }
}

TEST(Prefs, ASaveTheNextStartWouldRefuseIsNotWritten) {
    PrefsWorld w;
    Prefs::open(w.file.string());
    PlayerPrefs::SetInt("QualityLevel", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = slurp(w.file);
    // 2 << 20 is 2097152 characters, twice the limit of 1048576 bytes that the message names.
    PlayerPrefs::SetString("Notes", std::string(2 << 20, 'x'));
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(w.log.size(), 1u);
    EXPECT_EQ(w.log[0],
              "[prefs] not saved: the preferences would make an unreadable file (larger than "
              "1048576 bytes)");
    // The refused save must leave the last good file as it was. The big value stays in memory, so
    // saves go on failing until it is deleted.
    EXPECT_EQ(slurp(w.file), before);
    // Taking the oversized value back out saves again.
    PlayerPrefs::DeleteKey("Notes");
    EXPECT_TRUE(PlayerPrefs::Save());
}

// Only a regular file is read or moved aside. The device is reached through a link in our
// own folder, so even a faulty store could only ever rename the link.
TEST(Prefs, APathThatIsNotARegularFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        const char* kind;
        // make puts the odd thing at the preference path. stillThere must hold after the refused
        // open and again after the refused save, so neither may move or replace it.
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> stillThere;
    } cases[] = {
        {"folder", "a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
         [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
        {"pipe", "a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"device", "a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         [](const fs::path& p) { return fs::is_symlink(p) && fs::is_character_file(p); }},
    };
    for (const Case& c : cases) {
        PrefsWorld w;
        // The pipe and the link need their parent folder to exist.
        fs::create_directories(w.file.parent_path());
        c.make(w.file);
        // A store that blocks on the pipe fails here instead of hanging the suite.
        ::alarm(20);
        std::string refusal;
        // The alarm's signal ends the whole process by default, so it is cancelled straight after
        // this call; left running, it could go off in a later test.
        EXPECT_FALSE(Prefs::open(w.file.string(), &refusal)) << c.name;
        ::alarm(0);
        const std::string expected = "[prefs] cannot use " + w.file.string() + ": " + c.kind +
                                     "; preferences are kept in memory only";
        // The same sentence reaches the caller through the second argument and the log as a single
        // line.
        EXPECT_EQ(refusal, expected) << c.name;
        ASSERT_EQ(w.log.size(), 1u) << c.name;
        EXPECT_EQ(w.log[0], expected);
        EXPECT_TRUE(c.stillThere(w.file)) << c.name;
        // symlink_status looks at the name itself without following it, so a link that had been
        // moved there would be noticed whatever it points to.
        EXPECT_FALSE(fs::exists(fs::symlink_status(w.file.string() + ".corrupt"))) << c.name;
        // The game plays on with its settings in memory; no save goes near the path.
        PlayerPrefs::SetInt("QualityLevel", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), 1) << c.name;
        EXPECT_FALSE(PlayerPrefs::Save()) << c.name;
        EXPECT_TRUE(c.stillThere(w.file)) << c.name;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(Prefs, ASaveNeverReplacesWhatIsNotAFile) {
    PrefsWorld w;
    Prefs::open(w.file.string());
    fs::create_directories(w.file / "inside");  // made after the open, before the save
    PlayerPrefs::SetInt("QualityLevel", 1);
    // When the store was opened the path was free, so that answer is out of date. The save has to
    // look at the path again before it renames onto it.
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_EQ(w.log.size(), 1u);
    EXPECT_EQ(w.log[0], "[prefs] cannot replace " + w.file.string() + ": a folder");
    EXPECT_TRUE(fs::is_directory(w.file / "inside"));
}

// Saves killed before their rename leave temp files; the next open clears those whose writer
// is gone, and nothing else.
TEST(Prefs, OpenRemovesTheTempFilesOfKilledSaves) {
    PrefsWorld w;
    fs::create_directories(w.file.parent_path());
    // Forking a child that exits at once yields a process id that was real and is now dead. It has
    // to be waited for, since an ended child that has not been collected still counts as an
    // existing process.
    pid_t gone = ::fork();
    // _exit leaves without running the destructors and exit handlers copied from the parent, so
    // the child cannot delete the test's folder.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string base = w.file.string();
    // A file is removed only if its name is this store's path, ".tmp." and the number of a process
    // that is dead or is our own. Our own number counts as stale because no save of ours is
    // running during an open. The parent process is alive, so its file stays, as do names without
    // a number, another store's file and a folder.
    struct Case {
        std::string name;
        bool folder;
        bool removed;
    } cases[] = {
        {base + ".tmp." + std::to_string(gone), false, true},          // its writer is dead
        {base + ".tmp." + std::to_string(::getpid()), false, true},    // ours, from before
        {base + ".tmp." + std::to_string(::getppid()), false, false},  // a live writer's
        {base + ".tmp.notes", false, false},
        {base + ".tmp.", false, false},
        {(w.file.parent_path() / "other.json.tmp.1").string(), false, false},
        {base + ".tmp.999999999", true, false},  // not a file
    };
    // The cast gives both branches the type void, which spit returns.
    for (const Case& c : cases) c.folder ? (void)fs::create_directories(c.name) : spit(c.name, "x");
    w.write(R"({"QualityLevel": 2})");
    ASSERT_TRUE(Prefs::open(base));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), 2);
    EXPECT_TRUE(w.log.empty());
}

// JSON has no way to write NaN or infinity, so such values are turned away when they are set and
// not at the save.
TEST(Prefs, NonNumbersAreNotStored) {
    PrefsWorld w;
    Prefs::open(w.file.string());
    PlayerPrefs::SetFloat("Volume", 0.5f);
    PlayerPrefs::SetFloat("Volume", std::nanf(""));
    PlayerPrefs::SetFloat("Other", INFINITY);
    // The refused NaN leaves the earlier 0.5 in place; it does not clear the key.
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("Other"));
    ASSERT_EQ(w.log.size(), 2u);
    EXPECT_EQ(w.log[0], "[prefs] Volume: not a finite number; not stored");
}

struct CorruptCase {
    const char* name;
    // A string and not a char pointer, since one case holds zero bytes and a char pointer would
    // end at the first.
    std::string text;
};

class CorruptFile : public ::testing::TestWithParam<CorruptCase> {};

// Runs once for each broken text below. The file must be moved to the backup and not copied, the
// getters must fall back, and a single log line must tell the player.
TEST_P(CorruptFile, LoadsEmptyKeepsABackupAndSaysSoOnce) {
    PrefsWorld w;
    const std::string bad = GetParam().text;
    w.write(bad);
    EXPECT_FALSE(Prefs::open(w.file.string()));
    EXPECT_FALSE(PlayerPrefs::HasKey("MouseSensitivity"));
    EXPECT_EQ(PlayerPrefs::GetFloat("MouseSensitivity", 100), 100);
    const fs::path backup = w.file.string() + ".corrupt";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(slurp(backup), bad) << "kept byte for byte";
    EXPECT_FALSE(fs::exists(w.file));
    ASSERT_EQ(w.log.size(), 1u);
    // rfind with position 0 tests for a prefix. The reason in brackets differs from case to case,
    // so only the text before and after it is checked.
    EXPECT_EQ(w.log[0].rfind("[prefs] " + w.file.string() + " is unreadable (", 0), 0u) << w.log[0];
    EXPECT_NE(w.log[0].find("; kept as " + backup.string() + "; starting with empty preferences"),
              std::string::npos)
        << w.log[0];

    // The game carries on and its next save is a good file again.
    PlayerPrefs::SetFloat("MouseSensitivity", 40);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(Prefs::open(w.file.string()));
    EXPECT_EQ(PlayerPrefs::GetFloat("MouseSensitivity"), 40);
    // Still the one line from the first open: neither the save nor the second open had anything to
    // report.
    EXPECT_EQ(w.log.size(), 1u);
}

// Valid text that the cases below cut or extend. Its first 20 characters end inside 80.0, just
// after the 8, and its first 25 end after the comma and line break that follow the number.
const std::string kGood = "{\n  \"AudioVolume\": 80.0,\n  \"QualityLevel\": 2\n}\n";

// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits. The garbage text is split after \x7f because a hex escape would swallow the E that
// follows. The TooLarge text is well-formed JSON, so only its size can have it refused.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFile,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Truncated", kGood.substr(0, 20)},
                      CorruptCase{"CutAfterAValue", kGood.substr(0, 25)},
                      CorruptCase{"NotAnObject", "[1, 2, 3]"}, CorruptCase{"AString", "\"True\""},
                      CorruptCase{"Garbage",
                                  "\x7f"
                                  "ELF\x02\x01"},
                      CorruptCase{"ZeroBytes", std::string(64, '\0')},
                      CorruptCase{"TrailingJunk", kGood + "}"},
                      CorruptCase{"BadUtf8", "{\"k\": \"\xff\xfe\"}"},
                      CorruptCase{"TooLarge", "{\"k\": \"" + std::string(2 << 20, 'x') + "\"}"}),
    [](const auto& info) { return info.param.name; });

// An earlier backup is never overwritten: the first takes the plain .corrupt name and later ones
// add .1 and .2. Each open moves the broken file away, so every write starts a new one.
TEST(Prefs, SeveralCorruptFilesEachKeepTheirOwnBackup) {
    PrefsWorld w;
    for (int i = 0; i < 3; ++i) {
        w.write("broken " + std::to_string(i));
        Prefs::open(w.file.string());
    }
    EXPECT_EQ(slurp(w.file.string() + ".corrupt"), "broken 0");
    EXPECT_EQ(slurp(w.file.string() + ".corrupt.1"), "broken 1");
    EXPECT_EQ(slurp(w.file.string() + ".corrupt.2"), "broken 2");
    EXPECT_EQ(w.log.size(), 3u);
}

TEST(Prefs, TheAfterSaveHookHearsOfEachReplacedFileOnly) {
    // The browser copies the file to lasting storage from this hook: it must come after the
    // file is whole in its place, and never for a save that wrote nothing.
    PrefsWorld w;
    Prefs::open(w.file.string());
    std::vector<std::string> heard;
    std::string textWhenHeard;
    Prefs::setAfterSave([&](const std::string& file) {
        heard.push_back(file);
        textWhenHeard = slurp(file);
    });
    PlayerPrefs::SetFloat("MouseSensitivity", 42);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(heard, std::vector<std::string>{w.file.string()});
    EXPECT_EQ(textWhenHeard, slurp(w.file));
    EXPECT_NE(textWhenHeard.find("MouseSensitivity"), std::string::npos);

    // A save that cannot replace the file (a folder stands in its place) is not heard of.
    fs::remove(w.file);
    fs::create_directories(w.file);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(heard.size(), 1u);

    // Nothing listens once the hook is cleared.
    fs::remove_all(w.file);
    Prefs::setAfterSave(nullptr);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(heard.size(), 1u);
}

// The child saves new values and is killed at the seam between the written temp file and the
// rename; the parent then looks at what a restarted game would find.
struct KillOutcome {
    // True only if SIGKILL ended the child, so a child that exits by itself, even with an error,
    // does not count.
    bool killed;
    std::string fileText;
};

// The child is a fork, so it starts with a copy of the open store and saves to the same file. It
// sends one byte from the hook, when the temp file is written and the rename is still to come. The
// parent waits for that byte, kills the child if asked, collects it and only then reads the file.
KillOutcome saveInChild(PrefsWorld& w, bool killAtSeam) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // Set after the fork, so the hook exists in the child only and the parent's own saves run
        // without it.
        PrefsTesting::setBeforeRename([&] {
            char c = 'w';
            (void)!::write(pipeFds[1], &c, 1);
            // When no kill is wanted the hook returns at once and the save goes on to its rename.
            if (killAtSeam) ::pause();  // the parent kills us here
        });
        PlayerPrefs::SetFloat("MouseSensitivity", 99);
        PlayerPrefs::SetString("MotionBlur", "False");
        ::_exit(PlayerPrefs::Save() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    char c = 0;
    // The parent has just closed its own writing end. If the child dies before reaching the hook,
    // no writer is left and this read returns 0; otherwise it would wait for ever.
    EXPECT_EQ(::read(pipeFds[0], &c, 1), 1) << "the child never reached the rename";
    // Sent only after the byte has arrived, so the kill cannot land before the temp file is
    // written.
    if (killAtSeam) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    return {WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, slurp(w.file)};
}

TEST(Prefs, AKillBetweenWriteAndRenameLeavesTheOldFileIntact) {
    PrefsWorld w;
    Prefs::open(w.file.string());
    PlayerPrefs::SetFloat("MouseSensitivity", 50);
    PlayerPrefs::SetString("MotionBlur", "True");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = slurp(w.file);

    KillOutcome k = saveInChild(w, true);
    EXPECT_TRUE(k.killed);
    // The child had 99 and "False" ready to go, yet the real file must still match the earlier
    // save byte for byte.
    EXPECT_EQ(k.fileText, before);
    // The new values had been written in full; only the rename was missing.
    auto temps = [&] {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(w.file.parent_path()))
            if (e.path().filename().string().rfind("prefs.json.tmp.", 0) == 0)
                found.push_back(e.path());
        return found;
    };
    // Has to stop the test on failure, because the next line takes the first entry.
    ASSERT_EQ(temps().size(), 1u);
    // A whole float is written with its point, as 99.0. A plain 99 would load as an int, and the
    // float getter would then give its fallback.
    EXPECT_NE(slurp(temps()[0]).find("99.0"), std::string::npos);
    ASSERT_TRUE(Prefs::open(w.file.string()));
    EXPECT_EQ(PlayerPrefs::GetFloat("MouseSensitivity"), 50);
    EXPECT_EQ(PlayerPrefs::GetString("MotionBlur"), "True");
    EXPECT_TRUE(w.log.empty()) << "the old file is whole, nothing to report";
    EXPECT_TRUE(temps().empty()) << "the killed save's temp file is cleared at the next start";

    // The same save left alone replaces the file, and a later save of ours still works.
    KillOutcome done = saveInChild(w, false);
    EXPECT_FALSE(done.killed);
    // The child's save changed the file but not the parent's memory, which still holds 50 until
    // this open reads the new values.
    ASSERT_TRUE(Prefs::open(w.file.string()));
    EXPECT_EQ(PlayerPrefs::GetFloat("MouseSensitivity"), 99);
    EXPECT_EQ(PlayerPrefs::GetString("MotionBlur"), "False");
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST(Prefs, ASaveThatCannotBeWrittenSaysSo) {
    PrefsWorld w;
    fs::create_directories(w.dir);
    // A plain file blocks the folder's name, so creating the folder fails for any user, root
    // included; permission bits would not stop root.
    spit(w.dir / "HollowShift", "a file where the folder should be");
    Prefs::open(w.file.string());
    PlayerPrefs::SetInt("QualityLevel", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The one line comes from the save, or from an open that met the blocked folder, but not from
    // both.
    ASSERT_EQ(w.log.size(), 1u);
    // Only the start is compared, which leaves room for whatever reason follows the path.
    EXPECT_EQ(w.log[0].rfind("[prefs] cannot make " + (w.dir / "HollowShift").string(), 0), 0u)
        << w.log[0];
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), 1) << "still there in memory";
}

TEST(Prefs, WithNoFileOpenValuesLiveInMemoryAndSaveIsFalse) {
    PrefsWorld w;
    // Makes sure that no file is attached. Setting and reading still work, and only the save
    // reports failure.
    Prefs::close();
    PlayerPrefs::SetInt("QualityLevel", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), 3);
    EXPECT_FALSE(PlayerPrefs::Save());
}

TEST(Prefs, DefaultPathFollowsTheConfigFolderRules) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the loop, because setenv and unsetenv may make the pointers from getenv
    // invalid. After that the old pointers serve only to tell whether a variable was set.
    std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    // XDG_CONFIG_HOME counts only when it is an absolute path. A relative, blank or unset one
    // falls back to .config under HOME, and with neither variable set there is no path to give.
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/HollowShift/prefs.json"},
        {"relative/cfg", "/home/p", "/home/p/.config/HollowShift/prefs.json"},
        {nullptr, "/home/p", "/home/p/.config/HollowShift/prefs.json"},
        {"", "/home/p", "/home/p/.config/HollowShift/prefs.json"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(Prefs::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(none)");
    }
    // A variable that was unset before is unset again, not set to a blank value, so later tests
    // find the environment as it was.
    oldXdg ? ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    oldHome ? ::setenv("HOME", keepHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace

namespace {
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}
}  // namespace

// A preference file kept elsewhere and linked in is saved where it lives; the link stays a
// link, and the file keeps its permissions.
TEST(Prefs, ASaveGoesThroughALinkAndKeepsTheFileMode) {
    struct Case {
        const char* name;
        mode_t mode;
        // Makes the link at `link` to a file in `elsewhere`; returns the file it ends at.
        std::function<fs::path(const fs::path& link, const fs::path& elsewhere)> make;
    } cases[] = {
        {"an absolute link", 0644,
         [](const fs::path& link, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere / "real.json", link);
             return elsewhere / "real.json";
         }},
        {"a relative link", 0640,
         [](const fs::path& link, const fs::path&) {
             fs::create_symlink("../Kept/real.json", link);
             return link.parent_path().parent_path() / "Kept" / "real.json";
         }},
        {"a link to a link", 0604,
         [](const fs::path& link, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere / "real.json", elsewhere / "middle.json");
             fs::create_symlink(elsewhere / "middle.json", link);
             return elsewhere / "real.json";
         }},
    };
    for (const Case& c : cases) {
        PrefsWorld w;
        const fs::path elsewhere = w.dir / "Kept";
        fs::create_directories(elsewhere);
        fs::create_directories(w.file.parent_path());
        const fs::path real = c.make(w.file, elsewhere);
        spit(real, R"({"QualityLevel": 1})");
        ::chmod(real.c_str(), c.mode);
        ASSERT_TRUE(Prefs::open(w.file.string())) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), 1) << c.name;
        PlayerPrefs::SetInt("QualityLevel", 4);
        ASSERT_TRUE(PlayerPrefs::Save()) << c.name;
        EXPECT_TRUE(fs::is_symlink(w.file)) << c.name;
        EXPECT_EQ(slurp(real), "{\n  \"QualityLevel\": 4\n}\n") << c.name;
        EXPECT_EQ(modeOf(real), c.mode) << c.name;
        EXPECT_TRUE(w.log.empty()) << c.name << ": " << w.log.front();
    }
    // A file the game makes itself is the player's own.
    PrefsWorld w;
    Prefs::open(w.file.string());
    PlayerPrefs::SetInt("QualityLevel", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(modeOf(w.file), 0600u);
}

// One limit for loading and saving: a file that loads is saved again, whatever its layout,
// and one whose values would not fit a saved file is refused at the start, not at every save.
TEST(Prefs, AFileThatLoadsCanBeSavedAgain) {
    constexpr size_t kLimit = PrefsStore::kMaxFileBytes;
    // Just under the limit on one line; the game's indented form would pass it.
    std::string oneLine = "{";
    for (int i = 0; i < 50000; ++i) oneLine += "\"k" + std::to_string(i) + "\":1,";
    oneLine += "\"Notes\":\"" + std::string(kLimit - oneLine.size() - 64, 'x') + "\"}";
    // Under the limit as written, past it once its numbers are written out in full.
    std::string grows = "{";
    for (int i = 0; grows.size() < kLimit - 100; ++i)
        grows += "\"g" + std::to_string(i) + "\":1e5,";
    grows += "\"end\":1}";
    {
        PrefsWorld w;
        w.write(oneLine);
        ASSERT_TRUE(Prefs::open(w.file.string()));
        PlayerPrefs::SetInt("QualityLevel", 3);
        ASSERT_TRUE(PlayerPrefs::Save()) << (w.log.empty() ? "" : w.log.front());
        EXPECT_LE(fs::file_size(w.file), kLimit);
        ASSERT_TRUE(Prefs::open(w.file.string()));
        EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel"), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("k49999"), 1);
        EXPECT_TRUE(w.log.empty());
    }
    {
        PrefsWorld w;
        w.write(grows);
        EXPECT_FALSE(Prefs::open(w.file.string()));
        ASSERT_EQ(w.log.size(), 1u);
        EXPECT_EQ(w.log[0], "[prefs] " + w.file.string() + " is unreadable (larger than " +
                                std::to_string(kLimit) + " bytes once saved); kept as " +
                                w.file.string() + ".corrupt; starting with empty preferences");
        EXPECT_EQ(slurp(w.file.string() + ".corrupt"), grows);
    }
}

// The settings screen saves at every change: a save that keeps failing for one reason is said
// once, and again only after a save has worked.
TEST(Prefs, TheSameSaveFailureIsSaidOnce) {
    PrefsWorld w;
    Prefs::open(w.file.string());
    fs::create_directories(w.file / "inside");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(w.log.size(), 1u);
    EXPECT_EQ(Prefs::lastSaveError(), "cannot replace " + w.file.string() + ": a folder");
    fs::remove_all(w.file);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(Prefs::lastSaveError(), "");
    fs::remove(w.file);
    fs::create_directories(w.file / "inside");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(w.log.size(), 2u);
}
