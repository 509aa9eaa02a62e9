// The audio service: owns the mixer's voices on the game side, the listener, and the backend
// that advances them: the null backend (play positions follow the frame time, no sound) until
// the desktop opens the sound device, then the device's callback.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/core/System.h"
#include "platform/audio.h"
#include "platform/listeners.h"

namespace pf {

class AudioSourceImpl;
class SoundClip;

class AudioSystem final : public System {
  public:
    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem* current();  // the current engine's, or null
    // Who hears of each clip a source starts (Audio::AddPlayListener); process-wide.
    static ListenerList<AudioSource&, const AudioClip&>& playListeners();

    // Desktop: from now on the default sound device plays the mix and moves the voices on.
    // False with a reason when no device can be opened (the null backend then stays on).
    bool openDevice(std::string& error, int rate = 48000, int bufferFrames = 512);
    void closeDevice();  // back to the null backend; voices keep their positions
    bool deviceOpen() const { return device_ != 0; }
    int deviceRate() const { return deviceRate_; }

    float listenerVolume = 1;  // 0..1; outlives scene loads with the engine
    bool listenerPaused = false;

    // Voices, for AudioSource. start() returns -1 when every voice is busy.
    int start(AudioSourceImpl* owner, const SoundClip& clip, double delayFrames, float scale,
              bool oneShot);
    void stop(int voice);
    void stopAll(const AudioSourceImpl* owner);  // its main voice and its one-shots
    // Where a voice is now: position and delay left in clip frames; ended once it ran out.
    Mixer::Progress progress(int voice) const;
    int activeVoices() const;
    void forEachPlaying(const std::function<void(AudioSource&, const AudioClip&)>& visit) const;
    Mixer& mixer() { return mixer_; }

    void earlyUpdate() override;
    void endOfFrame() override;

  private:
    void refresh();  // voice wishes from their sources' current fields
    void publish();

    Mixer mixer_;
    Mixer::Control controls_[Mixer::kVoices];
    Mixer::Progress progress_[Mixer::kVoices];
    AudioSourceImpl* owner_[Mixer::kVoices] = {};
    float scale_[Mixer::kVoices] = {};
    bool oneShot_[Mixer::kVoices] = {};
    uint32_t nextSerial_ = 1;
    uint32_t device_ = 0;
    int deviceRate_ = 0;
    bool warnedFull_ = false;
};

}  // namespace pf
