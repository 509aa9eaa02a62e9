// The mixer: a fixed table of voices shared between the game thread, which starts, stops and
// shapes them, and whoever advances them: the null backend (game thread, by frame time) or
// the sound device's callback (audio thread). Nothing here allocates after construction, and
// the lock is held only to copy the small voice tables.
#pragma once

#include <atomic>
#include <cstdint>

namespace pf {

class SoundClip;

class Mixer {
  public:
    static constexpr int kVoices = 64;
    static constexpr int kOutputChannels = 2;

    int deviceRate = 48000;  // output frames per second; changed only while no device runs

    // Game-side wishes for one voice.
    struct Control {
        const SoundClip* clip = nullptr;
        uint32_t serial = 0;  // a new value restarts the voice from its delay
        double delay = 0;     // clip frames of silence before the first sample
        float gain = 1;       // volume, mute and one-shot scale folded in
        float pitch = 1;      // speed factor, >= 0
        bool loop = false;
        bool paused = false;
        bool ignoreListenerPause = false;
        bool active = false;
    };
    // Where the voice has got to, as last advanced.
    struct Progress {
        uint32_t serial = 0;  // the start these values belong to
        double position = 0;  // clip frames played
        double delay = 0;     // clip frames of delay left
        bool ended = false;   // a non-looping clip ran out
    };

    // Game thread: hands over every voice's wishes and the listener in one copy.
    void publish(const Control* controls, float listenerVolume, bool listenerPaused);
    // Game thread: the progress of every voice.
    void collect(Progress* out) const;

    // Null backend: moves every voice on by `seconds` without making sound.
    void advance(double seconds);
    // Device: mixes `frames` stereo float frames at `rate` into `out` (overwritten).
    void render(float* out, int frames, int rate);

  private:
    void takeControls();
    void giveProgress();

    mutable std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
    // Shared under the lock.
    Control shared_[kVoices];
    Progress sharedProgress_[kVoices];
    float sharedVolume_ = 1;
    bool sharedPaused_ = false;
    // Owned by whichever side advances the voices.
    Control live_[kVoices];
    Progress progress_[kVoices];
    float lastGain_[kVoices] = {};
    float volume_ = 1;
    bool paused_ = false;
};

}  // namespace pf
