// The player's accessibility choices. Process-wide like the look speed: the settings screen's
// accessibility page sets them from the preference store, and the game reads them where it
// turns the view, crouches, eats, flashes and shows subtitles. Every default is the game as it
// plays without them.
#pragma once

#include <string_view>

class Accessibility {
  public:
    // Preference keys; the switches are stored as the text "True" or "False".
    static constexpr std::string_view SettingInvertLook = "InvertLook";
    static constexpr std::string_view SettingLookSensitivityX = "LookSensitivityX";      // percent
    static constexpr std::string_view SettingLookSensitivityY = "LookSensitivityY";      // percent
    static constexpr std::string_view SettingFieldOfView = "FieldOfView";                // degrees
    static constexpr std::string_view SettingSubtitleSize = "SubtitleSize";              // 0, 1, 2
    static constexpr std::string_view SettingSubtitleBackground = "SubtitleBackground";  // percent
    static constexpr std::string_view SettingReduceFlashes = "ReduceFlashes";
    static constexpr std::string_view SettingHoldToCrouch = "HoldToCrouch";
    static constexpr std::string_view SettingPressToEat = "PressToEat";
    static constexpr std::string_view SettingStayStill = "StayStillInConversations";

    static constexpr float kMinFieldOfView = 60, kMaxFieldOfView = 100;
    static constexpr float kMinLookPercent = 25, kMaxLookPercent = 300;
    static constexpr int kSubtitleSizes = 3;
    // What is left of a flash with flashes reduced: the alarm's pulse, a scare's white-out.
    static constexpr float kReducedAlarm = 0.25f;
    static constexpr float kReducedFlashAlpha = 0.25f;

    static inline bool invertLook = false;        // pulling back looks down
    static inline float lookX = 1;                // yaw multiplier on top of the look speed
    static inline float lookY = 1;                // pitch multiplier
    static inline float fieldOfView = 0;          // the player camera's, degrees; 0 keeps the rig's
    static inline int subtitleSize = 0;           // 0 as the panel has it, 1 larger, 2 largest
    static inline float subtitleBackground = -1;  // panel opacity 0..1; below 0 keeps the panel's
    static inline bool reduceFlashes = false;
    static inline bool holdToCrouch = false;  // crouch while the key is held, not press to switch
    static inline bool pressToEat = false;    // one press starts eating, the next stops it
    static inline bool stayStill = false;  // no jumping while a talk or a cutscene holds the player
    // Counts changes, so that what applies a choice once (the subtitle panels) applies it again.
    static inline int revision = 0;

    // How much larger the subtitle text is drawn.
    static float SubtitleScale();
    static void Changed() { ++revision; }
};
