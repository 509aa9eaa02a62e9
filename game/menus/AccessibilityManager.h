// The settings screen's accessibility page: look inversion and speed per axis, field of view,
// subtitle size and background, fewer flashes, crouch and eating by hold or press, and no
// jumping while a talk holds the player. Every choice is kept in the preference store, saved
// as soon as it changes, and applied again whenever a scene with the screen starts. The page
// lies over the settings panel, opened from it and closed back to it.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class AccessibilityManager : public pf::Behaviour {
  public:
    pf::GameObject* Page = nullptr;           // the page, hidden until opened
    pf::GameObject* SettingsPanel = nullptr;  // the settings panel it lies over
    pf::Toggle* InvertLook = nullptr;
    pf::Slider* LookSensitivityX = nullptr;  // percent of the look speed
    pf::Slider* LookSensitivityY = nullptr;
    pf::Text* LookSensitivityXText = nullptr;
    pf::Text* LookSensitivityYText = nullptr;
    pf::Slider* FieldOfView = nullptr;  // degrees
    pf::Text* FieldOfViewText = nullptr;
    pf::Dropdown* SubtitleSize = nullptr;
    pf::Slider* SubtitleBackground = nullptr;  // percent opacity
    pf::Text* SubtitleBackgroundText = nullptr;
    pf::Toggle* ReduceFlashes = nullptr;
    pf::Toggle* HoldToCrouch = nullptr;
    pf::Toggle* PressToEat = nullptr;
    pf::Toggle* StayStill = nullptr;
    // What the controls show while nothing is stored: the player rig's view and the subtitle
    // panel's own background.
    float shownFieldOfView = 70;
    float shownSubtitleBackground = 70;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Reads the store into the game's choices (no control is touched, nothing is stored).
    static void LoadSettings();
    void Open();   // the settings panel's button
    void Close();  // the page's back button

    // A read-out in degrees: 70 -> "70°".
    static std::string Degrees(float value);

  private:
    void showStored();
    void listen();
    bool open_ = false;
};
