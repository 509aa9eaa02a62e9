/*
 * Decides on pausing in one place, Update, which joins the Escape key and the on-screen button's
 * request into one question a frame. Pausing is carried out there, while ResumeGame undoes it,
 * both for Update and as a step of its own. ResumeGame also hides the settings panel, so the panel
 * does not stay over the running game.
 */
#include "game/menus/PauseManager.h"

#include "game/conversation/Panels.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/registry.h"

using namespace pf;

void PauseManager::Start() {
    PauseMenuUI->SetActive(false);
    CanPause = true;
}

void PauseManager::Update() {
    bool asked = Input::GetKeyDown(Key::Escape) || pauseRequested_;
    // Cleared before CanPause is tested, so a click made while pausing is barred is dropped and
    // does not take effect later.
    pauseRequested_ = false;
    if (!asked || !CanPause) return;
    bool wasPaused = IsPaused;
    IsPaused = !IsPaused;
    if (wasPaused) {
        ResumeGame();
        return;
    }
    Time::setTimeScale(0);
    PauseMenuUI->SetActive(true);
    Cursor::setLockState(CursorLockMode::None);
    Cursor::setVisible(true);
    AudioListener::setPause(true);
}

void PauseManager::ResumeGame() {
    IsPaused = false;
    Time::setTimeScale(1);
    PauseMenuUI->SetActive(false);
    panels::Show(SettingsUI, false);
    Cursor::setLockState(CursorLockMode::Locked);
    Cursor::setVisible(false);
    AudioListener::setPause(false);
}

void PauseManager::pauseClicked() { pauseRequested_ = true; }

void PauseManager::OpenSettings() { panels::Show(SettingsUI, true); }

void PauseManager::CloseSettings() { panels::Show(SettingsUI, false); }

PF_REGISTER(PauseManager, [](ClassBuilder<PauseManager>& c) {
    c.field("PauseMenuUI", &PauseManager::PauseMenuUI);
    c.field("SettingsUI", &PauseManager::SettingsUI).optional();
    c.field("IsPaused", &PauseManager::IsPaused);
    c.field("CanPause", &PauseManager::CanPause);
    c.step("ResumeGame", &PauseManager::ResumeGame);
    c.step("pauseClicked", &PauseManager::pauseClicked);
    c.step("OpenSettings", &PauseManager::OpenSettings);
    c.step("CloseSettings", &PauseManager::CloseSettings);
});
