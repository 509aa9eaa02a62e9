// The audio service: a fixed table of voices, each one OpenAL source, kept in step with the
// sources that play on them; the listener rides on the drawing camera. The mix goes to the
// sound device once the desktop opens it, or to the loopback renderer, which the game moves on
// by each frame's time (captures of headless runs). What the game sees of a voice (playing,
// its position, its end) follows a clock of the frames' time, so a run behaves the same with a
// device, with a capture, with no sound at all, and where OpenAL itself cannot start.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AlOutput.h"
#include "engine/core/System.h"
#include "platform/audio.h"
#include "platform/listeners.h"

namespace pf {

class AudioSourceImpl;
class SoundClip;
class WavCapture;

class AudioSystem final : public System {
  public:
    static constexpr int kVoices = 64;
    static constexpr int kRate = 48000;  // output frames per second, loopback and device alike

    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem* current();  // the current engine's, or null
    // Who hears of each clip a source starts (Audio::AddPlayListener); process-wide.
    static ListenerList<AudioSource&, const AudioClip&>& playListeners();

    // Desktop: from now on the default sound device plays the mix and moves the voices on.
    // False with a reason when no device can be opened (the loopback then stays on, silent).
    bool openDevice(std::string& error);
    void closeDevice();  // back to the loopback; voices keep their positions
    bool deviceOpen() const { return output_.open() && output_.kind() == AlOutput::Kind::Device; }
    bool rendering() const { return output_.open(); }  // OpenAL runs (else the plain clock)

    // Headless: every frame rendered from now on is written to `path` as a 48 kHz stereo
    // 16-bit WAV, finished when the service ends or finishCapture() is called.
    bool startCapture(const std::string& path, std::string& error);
    bool finishCapture(std::string& error);

    // Headphone rendering (HRTF); false when this output cannot do it.
    bool setHrtf(bool on);
    bool hrtf() const { return output_.hrtf(); }
    bool hrtfWanted() const { return hrtfWanted_; }

    float listenerVolume = 1;     // 0..1; outlives scene loads with the engine
    bool listenerPaused = false;  // a pause ends with its scene: the next one starts with sound

    // Where a voice has got to, as last seen.
    struct Progress {
        double position = 0;  // clip frames played
        double delay = 0;     // output frames of silence left before the first sample
        bool ended = false;   // a non-looping clip ran out
    };

    // Voices, for AudioSource. start() returns -1 when every voice is busy.
    int start(AudioSourceImpl* owner, const SoundClip& clip, double delayClipFrames, float scale,
              bool oneShot);
    void stop(int voice);
    void stopAll(const AudioSourceImpl* owner);  // its main voice and its one-shots
    Progress progress(int voice) const;
    int activeVoices() const;
    void forEachPlaying(const std::function<void(AudioSource&, const AudioClip&)>& visit) const;
    // Makes the clip's OpenAL buffer now (a scene load), so a first Play need not.
    void prepare(const SoundClip& clip);

    void earlyUpdate() override;
    void endOfFrame() override;
    void sceneUnloading(Scene&) override { listenerPaused = false; }

  private:
    struct Voice {
        const SoundClip* clip = nullptr;
        AudioSourceImpl* owner = nullptr;
        float scale = 1;
        bool oneShot = false;
        bool active = false;
        bool fresh = false;    // its OpenAL source must be (re)loaded before it plays
        bool started = false;  // handed to OpenAL (the delay has run out)
        bool held = false;     // paused in OpenAL
        bool carried = false;  // began on another output: goes on from its position
        int64_t wait = 0;      // output frames until OpenAL starts it (the first sound's frame)
        Progress progress;
    };

    bool openLoopback(std::string& error);
    void makeSources();
    void dropSources();  // before the context goes: positions kept in the voices
    unsigned buffer(const SoundClip& clip);
    // OpenAL is kept in step only while someone hears it (a device or a capture); otherwise
    // the clock alone runs, and the frame costs no mixing.
    bool heard() const;
    bool holds(const Voice& v) const;  // paused by its source or the listener
    float pitchOf(const Voice& v) const;
    bool loops(const Voice& v) const;
    void sync();  // OpenAL sources and listener from the game's side
    void placeListener();
    void advance(double seconds);  // moves the voices on: the clock, then OpenAL
    void renderFrames(int frames);
    void startDue();  // plays the voices whose delay has run out
    void clockAdvance(double seconds);
    void syncPrefs();  // the headphone setting, when the preferences change

    AlOutput output_;
    Voice voices_[kVoices];
    unsigned sources_[kVoices] = {};
    bool haveSources_ = false;
    std::map<const SoundClip*, unsigned> buffers_;
    bool floatBuffers_ = false;
    std::vector<float> scratch_;
    std::vector<int16_t> pcm_;
    double owed_ = 0;  // fractions of an output frame carried to the next frame
    std::unique_ptr<WavCapture> capture_;
    bool hrtfWanted_ = false;
    unsigned long prefsRevision_ = 0;
    bool warnedFull_ = false;
};

}  // namespace pf
