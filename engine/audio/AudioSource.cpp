#include <cmath>

#include "engine/audio/AudioSourceImpl.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "platform/registry.h"

namespace pf {

PF_REGISTER_AS(AudioSourceImpl, "AudioSource", [](ClassBuilder<AudioSourceImpl>& c) {
    c.implements<AudioSource>();
    c.group("Audio Source");
    c.field("clip", &AudioSourceImpl::clip_).optional();
    c.field("volume", &AudioSourceImpl::volume_).range(0, 1);
    c.field("pitch", &AudioSourceImpl::pitch_).range(0, 3);
    c.field("loop", &AudioSourceImpl::loop_);
    c.field("mute", &AudioSourceImpl::mute_);
    c.field("playOnAwake", &AudioSourceImpl::playOnAwake_);
    c.field("ignoreListenerPause", &AudioSourceImpl::ignoreListenerPause_);
    c.field("spatial", &AudioSourceImpl::spatial_);
    c.field("minDistance", &AudioSourceImpl::minDistance_).range(0.01f, 1000);
    c.field("maxDistance", &AudioSourceImpl::maxDistance_).range(0.01f, 10000);
    c.field("rolloff", &AudioSourceImpl::rolloff_).range(0, 10);
    c.step("Play", static_cast<void (AudioSourceImpl::*)()>(&AudioSourceImpl::Play));
    c.step(PF_MEMBER(AudioSourceImpl::Pause));
    c.step(PF_MEMBER(AudioSourceImpl::UnPause));
    c.step(PF_MEMBER(AudioSourceImpl::Stop));
});

namespace {

const SoundClip* playable(AudioClip* clip, const GameObject& where) {
    if (!clip) return nullptr;
    if (auto* c = dynamic_cast<const SoundClip*>(clip)) return c;
    Debug::LogError("AudioSource on \"" + where.path() + "\": clip \"" + clip->name() +
                    "\" was not made by the clip library");
    return nullptr;
}

}  // namespace

// Looks again on each call until a system is found, then keeps it. The static flag is shared by
// all sources, so the error is logged once per run, not once per source.
AudioSystem* AudioSourceImpl::system() {
    if (!system_) system_ = AudioSystem::current();
    if (!system_) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Debug::LogError("AudioSource on \"" + gameObject().path() +
                            "\": no AudioSystem is running; sounds are not played");
        }
    }
    return system_;
}

void AudioSourceImpl::start(double delayFrames) {
    Stop();
    // Like every part of an inactive object, its source is silent.
    if (!gameObject().activeInHierarchy()) return;
    const SoundClip* c = playable(clip_, gameObject());
    AudioSystem* a = c ? system() : nullptr;
    if (!a) return;
    // voice_ is set before the listeners run, so a listener already sees the new voice.
    voice_ = a->start(this, *c, delayFrames, 1, false);
    AudioSystem::playListeners().call(*this, *clip_);
}

void AudioSourceImpl::Play(uint64_t delaySamples) { start(double(delaySamples)); }

void AudioSourceImpl::PlayDelayed(float seconds) {
    if (!clip_) return Stop();
    // 0.5 s at 48000 Hz is 24000 frames. Zero, negative and non-finite delays start at once.
    double frames =
        std::isfinite(seconds) && seconds > 0 ? double(seconds) * clip_->frequency() : 0;
    start(frames);
}

void AudioSourceImpl::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!gameObject().activeInHierarchy()) return;
    const SoundClip* c = playable(clip, gameObject());
    AudioSystem* a = c ? system() : nullptr;
    if (!a) return;
    float scale = std::isfinite(volumeScale) && volumeScale > 0 ? volumeScale : 0;
    a->start(this, *c, 0, scale, true);
    AudioSystem::playListeners().call(*this, *clip);
}

void AudioSourceImpl::Pause() {
    if (voice_ >= 0) paused_ = true;
}

void AudioSourceImpl::UnPause() { paused_ = false; }

void AudioSourceImpl::Stop() {
    if (system_) system_->stopAll(this);
    voice_ = -1;
    paused_ = false;
}

bool AudioSourceImpl::isPlaying() const { return voice_ >= 0 && !paused_; }

void AudioSourceImpl::setVolume(float v) {
    // clamp would let NaN through, so a non-finite value keeps the old volume; infinity is ignored
    // too, not clamped to 1.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : volume_;
}

void AudioSourceImpl::setPitch(float p) {
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.f, 3.f) : pitch_;
}

void AudioSourceImpl::setClip(AudioClip* c) {
    if (c == clip_) return;
    // Like swapping a record: what played stops.
    if (voice_ >= 0) {
        system_->stop(voice_);
        voice_ = -1;
        paused_ = false;
    }
    clip_ = c;
    prepare();
}

float AudioSourceImpl::time() const {
    if (voice_ < 0 || !system_ || !clip_ || clip_->frequency() <= 0) return 0;
    return float(system_->progress(voice_).position / clip_->frequency());
}

void AudioSourceImpl::voiceEnded(int voice) {
    // One-shots and voices already replaced come with another id: with voice_ at 7, the end of
    // voice 5 changes nothing.
    if (voice != voice_) return;
    voice_ = -1;
    paused_ = false;
}

void AudioSourceImpl::prepare() {
    auto* c = dynamic_cast<const SoundClip*>(clip_);
    if (c && system_) system_->prepare(*c);
}

void AudioSourceImpl::onAttached() {
    system_ = AudioSystem::current();
    prepare();
    if (playOnAwake_ && gameObject().activeInHierarchy()) Play();
}

void AudioSourceImpl::onActivation(bool active) {
    if (!active)
        Stop();
    else if (playOnAwake_)
        Play();
}

void AudioSourceImpl::onDetached() { Stop(); }

}  // namespace pf
