// The menus built in code: the settings screen with its controls, effect volume and layer
// and the frame counter; the pause menu; the main menu with its panels, sounds and camera;
// the intro card and the last screen. Each is wired as the content's prefabs and scenes wire
// it, on the shared game world. Preferences start empty and in memory.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "game/ads/Ads_Manager.h"
#include "game/menus/Fps.h"
#include "game/menus/MainMenuUiControler.h"
#include "game/menus/PauseManager.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/StartText_PressSPACEtoC.h"
#include "game/menus/latGameManager.h"
#include "platform/animation.h"
#include "platform/postfx.h"
#include "platform/statics.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Recorders.h"

constexpr float kDt = 0.01f;  // 10 ms frames: every step of the menus falls on a whole frame

// Wakes and records what it is called with: the scene a menu loads, and a delayed call.
class Bell : public pf::Behaviour {
  public:
    static inline std::vector<std::string> arrivals;  // scenes woken, in order
    int rings = 0;
    void Awake() override { arrivals.push_back(pf::SceneManager::activeSceneName()); }
    void Ring() { ++rings; }
};

// A whole file as text ("" when there is none).
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct MenuWorld : GameWorld {
    explicit MenuWorld(std::string_view sceneName) : GameWorld(sceneName, kDt) {
        pf::Prefs::close();
        pf::Statics::resetAll();
        Bell::arrivals.clear();
        // Every scene a menu can load is a scene with a bell in it.
        std::vector<std::string> names = {std::string(sceneName)};
        for (const char* n : {"MainMenu", "StartStoryB", "SampleScene", "Warehouse", "Warehouse2",
                              "Warehouse4", "LastGameUI"})
            if (names.front() != n) names.push_back(n);
        engine.setSceneFactory(names, [](const std::string& name, std::string&) {
            auto s = std::make_unique<pf::Scene>(name);
            add<Bell>(*s, s->createObject("Bell"), "Bell");
            return s;
        });
    }
    ~MenuWorld() {
        pf::Prefs::close();
        pf::Statics::resetAll();
    }
    bool active(pf::GameObject* o) const { return o->activeSelf(); }
    std::string sceneName() { return engine.scene().name(); }
};

// The settings screen as the Settings prefab makes it: sensitivity 0..200, volume 0..100,
// the quality list of every preset, the four switches, set 1 and the frame counter.
struct SettingsScreen {
    SettingsManager* manager = nullptr;
    pf::PostProcessVolume* volume = nullptr;
    pf::PostProcessLayer* layer = nullptr;
    pf::Slider *sensitivity = nullptr, *audio = nullptr;
    pf::Text *sensText = nullptr, *volumeText = nullptr;
    pf::Toggle *blur = nullptr, *antiAliasing = nullptr, *occlusion = nullptr, *showFps = nullptr;
    pf::Dropdown* quality = nullptr;
    pf::GameObject* fpsObject = nullptr;
    Fps* fps = nullptr;

    void build(GameWorld& w) {
        pf::GameObject* root = w.object("Settings");
        w.add<pf::Canvas>(root, "Canvas");
        pf::GameObject* fx = w.object("PostFx", root);
        volume = w.add<pf::PostProcessVolume>(fx, "PostProcessVolume");
        layer = w.add<pf::PostProcessLayer>(fx, "PostProcessLayer");
        fpsObject = w.object("FPS", root);
        fpsObject->tag = "FPS";
        fps = w.add<Fps>(fpsObject, "Fps");
        pf::GameObject* panel = w.object("Panel", root);
        sensitivity = slider(w, panel, "Sensitivity", 200);
        audio = slider(w, panel, "Volume", 100);
        sensText = w.add<pf::Text>(w.object("SensitivityValue", panel), "Text");
        volumeText = w.add<pf::Text>(w.object("VolumeValue", panel), "Text");
        blur = w.add<pf::Toggle>(w.object("MotionBlur", panel), "Toggle");
        antiAliasing = w.add<pf::Toggle>(w.object("AntiAliasing", panel), "Toggle");
        occlusion = w.add<pf::Toggle>(w.object("AmbientOcclusion", panel), "Toggle");
        showFps = w.add<pf::Toggle>(w.object("ShowFps", panel), "Toggle");
        quality = w.add<pf::Dropdown>(w.object("Quality", panel), "Dropdown");
        quality->options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
        manager = w.add<SettingsManager>(root, "SettingsManager");
        manager->PPV = volume;
        manager->PPL = layer;
        manager->volumeSlider = sensitivity;
        manager->AudioSlider = audio;
        manager->SensText = sensText;
        manager->VolumeText = volumeText;
        manager->_Toggle_MotionBlur = blur;
        manager->_Toggle_AntiAnalis = antiAliasing;
        manager->_Toggle_AmbientOcclusion = occlusion;
        manager->_Toggle_ShowFPS = showFps;
        manager->_DropDown_QualityLevel = quality;
        bind(sensitivity->onValueChanged, root, "MouseSensitivity");
        bind(audio->onValueChanged, root, "AudioVolume");
        bind(quality->onValueChanged, root, "ChangeLevel");
        panel->SetActive(false);
    }

  private:
    static pf::Slider* slider(GameWorld& w, pf::GameObject* panel, std::string_view name,
                              float max) {
        auto* s = w.add<pf::Slider>(w.object(name, panel), "Slider");
        s->minValue = 0;
        s->maxValue = max;
        s->setValueWithoutNotify(100);
        return s;
    }
    static void bind(pf::Event& e, pf::GameObject* target, std::string step) {
        e.bindings.push_back({target, "SettingsManager", std::move(step)});
    }
};
