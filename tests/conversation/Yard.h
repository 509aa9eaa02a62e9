// Tiny scenes built in code for the conversation scripts: an engine with its services, the
// shared conversation panels, a player collider and a helper to press keys frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "game/player/FirstPersonController.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

// 10 ms frames keep the 0.4 s gate away from frame boundaries in the timing tables.
constexpr float kDt = 0.01f;

// A collider that only carries its object's tag; the tests hand it to trigger steps directly.
class FakeCollider : public pf::Collider {
  public:
    bool isTrigger() const override { return false; }
    void setTrigger(bool) override {}
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
};

// A label while the widget service is not linked in (the platform's Text is concrete).
class TestText : public pf::Text {};

inline const char* TextClass() { return pf::Registry::find("Text") ? "Text" : "TestText"; }

// The prompt, the subtitle panel and the two speaker panels with their labels.
struct Panels {
    pf::GameObject* E = nullptr;
    pf::GameObject* Subtitle = nullptr;
    pf::GameObject* PlayerTextGB = nullptr;
    pf::Text* PlayerText = nullptr;
    pf::GameObject* DorvyTextGB = nullptr;
    pf::Text* DorvyText = nullptr;
};

struct Yard {
    pf::Engine engine;
    pf::InputSystem* input = nullptr;
    std::unique_ptr<pf::Scene> building;
    pf::Scene* scene = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> warnings;
    Panels ui;
    FakeCollider* player = nullptr;  // tagged "Player"
    FakeCollider* crate = nullptr;   // any other collider

    Yard() {
        FirstPersonController::ResetStatics();
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](pf::LogLevel level, std::string_view line) {
            (level == pf::LogLevel::Info ? log : warnings).emplace_back(line);
        });
        engine.installServices({"Renderer"});
        input = engine.service<pf::InputSystem>();
        building = std::make_unique<pf::Scene>("Yard");
        scene = building.get();
        pf::GameObject* canvas = object("Canvas");
        ui.E = object("E", canvas);
        ui.Subtitle = object("Subtitle", canvas);
        ui.PlayerTextGB = object("PlayerTextGB", ui.Subtitle);
        ui.PlayerText = add<pf::Text>(object("PlayerText", ui.PlayerTextGB), TextClass());
        ui.DorvyTextGB = object("DorvyTextGB", ui.Subtitle);
        ui.DorvyText = add<pf::Text>(object("DorvyText", ui.DorvyTextGB), TextClass());
        // As a scene starts: nothing said yet.
        for (pf::GameObject* o : {ui.E, ui.Subtitle, ui.PlayerTextGB, ui.DorvyTextGB})
            o->SetActive(false);
        pf::GameObject* p = object("Player");
        p->tag = "Player";
        player = add<FakeCollider>(p, "FakeCollider");
        crate = add<FakeCollider>(object("Crate"), "FakeCollider");
    }
    ~Yard() { FirstPersonController::ResetStatics(); }

    pf::GameObject* object(std::string_view name, pf::GameObject* parent = nullptr) {
        return scene->createObject(name, parent ? &parent->transform() : nullptr);
    }
    template <class T>
    T* add(pf::GameObject* o, std::string_view className) {
        const pf::ClassInfo* info = pf::Registry::find(className);
        EXPECT_NE(info, nullptr) << className;
        return info ? dynamic_cast<T*>(scene->addComponent(*o, *info)) : nullptr;
    }
    // A script of class T on a new object, with the shared panels set.
    template <class T>
    T* script(std::string_view className, std::string_view name = "Script") {
        T* t = add<T>(object(name), className);
        if constexpr (requires { t->E; }) t->E = ui.E;
        if constexpr (requires { t->Subtitle; }) t->Subtitle = ui.Subtitle;
        if constexpr (requires { t->PlayerTextGB; }) t->PlayerTextGB = ui.PlayerTextGB;
        if constexpr (requires { t->PlayerText; }) t->PlayerText = ui.PlayerText;
        if constexpr (requires { t->DorvyTextGB; }) t->DorvyTextGB = ui.DorvyTextGB;
        if constexpr (requires { t->DorvyText; }) t->DorvyText = ui.DorvyText;
        return t;
    }

    void start() {
        if (building) engine.setScene(std::move(building));
    }
    void frame(int n = 1) {
        start();
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }
    // Frames covering `seconds` of game time at the usual step.
    void wait(float seconds) { frame(int(seconds / kDt + 0.5f)); }
    // The key goes down in the next frame and up again before the one after.
    void press(pf::Key key) {
        input->keyDown(key);
        frame();
        input->keyUp(key);
    }
    void press(pf::Key a, pf::Key b) {
        input->keyDown(a);
        input->keyDown(b);
        frame();
        input->keyUp(a);
        input->keyUp(b);
    }
    int count(std::string_view line) const {
        int n = 0;
        for (auto& l : log) n += l == line;
        return n;
    }
    // What the subtitle shows now: "" when hidden, else the visible speaker's line.
    std::string shown() const {
        if (!ui.Subtitle->activeSelf()) return "";
        if (ui.PlayerTextGB->activeSelf() && !ui.DorvyTextGB->activeSelf())
            return "player: " + ui.PlayerText->text;
        if (ui.DorvyTextGB->activeSelf() && !ui.PlayerTextGB->activeSelf())
            return "other: " + ui.DorvyText->text;
        return "?";
    }
};
