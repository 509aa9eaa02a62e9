/*
 * Keeps the game's side of the voice table and drives the mixer from it. Sources take slots in
 * controls_; twice a frame their current fields are folded into those slots and published, and
 * once a frame the mixer's progress is collected and ended voices are handed back to their owners.
 * A serial number ties progress to the start it belongs to, since the mixer may lag behind the
 * game. Voices are moved on by earlyUpdate() while no device is open, otherwise by SDL's callback,
 * and not by both at once.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSourceImpl.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace pf {

PF_REGISTER_SYSTEM(AudioSystem, 60);

namespace {

// Runs on SDL's audio thread, so it touches nothing but the mixer.
void deviceCallback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    // A stereo float frame is 8 bytes, so a 4096-byte buffer asks for 512 frames.
    const int frames = bytes / int(sizeof(float) * Mixer::kOutputChannels);
    mixer->render(reinterpret_cast<float*>(stream), frames, mixer->deviceRate);
}

// Scripts may hand us anything; a NaN must never reach the mix.
float sane(float v, float lo, float hi, float otherwise) {
    // std::clamp alone would pass a NaN through, as both its comparisons are false. Infinities
    // also give `otherwise`, not the nearer bound.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : otherwise;
}

// Listener values asked for while no audio service runs (tools, bare tests).
float g_looseVolume = 1;
bool g_loosePaused = false;
PF_PROCESS_RESET([] {
    g_looseVolume = 1;
    g_loosePaused = false;
});

// ALSA prints a dozen lines of its own to stderr when a machine has no sound card; our one
// "no sound" warning says it better. Its error handler is set in the copy of the library SDL
// loads (the same one, loaded once per process); without ALSA there is nothing to quiet.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaLines() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so a failed dlopen is not tried again.
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(quietAlsa);
    // Kept open: the handler must stay in the library SDL goes on using.
}

}  // namespace

AudioSystem::AudioSystem() = default;

// The callback holds a pointer to mixer_, so the device must be closed before the members go.
AudioSystem::~AudioSystem() { closeDevice(); }

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<AudioSystem>() : nullptr;
}

bool AudioSystem::openDevice(std::string& error, int rate, int bufferFrames) {
    // A second call keeps the open device, even when it asks for another rate or buffer size.
    if (device_) return true;
    silenceAlsaLines();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kOutputChannels;
    want.samples = Uint16(std::clamp(bufferFrames, 64, 8192));
    want.callback = deviceCallback;
    want.userdata = &mixer_;
    // Both steps come before the callback can run: it reads the rate without the lock, and its
    // first buffer should find the current voices.
    mixer_.deviceRate = rate;
    publish();
    // No allowed changes: SDL converts to whatever the hardware wants, our mix stays fixed.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!id) {
        error = std::string("cannot open the sound device: ") + SDL_GetError();
        // Pairs with the init above. device_ stays 0, so earlyUpdate() goes on moving the voices.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = id;
    deviceRate_ = rate;
    // SDL opens devices paused; callbacks begin only from here.
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioSystem::closeDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    deviceRate_ = 0;
}

// Takes the first free slot. The mixer knows nothing of it until the next publish(), which also
// fills in gain, pitch and the flags from the owner.
int AudioSystem::start(AudioSourceImpl* owner, const SoundClip& clip, double delayFrames,
                       float scale, bool oneShot) {
    for (int v = 0; v < Mixer::kVoices; ++v) {
        if (controls_[v].active) continue;
        Mixer::Control& c = controls_[v];
        c = Mixer::Control{};
        c.clip = &clip;
        // The new serial tells the mixer this is a fresh start, even when the slot was in use a
        // moment ago. Serials count from 1, so the first differs from the 0 of untouched progress.
        c.serial = nextSerial_++;
        c.delay = delayFrames;
        c.active = true;
        owner_[v] = owner;
        scale_[v] = scale;
        oneShot_[v] = oneShot;
        // Lets progress() answer for this start before the mixer has seen it.
        progress_[v] = Mixer::Progress{c.serial, 0, delayFrames, false};
        return v;
    }
    if (!warnedFull_) {
        warnedFull_ = true;
        Debug::LogWarning("[audio] more than " + std::to_string(Mixer::kVoices) +
                          " sounds at once; \"" + clip.name() + "\" and later ones are dropped");
    }
    return -1;
}

// Frees the slot on the game side; the mixer drops the voice after the next publish(). A -1 from a
// failed start() is ignored.
void AudioSystem::stop(int voice) {
    if (voice < 0 || voice >= Mixer::kVoices) return;
    controls_[voice].active = false;
    owner_[voice] = nullptr;
}

void AudioSystem::stopAll(const AudioSourceImpl* owner) {
    for (int v = 0; v < Mixer::kVoices; ++v)
        if (controls_[v].active && owner_[v] == owner) stop(v);
}

// As of the last earlyUpdate() or start(), not the mixer's live position.
Mixer::Progress AudioSystem::progress(int voice) const {
    if (voice < 0 || voice >= Mixer::kVoices) return {};
    return progress_[voice];
}

int AudioSystem::activeVoices() const {
    return int(std::count_if(std::begin(controls_), std::end(controls_),
                             [](const Mixer::Control& c) { return c.active; }));
}

// Fields are read anew at each publish, so a source's setters need not touch its voices.
void AudioSystem::refresh() {
    for (int v = 0; v < Mixer::kVoices; ++v) {
        Mixer::Control& c = controls_[v];
        const AudioSourceImpl* s = owner_[v];
        if (!c.active || !s) continue;
        // Volume 0.5 with a one-shot scale of 0.5 gives gain 0.25. A volume that is not finite
        // means silence, while such a pitch means normal speed.
        c.gain = s->mute_ ? 0.f : sane(s->volume_, 0, 1, 0) * scale_[v];
        c.pitch = sane(s->pitch_, 0, 3, 1);
        // One-shots run out even when their source loops, or their slot would stay taken.
        c.loop = !oneShot_[v] && s->loop_;
        c.paused = s->paused();
        c.ignoreListenerPause = s->ignoreListenerPause_;
    }
}

void AudioSystem::publish() {
    refresh();
    mixer_.publish(controls_, sane(listenerVolume, 0, 1, 1), listenerPaused);
}

void AudioSystem::earlyUpdate() {
    // Publishing first lets voices started since the last frame's end move on in this one.
    publish();
    // Only without a device: the callback uses the same unlocked mixer tables. Unscaled time keeps
    // sounds going at normal speed whatever the time scale.
    if (!device_) mixer_.advance(Engine::current().time().unscaledDeltaTime);
    Mixer::Progress seen[Mixer::kVoices];
    mixer_.collect(seen);
    for (int v = 0; v < Mixer::kVoices; ++v) {
        if (!controls_[v].active) continue;
        // A voice started since the mixer last looked keeps its start values.
        if (seen[v].serial != controls_[v].serial) continue;
        progress_[v] = seen[v];
        if (!seen[v].ended) continue;
        // Read before stop() clears it. The slot is freed before the owner hears of the end, so
        // the owner can start another clip at once, even in this slot; its new serial keeps it
        // from matching `seen`.
        AudioSourceImpl* owner = owner_[v];
        stop(v);
        if (owner) owner->voiceEnded(v);
    }
}

// Hands over what changed during the frame, so the device need not wait for the next
// earlyUpdate().
void AudioSystem::endOfFrame() { publish(); }

// ---- the listener ----

float AudioListener::volume() {
    AudioSystem* a = AudioSystem::current();
    return a ? a->listenerVolume : g_looseVolume;
}

void AudioListener::setVolume(float v) {
    v = sane(v, 0, 1, 1);
    if (AudioSystem* a = AudioSystem::current())
        a->listenerVolume = v;
    else
        g_looseVolume = v;
}

bool AudioListener::pause() {
    AudioSystem* a = AudioSystem::current();
    return a ? a->listenerPaused : g_loosePaused;
}

void AudioListener::setPause(bool p) {
    if (AudioSystem* a = AudioSystem::current())
        a->listenerPaused = p;
    else
        g_loosePaused = p;
}

AudioClip* Audio::FindClip(std::string_view name) { return ClipLibrary::find(name); }

ListenerList<AudioSource&, const AudioClip&>& AudioSystem::playListeners() {
    // Built at first use, so listeners can be added before a service exists.
    static ListenerList<AudioSource&, const AudioClip&> listeners;
    return listeners;
}

int Audio::AddPlayListener(std::function<void(AudioSource&, const AudioClip&)> listener) {
    return AudioSystem::playListeners().add(std::move(listener));
}

void Audio::RemovePlayListener(int id) { AudioSystem::playListeners().remove(id); }

void Audio::ForEachPlaying(const std::function<void(AudioSource&, const AudioClip&)>& visit) {
    if (AudioSystem* a = AudioSystem::current()) a->forEachPlaying(visit);
}

// Counts each taken slot, paused and delayed ones included, so a source with one-shots is visited
// once per voice.
void AudioSystem::forEachPlaying(
    const std::function<void(AudioSource&, const AudioClip&)>& visit) const {
    for (int v = 0; v < Mixer::kVoices; ++v)
        if (controls_[v].active && owner_[v] && controls_[v].clip)
            visit(*owner_[v], *controls_[v].clip);
}

}  // namespace pf
