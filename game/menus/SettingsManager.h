// The settings screen: look sensitivity, volume, quality and four switches (motion blur,
// anti-aliasing, ambient occlusion, the frame counter). Every choice is kept in the preference
// store, saved as soon as it changes, and applied again whenever a scene with the screen starts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/postfx.h"
#include "platform/ui.h"

class SettingsManager : public pf::Behaviour {
  public:
    // Preference keys; the four switches are stored as the text "True" or "False".
    static constexpr std::string_view SettingMouseSensitivity = "MouseSensitivity";
    static constexpr std::string_view SettingMotionBlur = "MotionBlur";
    static constexpr std::string_view SettingAntiAnalis = "AntiAnalis";
    static constexpr std::string_view SettingAmbientOcclusion = "AmbientOcclusion";
    static constexpr std::string_view SettingShowFps = "ShowFps";
    static constexpr std::string_view SettingQualityLevel = "QualityLevel";
    static constexpr std::string_view SettingAudioVolume = "AudioVolume";
    // Keys of the later additions: the language's code ("en" = the words as written), the
    // captions switch stored like the others (off until turned on) and when the objective line
    // shows ("OnChange", "Always" or "Never"; nothing stored is "OnChange").
    static constexpr std::string_view SettingLanguage = "Language";
    static constexpr std::string_view SettingCaptions = "Captions";
    static constexpr std::string_view SettingObjectives = "Objectives";
    // A new player (nothing stored) gets the normal look speed and full volume, not a view
    // that cannot turn and no sound.
    static constexpr float kFirstRunSensitivity = 100;
    static constexpr float kFirstRunVolume = 100;

    // The effects as last taken from the profiles of the volumes in use.
    pf::PostProfile::AmbientOcclusion* _AmbientOcclusion = nullptr;
    pf::PostProfile::AmbientOcclusion* _AmbientOcclusion2 = nullptr;
    pf::PostProfile::AmbientOcclusion* _AmbientOcclusion3 = nullptr;
    pf::PostProfile::MotionBlur* _MotionBlur = nullptr;
    pf::PostProfile::MotionBlur* _MotionBlur2 = nullptr;
    pf::PostProfile::MotionBlur* _MotionBlur3 = nullptr;
    pf::GameObject* FPS_Manager = nullptr;  // the active object tagged "FPS", found at start

    // Set 1 is required; sets 2 and 3 count only when both their volume and layer are set.
    pf::PostProcessVolume* PPV = nullptr;
    pf::PostProcessLayer* PPL = nullptr;
    pf::PostProcessVolume* PPV2 = nullptr;
    pf::PostProcessLayer* PPL2 = nullptr;
    pf::PostProcessVolume* PPV3 = nullptr;
    pf::PostProcessLayer* PPL3 = nullptr;

    pf::Slider* volumeSlider = nullptr;  // look sensitivity, 100 = the normal look speed
    pf::Slider* AudioSlider = nullptr;   // listener volume in percent
    pf::Text* SensText = nullptr;
    pf::Text* VolumeText = nullptr;
    pf::Toggle* _Toggle_MotionBlur = nullptr;
    pf::Toggle* _Toggle_AntiAnalis = nullptr;
    pf::Toggle* _Toggle_AmbientOcclusion = nullptr;
    pf::Toggle* _Toggle_ShowFPS = nullptr;
    pf::Dropdown* _DropDown_QualityLevel = nullptr;
    // Optional: the language choice (options in the order of LanguageCodes) and the two
    // switches for sound captions and the objective line.
    pf::Dropdown* _DropDown_Language = nullptr;
    std::vector<std::string> LanguageCodes{"en"};
    pf::Toggle* _Toggle_Captions = nullptr;
    pf::Dropdown* _DropDown_Objectives = nullptr;  // options in the order of ObjectiveShow
    // Optional: sound placed for headphones (HRTF), stored under Audio::kHrtfKey, off until
    // turned on; the audio service follows the stored value.
    pf::Toggle* _Toggle_Headphones = nullptr;

    // When the objective line shows: for a while after its objective changes (and when asked
    // for, or when the player stands still), all the time, or never.
    enum class ObjectiveShow { OnChange, Always, Never };
    // The choices as last read from the store; the captions and the objective line read the
    // store again when they start, for scenes without the settings screen.
    static bool CaptionsOn;
    static ObjectiveShow Objectives;
    static ObjectiveShow ReadObjectives();

    void Start() override;
    void LoadSettings();

    // Handlers of the controls; each saves the store.
    void MouseSensitivity(float value);
    void AudioVolume(float value);
    void ChangeLevel(int value);
    void OnMotionBlurChanged(bool on);
    void OnAntiAnalisChanged(bool on);
    void OnAmbientOcclusionChanged(bool on);
    void OnShowFpsChanged(bool on);
    void ChangeLanguage(int index);  // an index into LanguageCodes
    void OnCaptionsChanged(bool on);
    void OnHeadphonesChanged(bool on);
    void OnObjectivesChanged(int choice);  // an ObjectiveShow
    void BackToMenu();                     // quits the application

    // The same handlers as the scene binds them: they read the control that changed.
    void sensitivitySliderChanged() { MouseSensitivity(volumeSlider->value()); }
    void volumeSliderChanged() { AudioVolume(AudioSlider->value()); }
    void qualityChosen() { ChangeLevel(_DropDown_QualityLevel->value()); }

    // "True" or "False", read back without regard to case; anything else is false.
    // A stored switch; `absent` when the key was never stored (a stored non-text is false).
    static bool ReadSwitch(std::string_view key, bool absent = false);
    // A slider's read-out: the value rounded to a whole step and "%" (40.3125 -> "40%").
    static std::string Percent(float value);
    // Shows the words of a language from now on; false (and a warning) when it has no table.
    static bool UseLanguage(std::string_view code);
    // The stored language, applied; "en" when none is stored.
    static std::string ApplyStoredLanguage();

  private:
    bool set2() const { return PPV2 && PPL2; }
    bool set3() const { return PPV3 && PPL3; }
    // An effect switch goes to every set in use; `kept` are where each set's effect is noted.
    template <class Effect>
    void switchEffect(Effect pf::PostProfile::*effect, std::array<Effect**, 3> kept, bool on);
    void setMotionBlur(bool on);
    void setOcclusion(bool on);
    void setAntiAliasing(bool on);
    void showFps(bool on);
};
