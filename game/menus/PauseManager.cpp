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
    c.field(PF_MEMBER(PauseManager::PauseMenuUI));
    c.field(PF_MEMBER(PauseManager::SettingsUI)).optional();
    c.field(PF_MEMBER(PauseManager::IsPaused));
    c.field(PF_MEMBER(PauseManager::CanPause));
    c.step(PF_MEMBER(PauseManager::ResumeGame));
    c.step(PF_MEMBER(PauseManager::pauseClicked));
    c.step(PF_MEMBER(PauseManager::OpenSettings));
    c.step(PF_MEMBER(PauseManager::CloseSettings));
});
