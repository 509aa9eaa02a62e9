// The account of a play: scenes, lines of dialogue with their speaker and the prompts used,
// read from what the screen shows, stamped with play time.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/runner/StoryLog.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "platform/ui.h"

using namespace pf;

namespace {

// A canvas with the conversation panels' shape: a speaker panel (its "Speaker" name and the
// line), a loose text that is no dialogue, the E prompt and the skip button.
std::unique_ptr<Scene> talkScene(const std::string& name) {
    auto s = std::make_unique<Scene>(name);
    GameObject* canvas = s->createObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = s->createObject("DorvyTextGB", &canvas->transform());
    s->createObject("Speaker", &panel->transform())->AddComponent<Text>()->text = "Dorvane";
    s->createObject("DorvyText", &panel->transform())->AddComponent<Text>();
    s->createObject("Hint", &canvas->transform())->AddComponent<Text>()->text = "Space";
    for (const char* b : {"E", "SkipButton"}) {
        GameObject* button = s->createObject(b, &canvas->transform());
        button->AddComponent<RectTransform>();
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        s->createObject("Label", &button->transform())->AddComponent<Text>()->text = b;
    }
    return s;
}

struct TalkRun {
    Engine engine;
    std::FILE* out = std::tmpfile();
    app::StoryLog story{out};
    TalkRun() {
        engine.installServices({"Renderer"});
        engine.setSceneFactory({"Counter", "Yard"},
                               [](const std::string& n, std::string&) { return talkScene(n); });
        engine.loadSceneNow("Counter");
    }
    ~TalkRun() { std::fclose(out); }
    GameObject& find(const std::string& name) {
        for (GameObject* o : engine.scene().objects())
            if (o->name == name) return *o;
        throw std::runtime_error("no " + name);
    }
    void frame() {
        engine.step(0.25f);
        story.afterFrame(engine);
    }
    std::string text() {
        std::fflush(out);
        std::rewind(out);
        std::string all;
        char buf[512];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) all.append(buf, n);
        return all;
    }
};

}  // namespace

TEST(StoryLog, ScenesLinesAndPromptsInPlayTime) {
    TalkRun r;
    GameObject& line = r.find("DorvyText");
    Text& said = *line.GetComponent<Text>();
    GameObject& prompt = r.find("E");
    r.frame();  // 0.25 s (told as 0.3): the scene
    said.text = "Evening.";
    r.frame();  // 0.5 s: the line
    r.frame();  // still up: not again
    said.text = "Pick something.";
    r.frame();  // 1 s: the next line
    r.find("DorvyTextGB").SetActive(false);
    r.frame();
    r.find("DorvyTextGB").SetActive(true);
    r.frame();  // 1.5 s: shown again, told again
    prompt.SetActive(false);
    r.frame();  // gone with no press: not used
    prompt.SetActive(true);
    r.frame();
    r.engine.service<InputSystem>()->keyDown(Key::E);
    r.frame();
    prompt.SetActive(false);
    r.frame();  // 2.5 s: gone a frame after E went down
    r.find("SkipButton").SetActive(false);
    r.frame();  // the skip is no prompt
    r.engine.loadSceneNow("Yard");
    r.frame();  // 3 s
    EXPECT_EQ(r.text(),
              "[ 0:00.3] scene \"Counter\"\n"
              "[ 0:00.5] Dorvane: Evening.\n"
              "[ 0:01.0] Dorvane: Pick something.\n"
              "[ 0:01.5] Dorvane: Pick something.\n"
              "[ 0:02.5] prompt \"E\" used\n"
              "[ 0:03.0] scene \"Yard\"\n");
}
