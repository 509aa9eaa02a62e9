// The soak run's random hands (--monkey) on tiny scenes built here: it moves through the story
// in turn when a scene stalls or the game quits, its hands reach keys, pointer, fingers, the
// on-screen stick and buttons, the same seed plays the same run, and any error ends it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Fixtures.h"
#include "app/runner/Headless.h"
#include "app/runner/Monkey.h"
#include "engine/core/ClassTable.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "tests/support/Shell.h"

using namespace pf;
using namespace runnertest;

namespace {

// Says once what kind of hand it felt: a key, the pointer, a finger, the stick.
class MkHands : public Behaviour {
  public:
    Joystick* stick = nullptr;
    bool key = false, pointer = false, finger = false, pushed = false;
    void Update() override {
        auto once = [](bool& seen, bool now, const char* line) {
            if (now && !seen) Debug::Log(line);
            seen = seen || now;
        };
        bool keyHeld = false;
        for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::E, Key::Space})
            keyHeld = keyHeld || Input::GetKey(k);
        once(key, keyHeld, "felt a key");
        once(pointer, Input::GetMouseButtonDown(0), "felt the pointer");
        once(finger, Input::touchCount() > 0, "felt a finger");
        once(pushed, stick && glm::length(stick->Direction()) > 0.2f, "felt the stick");
    }
};

// Quits the game a second into its scene, or logs an error, or loads a scene that is not there.
class MkTrouble : public Behaviour {
  public:
    std::string what = "quit";
    bool done = false;
    void Update() override {
        if (done || Time::timeSinceLevelLoad() < 1) return;
        done = true;
        if (what == "quit") Application::Quit();
        if (what == "error") Debug::LogError("the boiler burst");
        if (what == "load") SceneManager::LoadScene("Attic");
    }
};

PF_REGISTER(MkHands,
            [](ClassBuilder<MkHands>& c) { c.field(PF_MEMBER(MkHands::stick)).optional(); });
PF_REGISTER(MkTrouble, [](ClassBuilder<MkTrouble>& c) { c.field(PF_MEMBER(MkTrouble::what)); });

// "Calm" (nothing happens), "Panel" (a button and the stick), and "Quit", "Error", "Load"
// (MkTrouble).
std::unique_ptr<Scene> makeScene(const std::string& name) {
    auto s = std::make_unique<Scene>(name);
    GameObject* logic = s->createObject("Logic");
    auto* hands = dynamic_cast<MkHands*>(s->addComponent(*logic, *Registry::find("MkHands")));
    if (name == "Panel") {
        GameObject* canvas = s->createObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = s->createObject("Go", &canvas->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->anchoredPosition = {300, 0};
        rect->sizeDelta = {200, 100};
        go->AddComponent<Image>();
        go->AddComponent<Button>()->onClick.AddListener([] { Debug::Log("clicked Go"); });
        GameObject* base = s->createObject("Stick", &canvas->transform());
        auto* baseRect = base->AddComponent<RectTransform>();
        baseRect->anchoredPosition = {-400, -200};
        baseRect->sizeDelta = {200, 200};
        base->AddComponent<Image>();
        hands->stick = base->AddComponent<Joystick>();
    } else if (name != "Calm") {
        auto* trouble =
            dynamic_cast<MkTrouble*>(s->addComponent(*logic, *Registry::find("MkTrouble")));
        trouble->what = name == "Quit" ? "quit" : name == "Error" ? "error" : "load";
    }
    return s;
}

struct Soak {
    int exit = -1;
    std::string log, err;
};

Soak soak(std::vector<std::string> story, uint64_t seed, double minutes, double stall = 2,
          bool touch = false) {
    app::Options o;
    o.headless = true;
    o.touch = touch;  // a phone: the on-screen stick answers fingers
    o.monkey = true;
    o.seed = seed;
    o.minutes = minutes;
    o.stall = stall;
    o.log = TempPath("monkey.log");
    std::FILE* err = std::tmpfile();
    app::RunHooks hooks;
    hooks.err = err;
    hooks.installScenes = [](Engine& e, std::string&) {
        e.setSceneFactory({"Calm", "Error", "Load", "Panel", "Quit"},
                          [](const std::string& name, std::string&) { return makeScene(name); });
        return true;
    };
    hooks.story = story;
    Soak r;
    r.exit = app::RunHeadless(o, hooks);
    std::fflush(err);
    std::rewind(err);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, err)) > 0;) r.err.append(buf, n);
    std::fclose(err);
    r.log = ReadFile(o.log);
    std::remove(o.log.c_str());
    return r;
}

// The log's lines without their frame numbers, only those starting with `prefix`.
std::vector<std::string> linesOf(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(at, end - at);
        size_t text = line.find("] ");
        if (text != std::string::npos) line = line.substr(text + 2);
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
        at = end + 1;
    }
    return out;
}

}  // namespace

TEST(Monkey, GoesThroughTheStoryInTurnUntilItsTimeIsUp) {
    // 20 s of game time: Calm stalls for 2 s, Quit quits after 1 s, Panel stalls, then round
    // again from the first scene.
    Soak r = soak({"Calm", "Quit", "Panel"}, 3, 20.0 / 60);
    ASSERT_EQ(r.exit, 0) << r.err << r.log;
    std::vector<std::string> moves = linesOf(r.log, "[monkey]");
    ASSERT_GE(moves.size(), 9u) << r.log;
    const std::vector<std::string> first = {
        "[monkey] in \"Calm\"",  "[monkey] no new scene for 2 s, in \"Calm\": on to \"Quit\"",
        "[monkey] in \"Quit\"",  "[monkey] the game quit in \"Quit\": on to \"Panel\"",
        "[monkey] in \"Panel\"", "[monkey] no new scene for 2 s, in \"Panel\": on to \"Calm\"",
        "[monkey] in \"Calm\"",  "[monkey] no new scene for 2 s, in \"Calm\": on to \"Quit\"",
        "[monkey] in \"Quit\""};
    EXPECT_EQ(std::vector<std::string>(moves.begin(), moves.begin() + 9), first);
    // Told where the person running it looks: the game time played and the memory held.
    EXPECT_NE(r.err.find("monkey end: wall "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(", game 20 s, "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" kB, RSS "), std::string::npos) << r.err;
}

TEST(Monkey, ItsHandsReachKeysPointerFingersTheStickAndButtons) {
    Soak r = soak({"Panel"}, 5, 1, 2, true);
    ASSERT_EQ(r.exit, 0) << r.err << r.log;
    for (const char* line :
         {"felt a key", "felt the pointer", "felt a finger", "felt the stick", "clicked Go"})
        EXPECT_NE(r.log.find(std::string("] ") + line + "\n"), std::string::npos) << line;
    // With one scene in the story it starts that scene again when it stalls.
    EXPECT_NE(r.log.find("[monkey] no new scene for 2 s, in \"Panel\": on to \"Panel\""),
              std::string::npos);
}

TEST(Monkey, TheSameSeedPlaysTheSameRun) {
    Soak a = soak({"Panel", "Calm"}, 11, 0.2);
    Soak b = soak({"Panel", "Calm"}, 11, 0.2);
    Soak c = soak({"Panel", "Calm"}, 12, 0.2);
    ASSERT_EQ(a.exit, 0) << a.err;
    EXPECT_GT(a.log.size(), 100u);
    EXPECT_EQ(a.log, b.log);
    EXPECT_NE(a.log, c.log);
}

TEST(Monkey, AnErrorOrAFailedLoadEndsTheRunWithOne) {
    struct Case {
        const char* scene;
        const char* said;
    };
    const Case cases[] = {
        {"Error", "error logged in \"Error\" after 1.0 s: the boiler burst\n"},
        {"Load",
         "unknown scene \"Attic\"; known scenes: \"Calm\", \"Error\", \"Load\", "
         "\"Panel\", \"Quit\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Soak r = soak({c.scene, "Calm"}, 1, 1);
        EXPECT_EQ(r.exit, 1);
        // The run stops there: the line is the last the person running it is told.
        ASSERT_GE(r.err.size(), std::string(c.said).size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - std::string(c.said).size()), c.said) << r.err;
        EXPECT_NE(r.err.find("monkey end: wall "), std::string::npos) << r.err;
    }
}

TEST(Monkey, TheGameItselfGoesThroughEveryStoryScene) {
    // Four game minutes with a 10 s stall: every one of the fourteen story scenes, by the
    // game's own transitions or the monkey's loads, and the same log for the same seed.
    const std::string game = PF_BINARY_DIR "/bin/game";
    auto play = [&](const std::string& log) {
        return pf::testing::RunShell(game + " --headless --monkey --seed 4 --minutes 4 --stall 10" +
                                     " --log " + log + " 2>&1");
    };
    const std::string logA = TempPath("a.log"), logB = TempPath("b.log");
    pf::testing::ShellOutcome a = play(logA), b = play(logB);
    std::string textA = ReadFile(logA), textB = ReadFile(logB);
    std::remove(logA.c_str());
    std::remove(logB.c_str());
    ASSERT_EQ(a.exit, 0) << a.said;
    EXPECT_EQ(b.exit, 0) << b.said;
    EXPECT_EQ(textA, textB);
    EXPECT_NE(a.said.find(", game 240 s, "), std::string::npos) << a.said;
    for (const char* scene :
         {"MainMenu", "StartStoryB", "SampleScene", "Warehouse", "level3", "Warehouse2",
          "Warehouse3", "Warehouse4", "EndAnimationWarehouse", "EndAnimationWarehouse 1",
          "EndUiAnimations", "LastGameUI", "AnimationChaseScene", "AnimationChaseScene 1"})
        EXPECT_NE(textA.find(std::string("] [monkey] in \"") + scene + "\"\n"), std::string::npos)
            << scene;
}
