// The controls page and the key bindings played by the game itself, headless: the interact
// key moved on the page (or in the preference file), then used at the restaurant's counter in
// the next run of the game; and the page on a touch screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/menus/Menus.h"
#include "tests/support/Playthrough.h"

namespace {

struct Played {
    int exitCode = -1;
    std::string said;
    std::vector<std::string> dumps;     // the log's dump lines, cut before the position
    std::vector<std::string> warnings;  // the log's "warning: [input]" lines
};

Played play(const std::string& script, const std::string& flags) {
    Playthrough run = Playthrough::play(flags + " --script content/scripts/" + script);
    Played p{run.exitCode, run.said, {}, {}};
    for (const Playthrough::Line& l : run.story) {
        if (l.text.rfind("dump ", 0) == 0)
            p.dumps.push_back(l.text.substr(0, l.text.find(" position=")));
        if (l.text.rfind("warning: [input]", 0) == 0) p.warnings.push_back(l.text);
    }
    return p;
}

std::string active(const std::string& path, bool on) {
    return "dump " + path + " = object \"" + path + "\" active=" + (on ? "true" : "false");
}

}  // namespace

TEST(ControlsScripts, TheInteractKeyMovedToFWorksAtTheCounterInTheNextRun) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("controls_prefs_" + std::to_string(::getpid()));
    const std::string counter = "restaurant/rebound_interact.txt";
    const std::string flags = "--scene SampleScene --prefs " + prefs.string();

    // On the controls page in the main menu, saved at once.
    std::filesystem::remove(prefs);
    Played page = play("menus/controls_rebind.txt", "--prefs " + prefs.string());
    ASSERT_EQ(page.exitCode, 0) << page.said;
    EXPECT_EQ(page.dumps,
              (std::vector<std::string>{active("Settings/Panel", true),
                                        active("Settings/Panel/Controls/Page", false)}));
    EXPECT_EQ(ReadText(prefs.string()),
              "{\n  \"KeyBinding.E\": \"F\",\n  \"KeyBinding.F\": \"E\",\n"
              "  \"MouseCapture\": \"False\"\n}\n");
    Played next = play(counter, flags);
    ASSERT_EQ(next.exitCode, 0) << next.said;
    EXPECT_EQ(next.said, "");
    EXPECT_EQ(next.warnings, std::vector<std::string>{});
    EXPECT_EQ(next.dumps, std::vector<std::string>{});

    struct Case {
        const char* name;
        const char* file;  // the preference file before the run
        int exitCode;
        std::string said;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"written in the file by hand, one half of the swap",
         R"({"KeyBinding.E": "F"})",
         0,
         "",
         {}},
        {"nothing stored: E still opens the talk",
         "{}",
         1,
         "script:8: expect field @TableCollider.subN == 0: @TableCollider.subN is 1\n",
         {}},
        {"a bad binding is ignored with a warning",
         R"({"KeyBinding.E": "Banana"})",
         1,
         "script:8: expect field @TableCollider.subN == 0: @TableCollider.subN is 1\n",
         {"warning: [input] key binding \"KeyBinding.E\": \"Banana\" is not a key name; ignored"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(prefs) << c.file;
        Played run = play(counter, flags);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.said, c.said);
        EXPECT_EQ(run.warnings, c.warnings);
    }
    std::filesystem::remove(prefs);
}

TEST(ControlsScripts, OnATouchScreenThereIsNoCaptureSwitchAndASecondTapCancels) {
    Played run = play("menus/controls_touch.txt", "--touch");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(run.dumps,
              std::vector<std::string>{active("Settings/Panel/Controls/Page/MouseCapture", false)});
}
