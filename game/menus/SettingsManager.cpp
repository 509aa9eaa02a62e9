#include "game/menus/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/player/FirstPersonController.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/statics.h"
#include "platform/ui.h"

using namespace pf;

namespace {

// Compares without regard to the case of A to Z. The four-iterator form of std::equal also
// compares lengths, so "Tru" does not match "True".
bool sameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

void storeSwitch(std::string_view key, bool on) {
    PlayerPrefs::SetString(key, on ? "True" : "False");
}

// Gives -1 when the code is not listed, so the result must be tested before it is used as an
// index.
int indexOf(const std::vector<std::string>& codes, std::string_view code) {
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return int(i);
    return -1;
}

PostProcessLayer::Antialiasing antiAliasingFor(bool on) {
    return on ? PostProcessLayer::Antialiasing::TAA : PostProcessLayer::Antialiasing::None;
}

}  // namespace

bool SettingsManager::CaptionsOn = false;
SettingsManager::ObjectiveShow SettingsManager::Objectives = ObjectiveShow::OnChange;
PF_KEEP_STATICS(SettingsManager::CaptionsOn, SettingsManager::Objectives);

namespace {
constexpr std::string_view kObjectiveShowNames[] = {"OnChange", "Always", "Never"};
}  // namespace

SettingsManager::ObjectiveShow SettingsManager::ReadObjectives() {
    const std::string stored = PlayerPrefs::GetString(SettingObjectives, "OnChange");
    for (size_t i = 0; i < std::size(kObjectiveShowNames); ++i)
        if (sameText(stored, kObjectiveShowNames[i])) return ObjectiveShow(i);
    // The switch it once was: on showed it all the time, off never.
    if (sameText(stored, "True")) return ObjectiveShow::Always;
    if (sameText(stored, "False")) return ObjectiveShow::Never;
    return ObjectiveShow::OnChange;
}

// On failure it logs the reason, switches to the empty code and returns false, which callers use
// to avoid recording or showing a code that did not take.
bool SettingsManager::UseLanguage(std::string_view code) {
    std::string error;
    if (Language::Use(code, error)) return true;
    Debug::LogWarning("SettingsManager: " + error + "; the words are shown as written");
    Language::Use("", error);
    return false;
}

std::string SettingsManager::ApplyStoredLanguage() {
    std::string code = PlayerPrefs::GetString(SettingLanguage, "en");
    // Already in use (every scene start asks): the table and its warnings stay as they are.
    if (code == Language::Current() || (Language::Current().empty() && code == "en"))
        return code.empty() ? "en" : code;
    if (!UseLanguage(code)) return "en";
    return code.empty() ? "en" : code;
}

bool SettingsManager::ReadSwitch(std::string_view key, bool absent) {
    if (!PlayerPrefs::HasKey(key)) return absent;
    return sameText(PlayerPrefs::GetString(key, "False"), "True");
}

std::string SettingsManager::Percent(float value) {
    // The sliders move in whole steps; a stored value between two of them (an older file's
    // 40.312496) reads as the step it sits on, on one line.
    if (!std::isfinite(value)) return "?%";
    return std::to_string(std::lround(value)) + "%";
}

void SettingsManager::Start() {
    FPS_Manager = GameObject::FindWithTag("FPS");
    if (!FPS_Manager) Debug::LogError("SettingsManager: no active object tagged \"FPS\"");
    LoadSettings();
    // Attached after loading, so setting the switches while loading stores nothing.
    _Toggle_MotionBlur->onValueChanged.AddListener(
        [this] { OnMotionBlurChanged(_Toggle_MotionBlur->isOn()); });
    _Toggle_AntiAnalis->onValueChanged.AddListener(
        [this] { OnAntiAnalisChanged(_Toggle_AntiAnalis->isOn()); });
    _Toggle_AmbientOcclusion->onValueChanged.AddListener(
        [this] { OnAmbientOcclusionChanged(_Toggle_AmbientOcclusion->isOn()); });
    _Toggle_ShowFPS->onValueChanged.AddListener(
        [this] { OnShowFpsChanged(_Toggle_ShowFPS->isOn()); });
    if (_DropDown_Language)
        _DropDown_Language->onValueChanged.AddListener(
            [this] { ChangeLanguage(_DropDown_Language->value()); });
    if (_Toggle_Captions)
        _Toggle_Captions->onValueChanged.AddListener(
            [this] { OnCaptionsChanged(_Toggle_Captions->isOn()); });
    if (_Toggle_Headphones)
        _Toggle_Headphones->onValueChanged.AddListener(
            [this] { OnHeadphonesChanged(_Toggle_Headphones->isOn()); });
    if (_DropDown_Objectives)
        _DropDown_Objectives->onValueChanged.AddListener(
            [this] { OnObjectivesChanged(_DropDown_Objectives->value()); });
}

void SettingsManager::LoadSettings() {
    // A slider clamps what it is given and hands the clamped value to its handler, which
    // applies and stores it: a stored value out of range is never applied as it stands.
    float sensitivity = PlayerPrefs::GetFloat(SettingMouseSensitivity, kFirstRunSensitivity);
    FirstPersonController::CamSpeedM = sensitivity / 100;
    SensText->text = Percent(sensitivity);
    volumeSlider->setValue(sensitivity);

    bool blur = ReadSwitch(SettingMotionBlur);
    setMotionBlur(blur);
    _Toggle_MotionBlur->setIsOn(blur);

    // A first run starts on what the device affords, edges smoothed on all but the lowest
    // preset; a stored choice always wins.
    int presets = int(QualitySettings::names().size());
    int quality = std::clamp(
        PlayerPrefs::GetInt(SettingQualityLevel, QualitySettings::DeviceDefault()), 0, presets - 1);
    bool antiAliasing = ReadSwitch(SettingAntiAnalis, quality > 0);
    setAntiAliasing(antiAliasing);
    _Toggle_AntiAnalis->setIsOn(antiAliasing);

    bool occlusion = ReadSwitch(SettingAmbientOcclusion);
    setOcclusion(occlusion);
    _Toggle_AmbientOcclusion->setIsOn(occlusion);

    bool fps = ReadSwitch(SettingShowFps);
    showFps(fps);
    _Toggle_ShowFPS->setIsOn(fps);

    QualitySettings::SetQualityLevel(quality);
    _DropDown_QualityLevel->setValue(quality);

    float volume = PlayerPrefs::GetFloat(SettingAudioVolume, kFirstRunVolume);
    AudioListener::setVolume(Clamp(volume / 100, 0, 1));
    VolumeText->text = Percent(volume);
    AudioSlider->setValue(volume);

    // The later additions store nothing while loading: an empty store stays empty.
    std::string code = ApplyStoredLanguage();
    if (_DropDown_Language) {
        int index = indexOf(LanguageCodes, code);
        if (index < 0) index = std::max(indexOf(LanguageCodes, "en"), 0);
        _DropDown_Language->setValueWithoutNotify(index);
    }
    CaptionsOn = ReadSwitch(SettingCaptions);
    if (_Toggle_Captions) _Toggle_Captions->setIsOnWithoutNotify(CaptionsOn);
    if (_Toggle_Headphones) _Toggle_Headphones->setIsOnWithoutNotify(ReadSwitch(Audio::kHrtfKey));
    Objectives = ReadObjectives();
    if (_DropDown_Objectives) _DropDown_Objectives->setValueWithoutNotify(int(Objectives));
}

// The value is in percent. Look factor, read-out and store all take the same number, so the next
// load restores what was shown.
void SettingsManager::MouseSensitivity(float value) {
    FirstPersonController::CamSpeedM = value / 100;
    SensText->text = Percent(value);
    PlayerPrefs::SetFloat(SettingMouseSensitivity, value);
    PlayerPrefs::Save();
}

void SettingsManager::AudioVolume(float value) {
    AudioSlider->setValue(value);
    value = AudioSlider->value();  // what the slider holds, should it have clamped
    AudioListener::setVolume(Clamp(value / 100, 0, 1));
    VolumeText->text = Percent(value);
    PlayerPrefs::SetFloat(SettingAudioVolume, value);
    PlayerPrefs::Save();
}

void SettingsManager::ChangeLevel(int value) {
    QualitySettings::SetQualityLevel(value);
    // Stores the level read back from QualitySettings and not the argument, so the store holds
    // what is in force.
    PlayerPrefs::SetInt(SettingQualityLevel, QualitySettings::GetQualityLevel());
    PlayerPrefs::Save();
}

void SettingsManager::OnMotionBlurChanged(bool on) {
    setMotionBlur(on);
    storeSwitch(SettingMotionBlur, on);
    PlayerPrefs::Save();
}

void SettingsManager::OnAntiAnalisChanged(bool on) {
    setAntiAliasing(on);
    storeSwitch(SettingAntiAnalis, on);
    PlayerPrefs::Save();
}

void SettingsManager::OnAmbientOcclusionChanged(bool on) {
    setOcclusion(on);
    storeSwitch(SettingAmbientOcclusion, on);
    PlayerPrefs::Save();
}

void SettingsManager::OnShowFpsChanged(bool on) {
    showFps(on);
    storeSwitch(SettingShowFps, on);
    PlayerPrefs::Save();
}

void SettingsManager::ChangeLanguage(int index) {
    // The drop-down's index is used directly on LanguageCodes, so the list must follow the order
    // of the drop-down's entries. An index outside the list is ignored.
    if (index < 0 || index >= int(LanguageCodes.size())) return;
    const std::string& code = LanguageCodes[size_t(index)];
    if (!UseLanguage(code)) return;  // nothing stored: the choice did not take
    PlayerPrefs::SetString(SettingLanguage, code);
    PlayerPrefs::Save();
}

void SettingsManager::OnCaptionsChanged(bool on) {
    CaptionsOn = on;
    storeSwitch(SettingCaptions, on);
    PlayerPrefs::Save();
}

void SettingsManager::OnHeadphonesChanged(bool on) {
    storeSwitch(Audio::kHrtfKey, on);
    PlayerPrefs::Save();
}

void SettingsManager::OnObjectivesChanged(int choice) {
    if (choice < 0 || choice >= int(std::size(kObjectiveShowNames))) return;
    Objectives = ObjectiveShow(choice);
    PlayerPrefs::SetString(SettingObjectives, kObjectiveShowNames[choice]);
    PlayerPrefs::Save();
}

// Quits the whole application; no scene is loaded here.
void SettingsManager::BackToMenu() { Application::Quit(); }

template <class Effect>
void SettingsManager::switchEffect(Effect PostProfile::*effect, std::array<Effect**, 3> kept,
                                   bool on) {
    PostProcessVolume* volumes[3] = {PPV, set2() ? PPV2 : nullptr, set3() ? PPV3 : nullptr};
    for (size_t i = 0; i < 3; ++i)
        if (volumes[i]) (*kept[i] = &(volumes[i]->profile.*effect))->enabled = on;
}

void SettingsManager::setMotionBlur(bool on) {
    switchEffect(&PostProfile::motionBlur, {&_MotionBlur, &_MotionBlur2, &_MotionBlur3}, on);
}

void SettingsManager::setOcclusion(bool on) {
    switchEffect(&PostProfile::ambientOcclusion,
                 {&_AmbientOcclusion, &_AmbientOcclusion2, &_AmbientOcclusion3}, on);
}

void SettingsManager::setAntiAliasing(bool on) {
    PostProcessLayer* layers[3] = {PPL, set2() ? PPL2 : nullptr, set3() ? PPL3 : nullptr};
    for (PostProcessLayer* l : layers)
        if (l) l->antialiasingMode = antiAliasingFor(on);
}

void SettingsManager::showFps(bool on) {
    // With no counter found at start there is nothing to show, but OnShowFpsChanged still stores
    // the choice.
    if (FPS_Manager) FPS_Manager->SetActive(on);
}

PF_REGISTER(SettingsManager, [](ClassBuilder<SettingsManager>& c) {
    using S = SettingsManager;
    c.group("Effects");
    c.field(PF_MEMBER(S::PPV)).field(PF_MEMBER(S::PPL));
    c.field(PF_MEMBER(S::PPV2)).optional().field(PF_MEMBER(S::PPL2)).optional();
    c.field(PF_MEMBER(S::PPV3)).optional().field(PF_MEMBER(S::PPL3)).optional();
    c.group("Controls");
    c.field(PF_MEMBER(S::volumeSlider)).field(PF_MEMBER(S::AudioSlider));
    c.field(PF_MEMBER(S::SensText)).field(PF_MEMBER(S::VolumeText));
    c.field(PF_MEMBER(S::_Toggle_MotionBlur));
    c.field(PF_MEMBER(S::_Toggle_AntiAnalis));
    c.field(PF_MEMBER(S::_Toggle_AmbientOcclusion));
    c.field(PF_MEMBER(S::_Toggle_ShowFPS));
    c.field(PF_MEMBER(S::_DropDown_QualityLevel));
    c.group("Language and aids");
    c.field(PF_MEMBER(S::_DropDown_Language)).optional();
    c.field(PF_MEMBER(S::LanguageCodes));
    c.field(PF_MEMBER(S::_Toggle_Captions)).optional();
    c.field(PF_MEMBER(S::_Toggle_Headphones)).optional();
    c.field(PF_MEMBER(S::_DropDown_Objectives)).optional();
    c.group("");
    c.field(PF_MEMBER(S::FPS_Manager)).optional();  // found at start; a stored one is replaced
    // Bound in the scene to the sliders' and the drop-down's change events.
    c.step("MouseSensitivity", &S::sensitivitySliderChanged);
    c.step("AudioVolume", &S::volumeSliderChanged);
    c.step("ChangeLevel", &S::qualityChosen);
    c.step(PF_MEMBER(S::BackToMenu));
    c.step(PF_MEMBER(S::LoadSettings));
});
