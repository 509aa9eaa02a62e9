#include "game/menus/AccessibilityManager.h"

#include <algorithm>
#include <charconv>

#include "game/menus/SettingsManager.h"
#include "game/player/Accessibility.h"
#include "platform/charconv.h"
#include "platform/prefs.h"
#include "platform/registry.h"

using namespace pf;
using A = Accessibility;

namespace {

// Writes the words "True" and "False", not a number, under the key that LoadSettings later reads
// with ReadSwitch. Callers set the live value first, so that it is already current when Changed
// runs.
void storeSwitch(std::string_view key, bool on) {
    PlayerPrefs::SetString(key, on ? "True" : "False");
    PlayerPrefs::Save();
    A::Changed();
}

void storeNumber(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
    A::Changed();
}

// Gives a percentage, not a factor: the caller divides by 100. A missing key counts as 100, and a
// stored value outside the limits is pulled to the nearer one.
float lookPercent(std::string_view key) {
    return std::clamp(PlayerPrefs::GetFloat(key, 100), A::kMinLookPercent, A::kMaxLookPercent);
}

}  // namespace

std::string AccessibilityManager::Degrees(float value) {
    char text[32];
    auto [end, ec] = pf::toChars(text, text + sizeof text, value);
    if (ec != std::errc()) return "?\u00b0";
    return std::string(text, end) + "\u00b0";
}

void AccessibilityManager::LoadSettings() {
    A::invertLook = SettingsManager::ReadSwitch(A::SettingInvertLook);
    // Stored as percent, used as a factor: a stored 100 becomes 1.
    A::lookX = lookPercent(A::SettingLookSensitivityX) / 100;
    A::lookY = lookPercent(A::SettingLookSensitivityY) / 100;
    // Nothing stored keeps the camera's own view.
    A::fieldOfView =
        PlayerPrefs::HasKey(A::SettingFieldOfView)
            ? std::clamp(PlayerPrefs::GetFloat(A::SettingFieldOfView, A::kMinFieldOfView),
                         A::kMinFieldOfView, A::kMaxFieldOfView)
            : 0;
    // The size is an index, so the top is one below the number of sizes.
    A::subtitleSize =
        std::clamp(PlayerPrefs::GetInt(A::SettingSubtitleSize, 0), 0, A::kSubtitleSizes - 1);
    // Here 0 is a real choice, a fully clear background, so "nothing stored" has to be -1. A
    // stored 40 becomes 0.4.
    A::subtitleBackground =
        PlayerPrefs::HasKey(A::SettingSubtitleBackground)
            ? std::clamp(PlayerPrefs::GetFloat(A::SettingSubtitleBackground, 100), 0.f, 100.f) / 100
            : -1;
    A::reduceFlashes = SettingsManager::ReadSwitch(A::SettingReduceFlashes);
    A::holdToCrouch = SettingsManager::ReadSwitch(A::SettingHoldToCrouch);
    A::pressToEat = SettingsManager::ReadSwitch(A::SettingPressToEat);
    A::stayStill = SettingsManager::ReadSwitch(A::SettingStayStill);
    A::Changed();
}

// Loaded before anything starts, so the first frame of a level already looks and moves as
// the player chose.
void AccessibilityManager::Awake() { LoadSettings(); }

// Relies on Awake having filled the live values, which showStored copies to the controls.
void AccessibilityManager::Start() {
    Page->SetActive(false);
    open_ = false;
    showStored();
    // Attached after the controls were set, so setting them stores nothing.
    listen();
}

// Sets the controls without notifying, so no listener takes this for a choice by the player. The
// read-outs are taken from the sliders after they are set, so text and slider agree.
void AccessibilityManager::showStored() {
    InvertLook->setIsOnWithoutNotify(A::invertLook);
    LookSensitivityX->setValueWithoutNotify(A::lookX * 100);
    LookSensitivityXText->text = SettingsManager::Percent(LookSensitivityX->value());
    LookSensitivityY->setValueWithoutNotify(A::lookY * 100);
    LookSensitivityYText->text = SettingsManager::Percent(LookSensitivityY->value());
    // The fallback is only displayed: the live value stays 0 and the camera keeps its own view
    // until the slider is moved.
    FieldOfView->setValueWithoutNotify(A::fieldOfView > 0 ? A::fieldOfView : shownFieldOfView);
    FieldOfViewText->text = Degrees(FieldOfView->value());
    SubtitleSize->setValueWithoutNotify(A::subtitleSize);
    SubtitleBackground->setValueWithoutNotify(
        A::subtitleBackground >= 0 ? A::subtitleBackground * 100 : shownSubtitleBackground);
    SubtitleBackgroundText->text = SettingsManager::Percent(SubtitleBackground->value());
    ReduceFlashes->setIsOnWithoutNotify(A::reduceFlashes);
    HoldToCrouch->setIsOnWithoutNotify(A::holdToCrouch);
    PressToEat->setIsOnWithoutNotify(A::pressToEat);
    StayStill->setIsOnWithoutNotify(A::stayStill);
}

// Must run once only, since another call would add a second set of listeners and store each change
// twice.
void AccessibilityManager::listen() {
    auto toggle = [](Toggle* t, bool& choice, std::string_view key) {
        // The reference to choice outlives this call because it is bound to a static of
        // Accessibility. The key is a view, so its text must last as long as the listener.
        t->onValueChanged.AddListener([t, &choice, key] {
            choice = t->isOn();
            storeSwitch(key, choice);
        });
    };
    toggle(InvertLook, A::invertLook, A::SettingInvertLook);
    toggle(ReduceFlashes, A::reduceFlashes, A::SettingReduceFlashes);
    toggle(HoldToCrouch, A::holdToCrouch, A::SettingHoldToCrouch);
    toggle(PressToEat, A::pressToEat, A::SettingPressToEat);
    toggle(StayStill, A::stayStill, A::SettingStayStill);

    auto look = [](Slider* s, Text* readOut, float& choice, std::string_view key) {
        // The live value is the factor and the stored one the percentage: a slider at 100 gives 1
        // but saves 100, which is what lookPercent expects.
        s->onValueChanged.AddListener([s, readOut, &choice, key] {
            choice = s->value() / 100;
            readOut->text = SettingsManager::Percent(s->value());
            storeNumber(key, s->value());
        });
    };
    look(LookSensitivityX, LookSensitivityXText, A::lookX, A::SettingLookSensitivityX);
    look(LookSensitivityY, LookSensitivityYText, A::lookY, A::SettingLookSensitivityY);

    FieldOfView->onValueChanged.AddListener([this] {
        // Clamped to the same limits as in LoadSettings, so the view is the same after a restart.
        // The first change also creates the key, which ends the use of the camera's own view.
        float v = std::clamp(FieldOfView->value(), A::kMinFieldOfView, A::kMaxFieldOfView);
        A::fieldOfView = v;
        FieldOfViewText->text = Degrees(v);
        storeNumber(A::SettingFieldOfView, v);
    });
    SubtitleSize->onValueChanged.AddListener([this] {
        A::subtitleSize = SubtitleSize->value();
        // Saved as an integer to match the GetInt in LoadSettings, which is why storeNumber is not
        // used.
        PlayerPrefs::SetInt(A::SettingSubtitleSize, A::subtitleSize);
        PlayerPrefs::Save();
        A::Changed();
    });
    SubtitleBackground->onValueChanged.AddListener([this] {
        float v = SubtitleBackground->value();
        A::subtitleBackground = v / 100;
        SubtitleBackgroundText->text = SettingsManager::Percent(v);
        storeNumber(A::SettingSubtitleBackground, v);
    });
}

// Whatever hid the settings panel (the pause menu closing, the main menu turning back) hides
// the page over it too, so that it does not come back on its own.
void AccessibilityManager::LateUpdate() {
    // activeInHierarchy also turns false when a parent of the panel is hidden, which the panel's
    // own flag would not show.
    if (!open_ || (SettingsPanel && SettingsPanel->activeInHierarchy())) return;
    open_ = false;
    Page->SetActive(false);
}

void AccessibilityManager::Open() {
    open_ = true;
    Page->SetActive(true);
}

// Nothing is saved here, as the listeners have already stored each change.
void AccessibilityManager::Close() {
    open_ = false;
    Page->SetActive(false);
}

PF_REGISTER(AccessibilityManager, [](ClassBuilder<AccessibilityManager>& c) {
    using M = AccessibilityManager;
    c.group("Panels");
    c.field(PF_MEMBER(M::Page)).field(PF_MEMBER(M::SettingsPanel)).optional();
    c.group("Controls");
    c.field(PF_MEMBER(M::InvertLook));
    c.field(PF_MEMBER(M::LookSensitivityX)).field(PF_MEMBER(M::LookSensitivityXText));
    c.field(PF_MEMBER(M::LookSensitivityY)).field(PF_MEMBER(M::LookSensitivityYText));
    c.field(PF_MEMBER(M::FieldOfView)).field(PF_MEMBER(M::FieldOfViewText));
    c.field(PF_MEMBER(M::SubtitleSize));
    c.field(PF_MEMBER(M::SubtitleBackground)).field(PF_MEMBER(M::SubtitleBackgroundText));
    c.field(PF_MEMBER(M::ReduceFlashes));
    c.field(PF_MEMBER(M::HoldToCrouch));
    c.field(PF_MEMBER(M::PressToEat));
    c.field(PF_MEMBER(M::StayStill));
    c.group("Shown while nothing is stored");
    c.field(PF_MEMBER(M::shownFieldOfView)).range(60, 100);
    c.field(PF_MEMBER(M::shownSubtitleBackground)).range(0, 100);
    c.step(PF_MEMBER(M::Open));
    c.step(PF_MEMBER(M::Close));
});
