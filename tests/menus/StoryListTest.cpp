// The story's scene list is content: the game opens its first scene, and a name in it without
// a scene file stops the game at start, before anything plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene_io/SceneCatalog.h"
#include "tests/support/Playthrough.h"

namespace fs = std::filesystem;

// Checks which scene the story list makes the game open, and that a bad list is refused. The first
// test copies the content directory, then for each case rewrites story.json and a script there,
// runs the game on them and compares its exit code and output. The second reads the real content
// through SceneCatalog and pins the whole list in order, so a change to the story has to change
// the test too.
TEST(StoryList, TheGameOpensTheFirstStorySceneAndRefusesOneWithoutAFile) {
    const fs::path content =
        fs::temp_directory_path() / ("menus_story_" + std::to_string(::getpid()));
    // Process ids come round again, and fs::copy reports an error for a file that already exists,
    // so leftovers of an earlier run have to go first.
    fs::remove_all(content);
    fs::copy(PF_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    const std::string script = (content / "opens.txt").string();
    std::ofstream(script) << "wait 1f\n";
    struct Case {
        const char* story;
        const char* args;  // besides --content and the script
        int exit;
        const char* said;  // what the game printed, after the story file's name
        const char* opened;
    };
    const Case cases[] = {
        {R"({"story": ["LastGameUI", "MainMenu"]})", "", 0, nullptr, "LastGameUI"},
        {R"({"story": ["MainMenu", "LastGameUI"]})", "", 0, nullptr, "MainMenu"},
        {R"({"story": ["MainMenu", "LastGameUI"]})", "--scene StartStoryB", 0, nullptr,
         "StartStoryB"},
        // Checked at start, even when the run would never reach it.
        {"{\"story\": [\"MainMenu\",\n  \"Warehouse9\"]}", "--scene MainMenu", 1,
         ":2: scene \"Warehouse9\" has no scene file in ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game reads it.
        std::ofstream(content / "story.json") << c.story;
        // A case that should open a scene lets the script check it from inside the game; the
        // refused case has no scene to name.
        std::ofstream(script) << (c.opened ? std::string("expect scene ") + c.opened : "wait 1f")
                              << "\n";
        Playthrough run = Playthrough::play("--content " + content.string() + " " + c.args +
                                            " --script " + script);
        EXPECT_EQ(run.exitCode, c.exit) << run.said;
        if (c.said) {
            // The path before story.json holds the process id, so the search starts at the file
            // name. Warehouse9 follows the newline in its list, hence the 2.
            EXPECT_NE(run.said.find(std::string("story.json") + c.said), std::string::npos)
                << run.said;
        } else {
            EXPECT_EQ(run.said, "");
        }
    }
    fs::remove_all(content);
}

TEST(StoryList, TheGameHasEveryStorySceneMainMenuFirst) {
    pf::SceneCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.scan(PF_SOURCE_DIR "/content", error)) << error;
    std::vector<std::string> story;
    // readStory takes no directory, so the scan has to come first.
    ASSERT_TRUE(catalog.readStory(story, error)) << error;
    const std::vector<std::string> expected = {"MainMenu",
                                               "StartStoryB",
                                               "SampleScene",
                                               "Warehouse",
                                               "level3",
                                               "Warehouse2",
                                               "Warehouse3",
                                               "Warehouse4",
                                               "EndAnimationWarehouse",
                                               "EndAnimationWarehouse 1",
                                               "EndUiAnimations",
                                               "LastGameUI",
                                               "AnimationChaseScene",
                                               "AnimationChaseScene 1"};
    EXPECT_EQ(story, expected);
}
