// The first restaurant visit played by the game itself, headless, from the input scripts in
// content/scripts/restaurant: with keyboard and mouse, with touch only, with a game controller
// only, and out of order.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Line {
    long frame = 0;
    std::string text;
};

struct Playthrough {
    int exitCode = -1;
    std::string said;         // what the game printed besides the log
    std::vector<Line> story;  // the log without the player's every-frame line
};

Playthrough play(const std::string& script, bool touch) {
    Playthrough run;
    const std::filesystem::path game = PF_BINARY_DIR "/bin/game";
    EXPECT_TRUE(std::filesystem::exists(game)) << game << " is built with the tests";
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() /
        ("restaurant_" + std::to_string(::getpid()) + "_" + std::to_string(touch) + ".log");
    const std::string command = game.string() + " --headless" + (touch ? " --touch" : "") +
                                " --scene SampleScene --script content/scripts/restaurant/" +
                                script + " --log " + log.string() + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.said += buffer;
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    for (std::string text; std::getline(in, text);) {
        size_t end = text.find("] ");
        if (text.empty() || text[0] != '[' || end == std::string::npos) continue;
        Line l{std::stol(text.substr(1, end - 1)), text.substr(end + 2)};
        if (l.text != "can interact") run.story.push_back(l);
    }
    in.close();
    std::filesystem::remove(log);
    return run;
}

bool isNumber(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The story as runs of the same line ("IsSpaming?" x3), leaving out the counter's variant
// that the seat logs every frame; those are returned apart.
std::vector<std::pair<std::string, int>> runsOf(const Playthrough& run,
                                                std::vector<std::string>& variants) {
    std::vector<std::pair<std::string, int>> out;
    for (const Line& l : run.story) {
        if (isNumber(l.text)) {
            variants.push_back(l.text);
            continue;
        }
        if (!out.empty() && out.back().first == l.text)
            ++out.back().second;
        else
            out.emplace_back(l.text, 1);
    }
    return out;
}

long frameOf(const Playthrough& run, const std::string& text) {
    for (const Line& l : run.story)
        if (l.text == text) return l.frame;
    return -1;
}

// Frames in which the seat let the player stand while still seated: from the one after the
// fish died up to the one in which the first StandUp ran; the seat logs the counter's variant
// in each.
size_t seatedFrames(const Playthrough& run) {
    long from = frameOf(run, "PlayerCanStandUp"), to = frameOf(run, "Stand|Up");
    return from >= 0 && to > from ? size_t(to - from) : 0;
}

using Runs = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST(VisitScript, FromTheFrontDoorToTheWarehouseByKeyboardTouchAndController) {
    struct Case {
        const char* script;
        bool touch;
        bool onScreenSkip;  // "eable skip" lines between the spoken ones
    };
    // The controller's play checks its own prompts: "A  Talk", "A  Sit", "A  Open", and the
    // hints "B to continue" and "Hold B to stand up".
    const Case cases[] = {{"visit.txt", false, false},
                          {"visit_touch.txt", true, true},
                          {"visit_pad.txt", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Playthrough run = play(c.script, c.touch);
        ASSERT_EQ(run.exitCode, 0) << run.said;
        EXPECT_EQ(run.said, "");
        std::vector<std::string> variants;
        Runs story = runsOf(run, variants);
        // The stand-up repeats for as long as the request lasts; the counter was in its first
        // variant all the time the player could stand.
        ASSERT_GE(story.size(), 8u);
        int standUps = 0;
        for (auto& [text, n] : story)
            if (text == "Stand|Up") standUps = n;
        EXPECT_GE(standUps, 2);
        EXPECT_EQ(variants, std::vector<std::string>(seatedFrames(run), "1"));
        Runs expected;
        if (c.onScreenSkip) {
            expected = {{"PlayerInside", 1},     {"IsSpaming?", 1},
                        {"eable skip", 2},       {"IsSpaming?", 1},
                        {"eable skip", 1},       {"IsSpaming?", 1},
                        {"eable skip", 1},       {"Sit", 1},
                        {"PlayerCanStandUp", 1}, {"Yoooo SKIP", standUps},
                        {"Stand|Up", standUps},  {"PlayerInside", 1}};
            for (int i = 0; i < 5; ++i) {
                expected.push_back({"eable skip", 1});
                expected.push_back({"IsSpaming?", 1});
            }
            expected.push_back({"eable skip", 1});
        } else {
            expected = {{"PlayerInside", 1},     {"IsSpaming?", 3},        {"Sit", 1},
                        {"PlayerCanStandUp", 1}, {"Yoooo SKIP", standUps}, {"Stand|Up", standUps},
                        {"PlayerInside", 1},     {"IsSpaming?", 5}};
        }
        expected.push_back({"OpenTheDoor", 1});
        EXPECT_EQ(story, expected);
        // 0.13 s to sit down, 7 s for the fish, at 60 frames a second.
        EXPECT_NEAR(frameOf(run, "PlayerCanStandUp") - frameOf(run, "Sit"), 7.13 * 60, 1);
    }
}

TEST(VisitScript, OutOfOrderPlayNeitherSkipsTheStoryNorLocksThePlayer) {
    Playthrough run = play("wrong_order.txt", false);
    ASSERT_EQ(run.exitCode, 0) << run.said;
    EXPECT_EQ(run.said, "");
    std::vector<std::string> variants;
    Runs story = runsOf(run, variants);
    // The seat and the door said nothing before their time; the single-frame stand-up ran
    // StandUp once (the counter stopped at variant 2) and the counter still told its last talk.
    const Runs expected = {{"PlayerInside", 1},     {"IsSpaming?", 3}, {"Sit", 1},
                           {"PlayerCanStandUp", 1}, {"Yoooo SKIP", 1}, {"Stand|Up", 1},
                           {"PlayerInside", 1},     {"IsSpaming?", 5}, {"OpenTheDoor", 2}};
    EXPECT_EQ(story, expected);
    EXPECT_EQ(variants, std::vector<std::string>(seatedFrames(run), "1"));
}
