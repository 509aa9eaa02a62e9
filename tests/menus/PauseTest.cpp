// The pause menu: Escape and the on-screen button stop the clock, the sound and free the
// cursor; resuming restores all of it; a delayed call waits out the pause.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/menus/Menus.h"

using namespace pf;

namespace {

// A cutscene's end: the next scene loads by a delayed call.
class TimedLoad : public Behaviour {
  public:
    void Leave() { SceneManager::LoadScene("Warehouse2"); }
};
PF_REGISTER(TimedLoad, [](ClassBuilder<TimedLoad>& c) { c.step(PF_MEMBER(TimedLoad::Leave)); });

struct Paused : MenuWorld {
    PauseManager* pause = nullptr;
    GameObject *menu = nullptr, *settings = nullptr;
    Bell* bell = nullptr;
    Paused() : MenuWorld("Level") {
        GameObject* root = object("PauseMenu");
        menu = object("PauseMenuUI", root);
        settings = object("SettingsPanel", root);
        settings->SetActive(false);
        pause = add<PauseManager>(root, "PauseManager");
        pause->PauseMenuUI = menu;
        pause->SettingsUI = settings;
        bell = add<Bell>(object("Bell"), "Bell");
    }
    // Time scale, menu shown, cursor lock, cursor shown, listener paused.
    std::string state() const {
        return std::to_string(int(Time::timeScale())) + (menu->activeSelf() ? " menu" : " -") +
               (Cursor::lockState() == CursorLockMode::Locked ? " locked" : " free") +
               (Cursor::visible() ? " shown" : " hidden") +
               (AudioListener::pause() ? " silent" : " sound");
    }
};

}  // namespace

TEST(Pause, EscapeAndTheButtonPauseResumeRestores) {
    struct Step {
        const char* action;  // "escape", "button", "resume" or "frame"
        bool paused;
        const char* state;
    };
    const Step steps[] = {
        {"frame", false, "1 - free shown sound"},  // the menu starts hidden
        {"escape", true, "0 menu free shown silent"},
        {"escape", false, "1 - locked hidden sound"},
        {"button", true, "0 menu free shown silent"},
        {"resume", false, "1 - locked hidden sound"},
        // Resumed by the button, Escape pauses again: the flag was cleared.
        {"escape", true, "0 menu free shown silent"},
        {"button", false, "1 - locked hidden sound"},
    };
    Paused w;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        std::string a = s.action;
        if (a == "escape") w.press(Key::Escape);
        if (a == "button") {
            w.pause->pauseClicked();
            w.frame();
        }
        if (a == "resume") w.pause->ResumeGame();
        if (a == "frame") w.frame();
        EXPECT_EQ(w.pause->IsPaused, s.paused);
        EXPECT_EQ(w.state(), s.state);
    }
}

TEST(Pause, ADelayedCallIsHeldWhilePausedAndFiresAfter) {
    Paused w;
    w.frame();
    w.bell->Invoke("Ring", 1);
    w.wait(0.5f);
    w.press(Key::Escape);
    w.wait(5);  // far longer than the call had left
    EXPECT_EQ(w.bell->rings, 0);
    w.press(Key::Escape);
    w.wait(0.45f);
    EXPECT_EQ(w.bell->rings, 0);
    w.wait(0.1f);
    EXPECT_EQ(w.bell->rings, 1);
}

TEST(Pause, StartAllowsPausingWhateverTheSceneStoredAndHidesTheMenu) {
    Paused w;
    w.pause->CanPause = false;
    w.frame();
    EXPECT_TRUE(w.pause->CanPause);
    EXPECT_FALSE(w.menu->activeSelf());
    // Cleared later, Escape is not honoured.
    w.pause->CanPause = false;
    w.press(Key::Escape);
    EXPECT_FALSE(w.pause->IsPaused);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST(Pause, TheMenusSettingsOpenOverItAndCloseWithTheResume) {
    Paused w;
    w.press(Key::Escape);
    w.pause->OpenSettings();
    EXPECT_TRUE(w.settings->activeSelf());
    w.pause->CloseSettings();
    EXPECT_FALSE(w.settings->activeSelf());
    w.pause->OpenSettings();
    w.pause->ResumeGame();
    EXPECT_FALSE(w.settings->activeSelf());
    EXPECT_FALSE(w.menu->activeSelf());
}

// Escape in the very frame a timed load fires: the pause stays with the scene left behind.
TEST(Pause, TheSceneATimedLoadBringsStartsUnpausedWithSound) {
    Paused w;
    auto* load = w.add<TimedLoad>(w.object("Cutscene"), "TimedLoad");
    w.frame();
    load->Invoke("Leave", 0.5f);
    w.frame(49);
    ASSERT_EQ(w.sceneName(), "Level");
    w.press(Key::Escape);  // the pause menu's step runs, then the due load
    ASSERT_EQ(w.sceneName(), "Warehouse2");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
}
