// The adverts played by the game itself, headless, from content/scripts/adverts: shown when
// filled, retried on time when not, and the key and ad units never whole in anything it writes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Playthrough.h"

namespace {

// The settings the advert manager's prefab stores, and a set the environment gives instead.
const std::vector<std::string> kStored = {"hsk-7Qw2Lx9Ve4Rb8Nt1Jm6Pz3Fa5Hc0Dy",
                                          "hs-inter-4e91c07ab25d38f6",
                                          "hs-reward-b83f2a6d19c7e045"};
const std::vector<std::string> kGiven = {"envkey-Z81c4Q0d2W7", "envinter-55Ab90c1",
                                         "envreward-0x9F1"};

Playthrough play(const std::string& scene, const std::string& args, const std::string& script,
                 const std::string& env = "") {
    return Playthrough::play(
        "--scene " + scene + " " + args + " --script content/scripts/adverts/" + script, env);
}

std::vector<long> framesOf(const Playthrough& run, const std::string& line) {
    std::vector<long> out;
    for (const Playthrough::Line& l : run.story)
        if (l.text == line) out.push_back(l.frame);
    return out;
}

void expectNoSecrets(const Playthrough& run, const std::vector<std::string>& secrets) {
    for (const std::string& s : secrets) {
        EXPECT_EQ(run.everything.find(s), std::string::npos) << s << " is in the log";
        // Nor most of it: at most the first four characters.
        EXPECT_EQ(run.everything.find(s.substr(0, 6)), std::string::npos) << s;
    }
}

}  // namespace

TEST(AdvertScript, FilledAdvertsShowAndTheNextOneIsAskedFor) {
    Playthrough run = play("AdvertYard", "", "yard_show.txt");
    ASSERT_EQ(run.exitCode, 0) << run.everything;
    EXPECT_EQ(framesOf(run, "[ads] interstitial shown hs-i****"), std::vector<long>{2});
    // Up for five seconds (300 frames), then the handlers ask for the next one.
    EXPECT_EQ(framesOf(run, "[ads] interstitial hidden hs-i****"), std::vector<long>{302});
    EXPECT_EQ(framesOf(run, "[ads] interstitial load hs-i****"), (std::vector<long>{1, 302}));
    EXPECT_EQ(framesOf(run, "dump AdsManager/Ads_Manager.sdkKey = \"****\"").size(), 2u);
    EXPECT_EQ(framesOf(run, "dump AdsManager/Ads_Manager.InterAdUnitId = \"****\"").size(), 1u);
    EXPECT_EQ(framesOf(run, "dump AdsManager/Ads_Manager.enablerewarded = false").size(), 1u);
    expectNoSecrets(run, kStored);
}

TEST(AdvertScript, WithoutFillTheRetriesComeAfterTwoFourAndEightSeconds) {
    Playthrough run = play("AdvertYard", "--ads sim:fill=0,latency=1.5s", "yard_no_fill.txt");
    ASSERT_EQ(run.exitCode, 0) << run.everything;
    for (const char* kind : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(kind);
        const std::string unit = std::string(kind) == "rewarded" ? "hs-r****" : "hs-i****";
        // Each load fails 90 frames (1.5 s) later; the retry follows 120, 240, 480 frames on.
        EXPECT_EQ(framesOf(run, std::string("[ads] ") + kind + " load " + unit),
                  (std::vector<long>{1, 211, 541, 1111}));
        EXPECT_EQ(framesOf(run, std::string("[ads] ") + kind + " failed to load " + unit +
                                    ": 204 No fill"),
                  (std::vector<long>{91, 301, 631, 1201}));
        EXPECT_EQ(framesOf(run, std::string("[ads] ") + kind + " shown " + unit).size(), 0u);
    }
    EXPECT_EQ(framesOf(run, "Show Inter Ads"), std::vector<long>{91});
    expectNoSecrets(run, kStored);
}

TEST(AdvertScript, TheMainMenuStartShowsItsAdvertOrGoesOnWithout) {
    struct Case {
        const char* script;
        const char* args;
        std::vector<long> loads, failures, shown;  // frames of the interstitial's lines
        std::vector<long> asked;                   // "Show Inter Ads": the start button
    };
    const Case cases[] = {
        // Shown at the press; closed after 300 frames, when the next one is asked for.
        {"mainmenu_filled.txt", "", {1, 302}, {}, {2}, {2}},
        // Retried 120 and 240 frames after each failure, until the intro card ends the menu
        // 1092 frames (18.2 s) after the press: the last failure, after it, is not retried.
        {"mainmenu_no_fill.txt",
         "--ads sim:fill=0,latency=1.5s",
         {1, 211, 541, 1111},
         {91, 301, 631, 1201},
         {},
         {91}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Playthrough run = play("MainMenu", c.args, c.script);
        ASSERT_EQ(run.exitCode, 0) << run.everything;
        EXPECT_EQ(framesOf(run, "[ads] interstitial load hs-i****"), c.loads);
        EXPECT_EQ(framesOf(run, "[ads] interstitial failed to load hs-i****: 204 No fill"),
                  c.failures);
        EXPECT_EQ(framesOf(run, "[ads] interstitial shown hs-i****"), c.shown);
        EXPECT_EQ(framesOf(run, "Show Inter Ads"), c.asked);
        expectNoSecrets(run, kStored);
    }
}

TEST(AdvertScript, SettingsFromTheEnvironmentOrAFileAreUsedAndNotWritten) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("adverts_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"sdkKey": ")" << kGiven[0] << R"(", "InterAdUnitId": ")" << kGiven[1]
                        << R"(", "RewardedAdUnitId": ")" << kGiven[2] << "\"}";
    struct Case {
        std::string env, args;
    };
    const Case cases[] = {
        {"HS_ADS_SDK_KEY=" + kGiven[0] + " HS_ADS_INTER_UNIT=" + kGiven[1] +
             " HS_ADS_REWARDED_UNIT=" + kGiven[2],
         ""},
        {"", "--ads-config " + file.string()},
        {"HS_ADS_CONFIG=" + file.string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env + c.args);
        Playthrough run = play("AdvertYard", c.args + " --max-frames 4", "yard_show.txt", c.env);
        ASSERT_EQ(run.exitCode, 0) << run.everything;
        EXPECT_EQ(framesOf(run, "[ads] initialise, key envk****"), std::vector<long>{0});
        EXPECT_EQ(framesOf(run, "[ads] interstitial loaded envi****"), std::vector<long>{2});
        EXPECT_EQ(framesOf(run, "[ads] rewarded loaded envr****"), std::vector<long>{2});
        expectNoSecrets(run, kGiven);
        expectNoSecrets(run, kStored);
    }
    std::filesystem::remove(file);
}
