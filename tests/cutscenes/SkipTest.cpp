// Skipping a cutscene by holding the continue control, played by the game itself from input
// scripts: the ring fills while the control is held, and a second's hold lands in the very
// state that watching to the end reaches (the same next scene at the same frame, the same log
// on the way, the same objects, flags and sounds there), only sooner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {

struct Cutscene {
    const char* scene;  // where it plays
    const char* next;   // the scene it ends on
    const char* start;  // script lines that start it, after the scene is up
    const char* skip;   // the skipper's object
    const char* after;  // dumps of the state it lands in
};

const Cutscene kCutscenes[] = {
    {"MainMenu", "StartStoryB", "ui click MenuUI/MainMenuSC/Start\nwait 2s\n", "HoldToSkip",
     "dump CardUI/SkipUI\ndump CardUI/SkipUI/InputHint\n"},
    {"Warehouse3", "Warehouse4", "wait 2s\n", "ChaseCutscene/HoldToSkip",
     "dump SprintHelp/HelpPlayerToSprint\ndump Pellix/Step/AudioSource\n"},
    {"EndAnimationWarehouse", "EndAnimationWarehouse 1", "wait 2s\n", "HoldToSkip",
     "dump Director/Sounds/Growl/AudioSource\ndump Director/CutsceneCanvas/Dark\n"},
    {"EndAnimationWarehouse 1", "EndUiAnimations", "wait 2s\n", "HoldToSkip", ""},
    {"EndUiAnimations", "LastGameUI", "wait 2s\n", "HoldToSkip", ""},
    {"AnimationChaseScene", "AnimationChaseScene 1", "wait 2s\n", "HoldToSkip", ""},
    {"AnimationChaseScene 1", "EndUiAnimations", "wait 2s\n", "HoldToSkip", ""},
};

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

Playthrough playText(const std::string& text, const std::string& flags = "") {
    return Playthrough::playText(text, "--ads sim:fill=0 " + flags);
}

std::string opening(const Cutscene& c) {
    return "scene load " + quoted(c.scene) + "\nwait 1f\n" + c.start;
}

// Everything but the skipper's own lines, with the frame each came in.
std::vector<std::string> story(const Playthrough& run) {
    std::vector<std::string> out;
    for (const Playthrough::Line& l : run.story)
        if (l.text != "cutscene skipped" && l.text.find("HoldToSkip") == std::string::npos)
            out.push_back(std::to_string(l.frame) + " " + l.text);
    return out;
}

}  // namespace

TEST(SkipCutscene, HoldingASecondLandsWhereWatchingToTheEndDoes) {
    for (const Cutscene& c : kCutscenes) {
        SCOPED_TRACE(c.scene);
        const std::string ring = std::string(c.skip) + "/Shown";
        Playthrough watched =
            playText(opening(c) + "wait until scene " + quoted(c.next) + " within 60s\n" + c.after);
        ASSERT_EQ(watched.exitCode, 0) << watched.everything;
        Playthrough skipped = playText(opening(c) + "key down Space\nwait 0.5s\nexpect field " +
                                       ring + "/Ring/Image.fillAmount > 0.4\nexpect field " + ring +
                                       "/Ring/Image.fillAmount < 0.6\ndump " + ring +
                                       "\nexpect scene " + quoted(c.scene) + "\nexpect scene " +
                                       quoted(c.next) + " within 0.6s\nkey up Space\n" + c.after);
        ASSERT_EQ(skipped.exitCode, 0) << skipped.everything;
        EXPECT_NE(
            skipped.everything.find("dump " + ring + " = object \"" + ring + "\" active=true"),
            std::string::npos);
        EXPECT_EQ(skipped.count("cutscene skipped"), 1);
        EXPECT_EQ(story(skipped), story(watched));
    }
}

// The hold is the continue control of each hand: a held finger, the controller's A.
TEST(SkipCutscene, EveryHandCanHoldTheSkip) {
    struct Hand {
        const char* name;
        const char* flags;
        const char* hold;
    };
    const Hand hands[] = {
        {"keyboard", "", "key hold Space 1.2s\n"},
        {"touch", "--touch", "touch down 1 0.5 0.5\nwait 1.2s\ntouch up 1\n"},
        {"mouse", "", "pointer move 0.5 0.5\npointer down\nwait 1.2s\npointer up\n"},
        {"controller", "", "pad button hold A 1.2s\n"},
    };
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.name);
        Playthrough run = playText(std::string("scene load EndAnimationWarehouse\nwait 1s\n") +
                                       h.hold + "expect scene \"EndAnimationWarehouse 1\"\n",
                                   h.flags);
        EXPECT_EQ(run.exitCode, 0) << run.everything;
        EXPECT_EQ(run.count("cutscene skipped"), 1);
    }
}

// What must not skip: a hold too short, a hold on the menu itself, a hold that began before
// the sequence did (it must be let go first), and a hold carried into the next cutscene.
TEST(SkipCutscene, OnlyAWholeFreshHoldSkips) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"let go too soon",
         "scene load EndAnimationWarehouse\nwait 1s\nkey hold Space 0.8s\nwait 0.5s\n"
         "key hold Space 0.8s\nwait 2f\nexpect scene EndAnimationWarehouse\n"
         "expect field HoldToSkip/Shown/Ring/Image.fillAmount == 0\n"},
        {"held on the menu",
         "scene load MainMenu\nwait 1f\nkey hold Space 2s\nexpect scene MainMenu\n"
         "expect field HoldToSkip/HoldToSkip.Skipped == false\n"},
        {"held since before the start",
         "scene load MainMenu\nwait 1f\nkey down Space\nui click MenuUI/MainMenuSC/Start\n"
         "wait 2s\nexpect scene MainMenu\nkey up Space\nwait 2f\nkey hold Space 1.2s\n"
         "expect scene StartStoryB\n"},
        {"carried into the next cutscene",
         "scene load EndAnimationWarehouse\nwait 1s\nkey down Space\n"
         "expect scene \"EndAnimationWarehouse 1\" within 1.2s\nwait 2s\n"
         "expect scene \"EndAnimationWarehouse 1\"\nkey up Space\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playthrough run = playText(c.script);
        EXPECT_EQ(run.exitCode, 0) << run.everything;
    }
}

// A first-time player learns that the skip exists before pressing anything: as a cutscene (or
// the menu's start sequence) begins, the ring's words name the hold for the hand in use, in
// the chosen language, then fade and go; the menu itself never shows them.
TEST(SkipCutscene, TheStartSaysHowToSkipForEachHandAndFades) {
    struct Case {
        const char* name;
        std::string flags;
        const char* start;  // after the scene is up
        const char* words;
    };
    const std::string german =
        (std::filesystem::temp_directory_path() / ("skip_de_" + std::to_string(::getpid())))
            .string();
    std::ofstream(german) << "{\"Language\": \"de\"}";
    const Case cases[] = {
        {"keyboard", "", "", "Hold Space to skip"},
        {"touch", "--touch", "", "Touch and hold to skip"},
        {"controller", "", "pad stick left 1 0\nwait 2f\npad stick left 0 0\n", "Hold A to skip"},
        {"in German", "--prefs " + german, "", "Space halten zum Überspringen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playthrough run = playText(std::string("scene load EndAnimationWarehouse\nwait 1f\n") +
                                       c.start + "expect shown \"" + c.words +
                                       "\"\nexpect field HoldToSkip/Shown/CanvasGroup.alpha == 1\n"
                                       "wait 3.5s\nexpect field HoldToSkip/Shown/CanvasGroup.alpha "
                                       "< 0.8\nexpect field HoldToSkip/Shown/CanvasGroup.alpha > "
                                       "0\nwait 0.6s\ndump HoldToSkip/Shown\n",
                                   c.flags);
        EXPECT_EQ(run.exitCode, 0) << run.everything;
        EXPECT_NE(run.everything.find("dump HoldToSkip/Shown = object \"HoldToSkip/Shown\" "
                                      "active=false"),
                  std::string::npos)
            << run.everything;
        EXPECT_EQ(run.count("cutscene skipped"), 0);
    }
    std::filesystem::remove(german);

    // The menu waits without a word; the words come with the start sequence's letterbox.
    Playthrough menu = playText(
        "scene load MainMenu\nwait 2s\ndump HoldToSkip/Shown\nui click MenuUI/MainMenuSC/Start\n"
        "expect shown \"Hold Space to skip\" within 0.5s\n");
    EXPECT_EQ(menu.exitCode, 0) << menu.everything;
    EXPECT_NE(menu.everything.find("dump HoldToSkip/Shown = object \"HoldToSkip/Shown\" "
                                   "active=false"),
              std::string::npos)
        << menu.everything;
}

// Behind an advert the hint waits with the sequence: it is still there when the advert goes.
TEST(SkipCutscene, TheHintWaitsBehindAnAdvert) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("skip_ad_" + std::to_string(::getpid()));
    std::ofstream(file) << "scene load MainMenu\n"
                           "wait until log \"[ads] interstitial loaded hs-i****\" within 1s\n"
                           "ui click MenuUI/MainMenuSC/Start\n"
                           "expect log \"[ads] interstitial shown hs-i****\"\n"
                           "wait 4.9s\nexpect log \"[ads] interstitial hidden hs-i****\" within "
                           "0.2s\nwait 1s\nexpect shown \"Hold Space to skip\"\n"
                           "expect field HoldToSkip/Shown/CanvasGroup.alpha == 1\n";
    Playthrough run = Playthrough::play("--ads sim:fill=1,duration=5s --script " + file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(run.exitCode, 0) << run.everything;
}
