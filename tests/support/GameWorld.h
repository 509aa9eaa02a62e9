// The plumbing the game tests share: an engine with its services, a scene built from a short
// scene text (or in code), the log kept as lines, keys pressed frame by frame, and the
// stand-ins trigger steps are fed. Each test program registers the fakes it uses once, in one
// of its own .cpp files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene_io/SceneLoader.h"
#include "game/ads/Ads_Manager.h"
#include "game/player/Accessibility.h"
#include "game/player/FirstPersonController.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/statics.h"
#include "platform/ui.h"

// A collider that only carries its object's tag; tests hand it to trigger steps directly.
class FakeCollider : public pf::Collider {
  public:
    bool isTrigger() const override { return false; }
    void setTrigger(bool) override {}
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
};

// An audio source that plays nothing and keeps no settings; fakes override what they record.
class QuietAudioSource : public pf::AudioSource {
  public:
    void Play() override {}
    void Play(uint64_t) override {}
    void PlayDelayed(float) override {}
    void PlayOneShot(pf::AudioClip*, float) override {}
    void Pause() override {}
    void UnPause() override {}
    void Stop() override {}
    bool isPlaying() const override { return false; }
    bool mute() const override { return false; }
    void setMute(bool) override {}
    float volume() const override { return 1; }
    void setVolume(float) override {}
    float pitch() const override { return 1; }
    void setPitch(float) override {}
    bool loop() const override { return false; }
    void setLoop(bool) override {}
    pf::AudioClip* clip() const override { return nullptr; }
    void setClip(pf::AudioClip*) override {}
    float time() const override { return 0; }
};

// The prompt, the subtitle panel and the two speaker panels with their labels, under a canvas
// and hidden, as a scene starts: nothing said yet. A scene text places it as
// `{"prefab": "SpeechPanels"}` (its root is "Canvas") and may add children of its own.
inline constexpr std::string_view kSpeechPanelsPrefab = R"({"prefab": "SpeechPanels", "root":
  { "name": "Canvas", "children": [
    { "name": "E", "active": false },
    { "name": "Subtitle", "active": false, "children": [
      { "name": "PlayerTextGB", "active": false, "components": [ { "type": "SpeakerPanel" } ],
        "children": [ { "name": "PlayerText", "components": [ { "type": "Text" } ] } ] },
      { "name": "DorvyTextGB", "active": false, "components": [ { "type": "SpeakerPanel" } ],
        "children": [ { "name": "DorvyText", "components": [ { "type": "Text" } ] } ] } ] } ] }
})";

// An engine with every service but the renderer, and a scene under construction that start()
// hands over. The player's and the advert manager's class-wide statics are reset on the way in
// and out, so no test sees another's speed, lock or manager.
struct GameWorld {
    // Where warnings and errors go: in their own list, or in with the info lines.
    enum class Warnings { Apart, InLog };

    pf::Engine engine;
    pf::InputSystem* input = nullptr;
    std::unique_ptr<pf::Scene> building;
    pf::Scene* scene = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> warnings;  // warnings and errors, when kept apart
    float dt;
    bool loadedText = false;

    GameWorld(std::string_view sceneName, float frameSeconds, Warnings where = Warnings::Apart)
        : dt(frameSeconds) {
        pf::Statics::resetAll();
        engine.log().setFile(nullptr);
        engine.log().addObserver([this, where](pf::LogLevel level, std::string_view line) {
            bool apart = where == Warnings::Apart && level != pf::LogLevel::Info;
            (apart ? warnings : log).emplace_back(line);
        });
        engine.installServices({"Renderer"});
        input = engine.service<pf::InputSystem>();
        building = std::make_unique<pf::Scene>(std::string(sceneName));
        scene = building.get();
    }
    ~GameWorld() { pf::Statics::resetAll(); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // The scene from a scene text, built by the loader as a scene file is: every reference is
    // resolved and checked there, and a fault ends the test with the loader's own message
    // ("Restaurant.json:12: Counter: TableCollider.Highlighter: ..."). Not yet awake.
    // `more` adds objects a test group needs (JSON objects separated by commas) at the end of
    // the text's object list.
    void load(std::string_view text, std::string_view more = {}) {
        std::string whole(text);
        if (!building || loadedText)
            throw std::runtime_error("a test scene is loaded from its text once, before it wakes");
        loadedText = true;
        if (!more.empty()) whole.insert(whole.rfind(']'), std::string(",\n") + std::string(more));
        pf::SceneLoader loader;
        loader.addPrefab("SpeechPanels", std::string(kSpeechPanelsPrefab));
        std::string error;
        std::unique_ptr<pf::Scene> loaded = loader.loadText(whole, scene->name() + ".json", error);
        if (!loaded) throw std::runtime_error(error);
        building = std::move(loaded);
        scene = building.get();
    }
    // The object at `path` ("Counter/Steam"), or the first T on it; a fixture that asks for
    // one its text does not hold ends the test, saying which.
    pf::GameObject* at(std::string_view path) const {
        pf::GameObject* o = scene->findByPath(path);
        if (!o)
            throw std::runtime_error("the scene text has no object \"" + std::string(path) + "\"");
        return o;
    }
    template <class T>
    T* at(std::string_view path) const {
        T* c = at(path)->GetComponent<T>();
        if (!c) throw std::runtime_error("\"" + std::string(path) + "\" has no such component");
        return c;
    }

    pf::GameObject* object(std::string_view name, pf::GameObject* parent = nullptr) {
        return scene->createObject(name, parent ? &parent->transform() : nullptr);
    }
    pf::GameObject* object(std::string_view name, pf::Vec3 pos, pf::GameObject* parent = nullptr) {
        pf::GameObject* o = object(name, parent);
        o->transform().setLocalPosition(pos);
        return o;
    }
    // A registered class by its name; a missing class fails the test.
    template <class T>
    static T* add(pf::Scene& in, pf::GameObject* o, std::string_view className) {
        const pf::ClassInfo* info = pf::Registry::find(className);
        EXPECT_NE(info, nullptr) << className;
        return info ? dynamic_cast<T*>(in.addComponent(*o, *info)) : nullptr;
    }
    template <class T>
    T* add(pf::GameObject* o, std::string_view className) {
        return add<T>(*scene, o, className);
    }

    // Wakes the scene built so far (Awake and OnEnable run here).
    void start() {
        if (building) engine.setScene(std::move(building));
    }
    void frame(int n = 1) {
        start();
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    // Frames covering `seconds` of game time at the usual step.
    void wait(float seconds) { frame(int(seconds / dt + 0.5f)); }
    // The key goes down in the next frame and up again before the one after.
    void press(pf::Key key) { hold(key, 1); }
    void press(pf::Key a, pf::Key b) {
        input->keyDown(a);
        input->keyDown(b);
        frame();
        input->keyUp(a);
        input->keyUp(b);
    }
    // Down for `frames` frames, up before the next.
    void hold(pf::Key key, int frames) {
        input->keyDown(key);
        frame(frames);
        input->keyUp(key);
    }
    int count(std::string_view line) const {
        int n = 0;
        for (auto& l : log) n += l == line;
        return n;
    }
};

// The speech panels of a scene: built in code, or found where a scene text placed them.
struct SpeechPanels {
    pf::GameObject* E = nullptr;
    pf::GameObject* Subtitle = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* DorvyTextGB = nullptr;
    pf::Text* DorvyText = nullptr;

    void build(GameWorld& w, pf::GameObject* canvas, std::string_view textClass = "Text") {
        E = w.object("E", canvas);
        Subtitle = w.object("Subtitle", canvas);
        PlayerTextGB = w.object("PlayerTextGB", Subtitle);
        PlayerText = w.add<pf::Text>(w.object("PlayerText", PlayerTextGB), textClass);
        DorvyTextGB = w.object("DorvyTextGB", Subtitle);
        DorvyText = w.add<pf::Text>(w.object("DorvyText", DorvyTextGB), textClass);
        // Marked as the prefab marks them: one speaker shows at a time.
        for (pf::GameObject* o : {PlayerTextGB, DorvyTextGB})
            w.add<pf::Behaviour>(o, "SpeakerPanel");
        for (pf::GameObject* o : {E, Subtitle, PlayerTextGB, DorvyTextGB}) o->SetActive(false);
    }
    // Those of kSpeechPanelsPrefab, placed at `canvas`.
    void find(const GameWorld& w, const std::string& canvas = "Canvas") {
        E = w.at(canvas + "/E");
        Subtitle = w.at(canvas + "/Subtitle");
        PlayerTextGB = w.at(canvas + "/Subtitle/PlayerTextGB");
        PlayerText = w.at<pf::Text>(canvas + "/Subtitle/PlayerTextGB/PlayerText");
        DorvyTextGB = w.at(canvas + "/Subtitle/DorvyTextGB");
        DorvyText = w.at<pf::Text>(canvas + "/Subtitle/DorvyTextGB/DorvyText");
    }
    // Hands a script the panels it has fields for.
    template <class T>
    void wire(T& t) const {
        if constexpr (requires { t.E; }) t.E = E;
        if constexpr (requires { t.Subtitle; }) t.Subtitle = Subtitle;
        if constexpr (requires { t.PlayerTextGB; }) t.PlayerTextGB = PlayerTextGB;
        if constexpr (requires { t.PlayerText; }) t.PlayerText = PlayerText;
        if constexpr (requires { t.DorvyTextGB; }) t.DorvyTextGB = DorvyTextGB;
        if constexpr (requires { t.DorvyText; }) t.DorvyText = DorvyText;
    }
    // What the subtitle shows now: "" when hidden, else the visible speaker and the line;
    // `other` names whoever speaks in the second panel.
    std::string shown(std::string_view other) const {
        if (!Subtitle->activeSelf()) return "";
        if (PlayerTextGB->activeSelf() && !DorvyTextGB->activeSelf())
            return "player: " + PlayerText->text;
        if (DorvyTextGB->activeSelf() && !PlayerTextGB->activeSelf())
            return std::string(other) + ": " + DorvyText->text;
        return "?";
    }
};
