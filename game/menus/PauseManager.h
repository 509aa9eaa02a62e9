// Escape (or the on-screen pause button) stops the game clock, silences every sound, frees the
// cursor and shows the pause menu; Escape again or the menu's resume button undoes all four.
#pragma once

#include "platform/engine.h"

class PauseManager : public pf::Behaviour {
  public:
    pf::GameObject* PauseMenuUI = nullptr;  // the pause menu panel
    pf::GameObject* SettingsUI = nullptr;   // optional: the settings panel the menu opens
    bool IsPaused = false;
    bool CanPause = true;  // set again at start, whatever the scene stored

    void Start() override;
    void Update() override;

    void ResumeGame();    // the resume button
    void pauseClicked();  // the on-screen pause button: as Escape on the next frame
    void OpenSettings();
    void CloseSettings();

  private:
    bool pauseRequested_ = false;
};
