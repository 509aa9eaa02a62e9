#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/audio/AudioSourceImpl.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/WavCapture.h"
#include "engine/core/DrawingCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/graphics.h"

#ifndef AL_FORMAT_MONO_FLOAT32
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif

namespace pf {

PF_REGISTER_SYSTEM(AudioSystem, 60);

namespace {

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

// Our axes have +Z forward (left-handed); OpenAL looks down -Z.
void toAl(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The mix's own headroom: sounds authored near full scale add up, and the limiter should
// only ever catch the rare pile-up, not shape every scare.
constexpr float kMasterGain = 1.0f;
// Rendered in steps of at most this many frames (a fifth of a second).
constexpr int kChunkFrames = AudioSystem::kRate / 5;

// The settings store switches as the text "True" or "False", read whatever the case.
bool truthy(const std::string& text) {
    return text.size() == 4 && std::equal(text.begin(), text.end(), "true", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

AudioSystem::AudioSystem()
    : scratch_(size_t(kChunkFrames) * AlOutput::kChannels),
      pcm_(size_t(kChunkFrames) * AlOutput::kChannels) {
    hrtfWanted_ = truthy(Prefs::store().getString(Audio::kHrtfKey, "False"));
    prefsRevision_ = Prefs::store().revision();
    std::string why;
    if (!openLoopback(why))
        Debug::LogWarning("[audio] " + why + "; sounds keep time but are not heard");
}

AudioSystem::~AudioSystem() {
    std::string ignored;
    finishCapture(ignored);
    dropSources();
    output_.close();
}

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<AudioSystem>() : nullptr;
}

bool AudioSystem::openLoopback(std::string& error) {
    dropSources();
    if (!output_.openLoopback(error, kRate, hrtfWanted_)) return false;
    makeSources();
    return true;
}

bool AudioSystem::openDevice(std::string& error) {
    if (deviceOpen()) return true;
    dropSources();
    if (!output_.openDevice(error, kRate, hrtfWanted_)) {
        std::string again;
        openLoopback(again);  // silent, but the sounds keep their time
        return false;
    }
    makeSources();
    return true;
}

void AudioSystem::closeDevice() {
    if (!deviceOpen()) return;
    std::string why;
    openLoopback(why);
}

bool AudioSystem::setHrtf(bool on) {
    hrtfWanted_ = on;
    if (!output_.open()) return !on;
    output_.bind();
    return output_.setHrtf(on);
}

void AudioSystem::makeSources() {
    output_.bind();
    alGenSources(kVoices, sources_);
    haveSources_ = alGetError() == AL_NO_ERROR;
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (Voice& v : voices_) {
        v.fresh = v.carried = v.active;
        v.started = false;
        v.held = false;
    }
}

void AudioSystem::dropSources() {
    if (!output_.open()) return;
    output_.bind();
    if (haveSources_) alDeleteSources(kVoices, sources_);
    haveSources_ = false;
    for (auto& [clip, id] : buffers_) alDeleteBuffers(1, &id);
    buffers_.clear();
}

unsigned AudioSystem::buffer(const SoundClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) return it->second;
    ALuint id = 0;
    alGenBuffers(1, &id);
    const int channels = clip.channels();
    const size_t count = size_t(clip.samples()) * size_t(channels);
    if (floatBuffers_) {
        alBufferData(id, channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                     clip.data(), ALsizei(count * sizeof(float)), clip.frequency());
    } else {
        std::vector<int16_t> pcm(count);
        for (size_t i = 0; i < count; ++i)
            pcm[i] = int16_t(std::lround(std::clamp(clip.data()[i], -1.f, 1.f) * 32767));
        alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(count * sizeof(int16_t)), clip.frequency());
    }
    buffers_.emplace(&clip, id);
    return id;
}

void AudioSystem::prepare(const SoundClip& clip) {
    if (!heard()) return;
    output_.bind();
    buffer(clip);
}

int AudioSystem::start(AudioSourceImpl* owner, const SoundClip& clip, double delayClipFrames,
                       float scale, bool oneShot) {
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[i];
        if (v.active) continue;
        v = Voice{};
        v.clip = &clip;
        v.owner = owner;
        v.scale = scale;
        v.oneShot = oneShot;
        v.active = true;
        v.fresh = true;
        const double rate = clip.frequency() > 0 ? clip.frequency() : kRate;
        v.progress.delay = std::max(0.0, delayClipFrames) * kRate / rate;
        return i;
    }
    if (!warnedFull_) {
        warnedFull_ = true;
        Debug::LogWarning("[audio] more than " + std::to_string(kVoices) + " sounds at once; \"" +
                          clip.name() + "\" and later ones are dropped");
    }
    return -1;
}

void AudioSystem::stop(int voice) {
    if (voice < 0 || voice >= kVoices) return;
    Voice& v = voices_[voice];
    if (v.active && heard() && !v.fresh) {
        output_.bind();
        alSourceStop(sources_[voice]);
    }
    v.active = false;
    v.owner = nullptr;
}

void AudioSystem::stopAll(const AudioSourceImpl* owner) {
    for (int i = 0; i < kVoices; ++i)
        if (voices_[i].active && voices_[i].owner == owner) stop(i);
}

AudioSystem::Progress AudioSystem::progress(int voice) const {
    if (voice < 0 || voice >= kVoices) return {};
    return voices_[voice].progress;
}

int AudioSystem::activeVoices() const {
    return int(std::count_if(std::begin(voices_), std::end(voices_),
                             [](const Voice& v) { return v.active; }));
}

bool AudioSystem::holds(const Voice& v) const {
    if (!v.owner) return false;
    // A full-screen advert holds every sound of the game, the menus' own too.
    const Engine* e = Engine::currentOrNull();
    if (e && e->clockHeld()) return true;
    return v.owner->paused() || (listenerPaused && !v.owner->ignoreListenerPause_);
}

float AudioSystem::pitchOf(const Voice& v) const {
    return v.owner ? sane(v.owner->pitch_, 0, 3, 1) : 1.f;
}

bool AudioSystem::loops(const Voice& v) const { return !v.oneShot && v.owner && v.owner->loop_; }

// ---- the game's side: positions by the frames' time ----

void AudioSystem::clockAdvance(double seconds) {
    const double out = seconds * kRate;
    for (Voice& v : voices_) {
        Progress& p = v.progress;
        if (!v.active || !v.clip || p.ended || holds(v)) continue;
        const double waited = std::min(p.delay, out);
        p.delay -= waited;
        p.position += (out - waited) * v.clip->frequency() / kRate * pitchOf(v);
        const double length = v.clip->samples();
        if (p.position < length) continue;
        if (loops(v) && length > 0) {
            p.position = std::fmod(p.position, length);
        } else {
            p.position = length;
            p.ended = true;
        }
    }
}

// ---- OpenAL's side ----

void AudioSystem::placeListener() {
    float position[3] = {0, 0, 0};
    float orientation[6] = {0, 0, -1, 0, 1, 0};
    Engine* e = Engine::currentOrNull();
    if (const Camera* camera = e ? DrawingCamera(e->scene()) : nullptr) {
        const Transform& t = camera->transform();
        toAl(t.position(), position);
        toAl(t.forward(), orientation);
        toAl(t.up(), orientation + 3);
    }
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
    // Nothing of a skipped cutscene is heard.
    const bool quiet = e && e->skipping();
    alListenerf(AL_GAIN, quiet ? 0.f : sane(listenerVolume, 0, 1, 1) * kMasterGain);
}

bool AudioSystem::heard() const {
    return haveSources_ && (output_.kind() == AlOutput::Kind::Device || capture_);
}

void AudioSystem::sync() {
    if (!heard()) return;
    output_.bind();
    placeListener();
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[i];
        const AudioSourceImpl* s = v.owner;
        if (!v.active || !s) continue;
        const ALuint src = sources_[i];
        if (v.fresh) {
            alSourceStop(src);
            alSourcei(src, AL_BUFFER, ALint(buffer(*v.clip)));
            v.wait = int64_t(std::ceil(v.progress.delay - 1e-9));
            v.fresh = false;
            v.started = false;
            v.held = false;
        }
        const float gain = s->mute_ ? 0.f : sane(s->volume_, 0, 1, 0) * v.scale;
        const float pitch = pitchOf(v);
        alSourcef(src, AL_GAIN, gain);
        alSourcef(src, AL_PITCH, std::max(pitch, 0.01f));
        alSourcei(src, AL_LOOPING, loops(v) ? AL_TRUE : AL_FALSE);
        // A stereo clip carries its own image; OpenAL plays it as it is.
        if (s->spatial_ && v.clip->channels() == 1) {
            float at[3];
            toAl(s->transform().position(), at);
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcefv(src, AL_POSITION, at);
            alSourcef(src, AL_REFERENCE_DISTANCE, std::max(0.01f, s->minDistance_));
            alSourcef(src, AL_MAX_DISTANCE, std::max(s->minDistance_, s->maxDistance_));
            alSourcef(src, AL_ROLLOFF_FACTOR, std::max(0.f, s->rolloff_));
        } else {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0, 0, 0);
            alSourcef(src, AL_ROLLOFF_FACTOR, 0);
        }
        // Pitch 0 stands the sound still, as a stopped tape would.
        const bool hold = holds(v) || pitch < 0.001f;
        if (v.started && hold != v.held) {
            if (hold)
                alSourcePause(src);
            else
                alSourcePlay(src);
            v.held = hold;
        }
    }
}

void AudioSystem::startDue() {
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[i];
        if (!v.active || v.started || v.fresh || v.wait > 0) continue;
        if (holds(v) || pitchOf(v) < 0.001f) continue;
        const ALuint src = sources_[i];
        // A voice carried over from another output picks up where the game says it is.
        if (v.carried) alSourcef(src, AL_SAMPLE_OFFSET, float(v.progress.position));
        v.carried = false;
        alSourcePlay(src);
        v.started = true;
    }
}

void AudioSystem::renderFrames(int frames) {
    output_.render(scratch_.data(), frames);
    if (!capture_) return;
    const size_t n = size_t(frames) * AlOutput::kChannels;
    for (size_t i = 0; i < n; ++i)
        pcm_[i] = int16_t(std::lround(std::clamp(scratch_[i], -1.f, 32767.f / 32768) * 32768));
    capture_->write(pcm_.data(), frames);
}

void AudioSystem::advance(double seconds) {
    clockAdvance(seconds);
    if (!heard()) return;
    output_.bind();
    owed_ += seconds * kRate;
    int64_t frames = int64_t(std::floor(owed_));
    owed_ -= double(frames);
    const bool loopback = output_.kind() == AlOutput::Kind::Loopback;
    while (true) {
        startDue();
        if (frames <= 0) break;
        // Split the frame where a delayed sound comes in, so it lands on its sample.
        int64_t n = std::min<int64_t>(frames, kChunkFrames);
        for (const Voice& v : voices_)
            if (v.active && !v.started && !v.fresh && v.wait > 0 && !holds(v))
                n = std::min(n, v.wait);
        if (loopback) renderFrames(int(n));
        for (Voice& v : voices_)
            if (v.active && !v.started && !v.fresh && v.wait > 0 && !holds(v)) v.wait -= n;
        frames -= n;
    }
}

void AudioSystem::earlyUpdate() {
    syncPrefs();
    sync();
    advance(Engine::current().time().unscaledDeltaTime);
    for (int i = 0; i < kVoices; ++i) {
        Voice& v = voices_[i];
        if (!v.active || !v.progress.ended) continue;
        AudioSourceImpl* owner = v.owner;
        stop(i);
        if (owner) owner->voiceEnded(i);
    }
}

void AudioSystem::endOfFrame() { sync(); }

void AudioSystem::syncPrefs() {
    const PrefsStore& store = Prefs::store();
    if (store.revision() == prefsRevision_) return;
    prefsRevision_ = store.revision();
    const bool want = truthy(store.getString(Audio::kHrtfKey, "False"));
    if (want != hrtfWanted_) setHrtf(want);
}

// ---- captures ----

bool AudioSystem::startCapture(const std::string& path, std::string& error) {
    if (!output_.open() || output_.kind() != AlOutput::Kind::Loopback) {
        error = "cannot write the sound of this run: " +
                std::string(output_.open() ? "it plays on the sound device"
                                           : "OpenAL's loopback renderer is not there");
        return false;
    }
    auto capture = std::make_unique<WavCapture>();
    if (!capture->open(path, kRate, AlOutput::kChannels, error)) return false;
    capture_ = std::move(capture);
    return true;
}

bool AudioSystem::finishCapture(std::string& error) {
    if (!capture_) return true;
    const bool ok = capture_->close(error);
    capture_.reset();
    return ok;
}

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

void AudioSystem::forEachPlaying(
    const std::function<void(AudioSource&, const AudioClip&)>& visit) const {
    for (const Voice& v : voices_)
        if (v.active && v.owner && v.clip) visit(*v.owner, *v.clip);
}

}  // namespace pf
