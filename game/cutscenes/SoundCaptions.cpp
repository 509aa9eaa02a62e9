#include "game/cutscenes/SoundCaptions.h"

#include <algorithm>

#include "game/menus/SettingsManager.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/ui.h"

using namespace pf;

void SoundCaptions::Awake() {
    std::string error;
    if (!lines_.load(file, error))
        Debug::LogError(gameObject().path() + ": SoundCaptions: " + error);
}

// A scene without the settings screen (a cutscene, or any scene played on its own) still follows
// the stored choices: the language the captions are read in, and whether they show at all.
void SoundCaptions::Start() {
    SettingsManager::ApplyStoredLanguage();
    SettingsManager::CaptionsOn = SettingsManager::ReadSwitch(SettingsManager::SettingCaptions);
    // Sounds that started with the scene, before this could listen (a growl playing on wake).
    Audio::ForEachPlaying(
        [this](AudioSource& source, const AudioClip& clip) { heard(source, clip); });
}

void SoundCaptions::OnEnable() {
    // Zero means not listening, so a repeated enable does not register a second listener.
    if (!listener_)
        listener_ = Audio::AddPlayListener(
            [this](AudioSource& source, const AudioClip& clip) { heard(source, clip); });
}

void SoundCaptions::OnDisable() {
    // The listener captures this object, so it must be gone before the object is.
    Audio::RemovePlayListener(listener_);
    listener_ = 0;
    captions_ = {};
}

const std::string* SoundCaptions::captionOf(std::string_view clip) const {
    return lines_.line("", clip);
}

void SoundCaptions::heard(AudioSource& source, const AudioClip& clip) {
    if (!SettingsManager::CaptionsOn || source.mute()) return;
    const std::string* words = captionOf(clip.name());
    if (!words) return;
    float now = Time::time();
    // Pitch stretches the playing time: a 2 s clip at pitch 0.5 is captioned for 4 s. At 0.05 or
    // below, zero and negative included, pitch counts as 1, which keeps the division sound.
    float pitch = source.pitch() > 0.05f ? source.pitch() : 1;
    float until = now + std::max(clip.length() / pitch, minSeconds);
    // The same words again (footsteps, a second bang) keep their line rather than stack.
    Caption* slot = nullptr;
    // Compares addresses, not text: a repeat is recognised because the lookup gives the same
    // string object again.
    for (Caption& c : captions_)
        if (c.words == words) slot = &c;
    if (!slot)
        for (Caption& c : captions_)
            if (!c.words) {
                slot = &c;
                break;
            }
    if (!slot)
        slot = &*std::min_element(
            captions_.begin(), captions_.end(),
            [](const Caption& a, const Caption& b) { return a.since < b.since; });
    // New words reset the slot, so the old caption's end time cannot carry over through the max
    // below. A repeat keeps its since, and with it its place on screen.
    if (slot->words != words) *slot = Caption{words, nullptr, nullptr, 0, now};
    slot->source = &source;
    slot->sourceLife = source.life();
    // A repeat can lengthen a caption but not shorten it: an end at 10 s stays when the new one
    // works out at 9 s.
    slot->until = std::max(slot->until, until);
}

bool SoundCaptions::stillHeard(const Caption& c, float now) const {
    // Checked before source is touched, since that is a bare pointer and the source may be
    // destroyed while its caption is still up.
    bool sourceLive = c.sourceLife && c.sourceLife->alive;
    if (sourceLive && c.source->mute()) return false;  // silenced on purpose: nothing to read
    if (now < c.until) return true;
    // A looping sound (the alarm) is captioned for as long as it goes on.
    return sourceLive && c.source->loop() && c.source->isPlaying();
}

void SoundCaptions::Update() {
    if (!SettingsManager::CaptionsOn) {
        captions_ = {};
        return;
    }
    float now = Time::time();
    for (Caption& c : captions_)
        if (c.words && !stillHeard(c, now)) c = Caption{};
}

std::array<std::string_view, SoundCaptions::kMaxShown> SoundCaptions::shown() const {
    // Sorts pointers, so the slots stay where they are. Used slots come first and two free ones
    // count as equal, as the sort requires.
    std::array<const Caption*, kMaxShown> order{};
    for (size_t i = 0; i < kMaxShown; ++i) order[i] = &captions_[i];
    std::stable_sort(order.begin(), order.end(), [](const Caption* a, const Caption* b) {
        if (!a->words || !b->words) return a->words && !b->words;
        return a->since < b->since;
    });
    std::array<std::string_view, kMaxShown> out{};
    for (size_t i = 0; i < kMaxShown; ++i)
        if (order[i]->words) out[i] = *order[i]->words;
    return out;
}

void SoundCaptions::OnGUI() {
    if (!SettingsManager::CaptionsOn) return;
    float w = float(Screen::width()), h = float(Screen::height());
    // A screen 1080 high at fontScale 0.04 gives size 43; very low screens stop at 12.
    int size = std::max(12, int(h * fontScale));
    float line = float(size) * 1.3f;
    // Under the top strip, clear of the subtitles and the prompts at the bottom.
    float top = h * 0.86f;
    // The oldest line is on top and newer ones go below it. The first empty entry ends the list
    // because shown() puts free slots last.
    for (std::string_view words : shown()) {
        if (words.empty()) break;
        GUI::Label(Rect{0, top - line, w, line}, Language::Show(words), size,
                   Color{1, 0.95f, 0.8f, 1}, Text::Align::UpperCenter);
        top -= line;
    }
}

std::string SoundCaptions::verify() const {
    // Loads into a local copy, so checking leaves the live lines and the captions pointing at them
    // alone.
    DialogueFile lines;
    std::string error;
    if (!lines.load(file, error)) return gameObject().path() + ": SoundCaptions: " + error;
    return {};
}

PF_REGISTER(SoundCaptions, [](ClassBuilder<SoundCaptions>& c) {
    c.field(PF_MEMBER(SoundCaptions::file));
    c.field(PF_MEMBER(SoundCaptions::minSeconds)).range(0, 30);
    c.field(PF_MEMBER(SoundCaptions::fontScale)).range(0.01f, 0.2f);
    c.single();
    c.check([](SoundCaptions& s) { return s.verify(); });
});
