// "AudioSource": plays one clip (and any number of one-shots) on the audio service's voices. A
// source on an inactive object does not play; deactivating its object stops it. isPlaying() is
// about the source's own clip: one-shots and a paused listener do not change it.
#pragma once

#include <cstdint>

#include "engine/core/EngineComponent.h"
#include "platform/audio.h"

namespace pf {

class AudioSystem;

class AudioSourceImpl final : public AudioSource, public EngineComponent {
  public:
    // Stored fields (scene files name them without the underscore).
    AudioClip* clip_ = nullptr;
    float volume_ = 1;  // 0..1
    float pitch_ = 1;   // 0..3, speed factor
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;          // plays whenever the object becomes active
    bool ignoreListenerPause_ = false;  // keeps playing while the listener is paused (menus)
    // Placed in the world: heard from where its object stands, softer with distance. Music and
    // the interface's sounds are not (flat, in the middle, at their own volume).
    bool spatial_ = true;
    float minDistance_ = 1;   // metres within which it is at full volume
    float maxDistance_ = 50;  // metres beyond which it grows no softer
    float rolloff_ = 1;       // how fast it fades past minDistance (1: half as loud at twice)

    void Play() override { Play(uint64_t(0)); }
    void Play(uint64_t delaySamples) override;
    void PlayDelayed(float seconds) override;
    void PlayOneShot(AudioClip* clip, float volumeScale = 1) override;
    void Pause() override;
    void UnPause() override;
    void Stop() override;
    bool isPlaying() const override;
    bool mute() const override { return mute_; }
    void setMute(bool m) override { mute_ = m; }
    float volume() const override { return volume_; }
    void setVolume(float v) override;
    float pitch() const override { return pitch_; }
    void setPitch(float p) override;
    bool loop() const override { return loop_; }
    void setLoop(bool l) override { loop_ = l; }
    AudioClip* clip() const override { return clip_; }
    void setClip(AudioClip* c) override;
    float time() const override;

    // For the audio service.
    bool paused() const { return paused_; }
    void voiceEnded(int voice);

  private:
    void onAttached() override;
    void onActivation(bool active) override;
    void onDetached() override;
    AudioSystem* system();
    void start(double delayFrames);
    void prepare();  // the clip's OpenAL buffer made while the scene loads

    AudioSystem* system_ = nullptr;
    int voice_ = -1;
    bool paused_ = false;
};

}  // namespace pf
