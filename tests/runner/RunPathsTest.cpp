// The files a run reads and writes, named on the command line or by the environment: a file
// written over one the run reads is refused before anything is touched, and a pipe or folder
// in the place of a file is a clear error, never a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Shell.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path root = fs::temp_directory_path() / ("pf-paths-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(root);
        fs::create_directories(root / "content" / "scenes");
        write("content/story.json", R"({"story": ["Tiny"]})");
        write("content/scenes/Tiny.json", R"({"scene": "Tiny", "objects": [{"name": "Floor"}]})");
        write("script.txt", "wait 2f\n");
        write("prefs.json", R"({"QualityLevel": 2})");
        write("ads.json", R"({"sdkKey": "k"})");
        ::mkfifo(path("pipe").c_str(), 0600);
    }
    ~Folder() { fs::remove_all(root); }
    void write(const std::string& leaf, const std::string& text) const {
        std::ofstream(root / leaf) << text;
    }
    std::string path(const std::string& leaf) const { return (root / leaf).string(); }
    // A pipe nobody writes or reads would hold the run forever; `timeout` ends that as 124.
    pf::testing::ShellOutcome run(const std::string& args, const std::string& env = "") const {
        return pf::testing::RunShell("cd '" + root.string() + "' && " + env +
                                     " timeout 30 '" PF_BINARY_DIR "/bin/game' --content content " +
                                     args + " 2>&1");
    }
};

// A command line, with what goes before it, and what the run must say.
struct Case {
    const char* name;
    std::string args, env;
    std::string said;
};
const std::string kRun = "--headless --max-frames 2 ";

}  // namespace

TEST(RunPaths, AnOutputThatIsOneOfTheInputsIsRefusedAndNothingIsTouched) {
    Folder f;
    ASSERT_EQ(::symlink(f.path("script.txt").c_str(), f.path("script-link.txt").c_str()), 0);
    const std::vector<Case> cases = {
        {"the log over the preferences", kRun + "--prefs prefs.json --log prefs.json", "",
         "--log prefs.json is the preference file; it would be written over"},
        {"the log over the script", kRun + "--script script.txt --log script.txt", "",
         "--log script.txt is the input script; it would be written over"},
        {"the log over the script through a link",
         kRun + "--script script.txt --log script-link.txt", "",
         "--log script-link.txt is the input script; it would be written over"},
        {"the log over the advert settings", kRun + "--ads-config ads.json --log ads.json", "",
         "--log ads.json is the advert settings file; it would be written over"},
        {"the log over the settings the environment names", kRun + "--log ads.json",
         "HS_ADS_CONFIG=ads.json",
         "--log ads.json is the advert settings file; it would be written over"},
        {"the log over a content file", kRun + "--log content/scenes/Tiny.json", "",
         "--log content/scenes/Tiny.json is a file of the content folder; it would be written "
         "over"},
        {"the screenshot over the preferences",
         kRun + "--prefs prefs.json --screenshot prefs.json --at-frame 1 --log out.log", "",
         "--screenshot prefs.json is the preference file; it would be written over"},
        {"the screenshot over the log", kRun + "--screenshot out.log --at-frame 1 --log out.log",
         "", "--screenshot out.log is also the --log file; one would be written over the other"},
        {"a recording over the advert settings",
         "--ads-config ads.json --record ads.json --log out.log", "",
         "--record ads.json is the advert settings file; it would be written over"},
    };
    const std::vector<std::string> inputs = {"script.txt", "prefs.json", "ads.json",
                                             "content/scenes/Tiny.json"};
    std::vector<std::string> before;
    for (const std::string& leaf : inputs) before.push_back(pf::testing::ReadFile(f.root / leaf));
    for (const Case& c : cases) {
        pf::testing::ShellOutcome o = f.run(c.args, c.env);
        EXPECT_EQ(o.exit, 2) << c.name << ":\n" << o.said;
        EXPECT_EQ(o.said, c.said + "\n") << c.name;
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(pf::testing::ReadFile(f.root / inputs[i]), before[i])
                << c.name << ": " << inputs[i];
    }
    // Different files still play.
    pf::testing::ShellOutcome o =
        f.run(kRun + "--script script.txt --prefs prefs.json --ads-config ads.json --log out.log");
    EXPECT_EQ(o.exit, 0) << o.said;
}

TEST(RunPaths, APipeOrAFolderInThePlaceOfAFileIsAClearErrorNotAHang) {
    Folder f;
    fs::create_directories(f.root / "folder");
    const std::vector<Case> cases = {
        {"--log a pipe", kRun + "--log pipe", "",
         "cannot write the log file \"pipe\": a pipe that nothing reads"},
        {"--log a folder", kRun + "--log folder", "",
         "cannot write the log file \"folder\": Is a directory"},
        {"--ads-config a pipe", kRun + "--ads-config pipe --log out.log", "",
         "adverts: cannot read the settings file pipe (a pipe)"},
        {"HS_ADS_CONFIG a pipe", kRun + "--log out.log", "HS_ADS_CONFIG=pipe",
         "adverts: cannot read the settings file pipe (a pipe)"},
        {"--ads-config a folder", kRun + "--ads-config folder --log out.log", "",
         "adverts: cannot read the settings file folder (a folder)"},
        {"--screenshot a pipe", kRun + "--screenshot pipe --at-frame 1 --log out.log", "",
         "cannot write the screenshot file \"pipe\": a pipe"},
        {"--record a pipe", "--record pipe --log out.log", "",
         "cannot write the record file \"pipe\": a pipe"},
    };
    for (const Case& c : cases) {
        pf::testing::ShellOutcome o = f.run(c.args, c.env);
        EXPECT_EQ(o.exit, 1) << c.name << ":\n" << o.said;
        EXPECT_NE(o.said.find(c.said), std::string::npos) << c.name << ":\n" << o.said;
    }
    // /dev/null takes a log, as a soak run uses it.
    pf::testing::ShellOutcome o = f.run(kRun + "--log /dev/null");
    EXPECT_EQ(o.exit, 0) << o.said;
}

// A sound file that is there but bad is named with its fault where the person running the
// game looks, not only in the log.
TEST(RunPaths, ABadSoundFileSaysWhyOnTheScreenNotOnlyInTheLog) {
    Folder f;
    fs::create_directories(f.root / "content" / "sounds");
    f.write("content/sounds/Bad.wav", "not a sound");
    f.write("content/scenes/Tiny.json", R"({"scene": "Tiny", "objects": [{"name": "Speaker",
        "components": [{"type": "AudioSource", "clip": "Bad"}]}]})");
    pf::testing::ShellOutcome o = f.run("--headless --max-frames 2 --log out.log");
    EXPECT_EQ(o.exit, 1) << o.said;
    const std::string said =
        "cannot load scene \"Tiny\": content/scenes/Tiny.json:2: Speaker: AudioSource.clip: audio "
        "clip \"Bad\" cannot be used: content/sounds/Bad.wav: not a readable WAV file";
    EXPECT_EQ(o.said.rfind(said, 0), 0u) << o.said;
}
