// The story as it sounds: headless runs written with --audio-out and judged as a listener's
// ears would meet them. Loudness is the gated level of SoundCapture (400 ms blocks, silence and
// the quiet between sounds left out, no frequency weighting).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Playthrough.h"
#include "tests/support/SoundCapture.h"

using pf::testing::SoundCapture;

namespace {

// A run of `script` with its sound written to a file of its own, and the scenes it went
// through with the second each began (from the story account).
struct HeardRun {
    Playthrough run;
    SoundCapture sound;
    std::string bytes;
    struct Scene {
        std::string name;
        double from = 0, to = 0;
    };
    std::vector<Scene> scenes;

    static HeardRun play(const std::string& script, bool keepBytes = false) {
        static int runs = 0;
        const std::string wav =
            (std::filesystem::temp_directory_path() /
             ("heard_" + std::to_string(::getpid()) + "_" + std::to_string(++runs) + ".wav"))
                .string();
        HeardRun h;
        h.run = Playthrough::play("--script " + script + " --story-log --audio-out " + wav);
        h.sound = SoundCapture::read(wav);
        if (keepBytes) h.bytes = pf::testing::ReadFile(wav);
        std::filesystem::remove(wav);
        const std::regex scene(R"re(\[\s*(\d+):(\d+\.\d)\] scene "(.*)")re");
        for (std::sregex_iterator it(h.run.said.begin(), h.run.said.end(), scene), end; it != end;
             ++it) {
            const double at = std::stoi((*it)[1]) * 60 + std::stod((*it)[2]);
            if (!h.scenes.empty()) h.scenes.back().to = at;
            h.scenes.push_back({(*it)[3], at, h.sound.seconds()});
        }
        return h;
    }
};

void ExpectPlayedAndWritten(const HeardRun& h, const std::string& script) {
    EXPECT_EQ(h.run.exitCode, 0) << script << "\n" << h.run.said;
    EXPECT_EQ(h.sound.error, "") << script;
    EXPECT_EQ(h.sound.rate, 48000) << script;
}

TEST(SoundRoad, NoSampleReachesFullScaleAndTheScenesSitWithinAFewDbOfEachOther) {
    for (const char* script : {"tests/story/main_road.txt", "tests/story/pursuit_road.txt"}) {
        const HeardRun h = HeardRun::play(script);
        ExpectPlayedAndWritten(h, script);
        EXPECT_GT(h.sound.seconds(), 200) << script << ": the whole road";
        EXPECT_LT(h.sound.peakDb(h.sound.all()), -0.5) << script;
        // Every scene that makes a sound, from the menu to the last cutscene (the end screens
        // are silent), against the middle of them all.
        std::vector<std::pair<double, std::string>> levels;
        for (const HeardRun::Scene& s : h.scenes) {
            const double loudness = h.sound.loudnessDb(h.sound.span(s.from, s.to));
            if (loudness > -60) levels.push_back({loudness, s.name});
        }
        ASSERT_GE(levels.size(), 9u) << script;
        std::vector<std::pair<double, std::string>> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        const double middle = sorted[sorted.size() / 2].first;
        for (const auto& [loudness, name] : levels)
            EXPECT_NEAR(loudness, middle, 4) << script << ": " << name;
    }
}

TEST(SoundRoad, ThePursuerIsHeardFromTheSideItComesFrom) {
    // Released from behind the door leaf, the pursuer comes at the player from behind on the left.
    const std::string script = "content/scripts/threats/chase_heard.txt";
    const HeardRun h = HeardRun::play(script);
    ExpectPlayedAndWritten(h, script);
    ASSERT_EQ(h.scenes.size(), 1u);
    double widest = 0, leastAlike = 1;
    for (double t = 0; t + 0.5 <= h.sound.seconds(); t += 0.25) {
        const auto s = h.sound.span(t, t + 0.5);
        if (h.sound.sideDb(s, false) < -60) continue;
        widest = std::max(widest, h.sound.sideDb(s, false) - h.sound.sideDb(s, true));
        leastAlike = std::min(leastAlike, h.sound.correlation(s));
    }
    EXPECT_GT(widest, 6) << "the left ear hears it first";
    EXPECT_LT(leastAlike, 0.9) << "left and right are not one signal";
    EXPECT_LT(h.sound.correlation(h.sound.all()), 0.99);
}

TEST(SoundRoad, APlacedSoundFadesWithDistanceAsItsRolloffSays) {
    const std::string script = "content/scripts/player/hear_distance.txt";
    const HeardRun h = HeardRun::play(script);
    ExpectPlayedAndWritten(h, script);
    // A second at each mark; the first frame after a move is left out.
    auto level = [&](int mark, bool right) {
        const auto s = h.sound.span(mark + 0.2, mark + 0.9);
        return h.sound.sideDb(s, right);
    };
    const double at2 = level(0, false), at4 = level(1, false), at8 = level(2, false);
    ASSERT_GT(at2, -40) << "the machine is heard";
    // Rolloff 1 past a metre: each doubling of the distance takes 6 dB off.
    EXPECT_NEAR(at2 - at4, 6.02, 0.5);
    EXPECT_NEAR(at4 - at8, 6.02, 0.5);
    EXPECT_NEAR(level(0, true), at2, 0.1) << "straight ahead: both ears alike";
    EXPECT_GT(level(3, true) - level(3, false), 20) << "standing left of it: heard on the right";
}

TEST(SoundRoad, TheSameScriptWritesTheSameSound) {
    const std::string script = "content/scripts/endings/escape.txt";
    const HeardRun first = HeardRun::play(script, true), second = HeardRun::play(script, true);
    ExpectPlayedAndWritten(first, script);
    EXPECT_GT(first.sound.seconds(), 25);
    EXPECT_GT(first.sound.peakDb(first.sound.all()), -20) << "there is sound to compare";
    EXPECT_TRUE(first.bytes == second.bytes) << "two runs, two different WAV files";
}

}  // namespace
