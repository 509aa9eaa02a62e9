// Audio: clips (decoded or procedural), sources on scene objects and the global listener.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace pf {

// A sound to play. Sources only point at it: the clip library keeps every clip for the run.
class AudioClip {
  public:
    virtual ~AudioClip() = default;
    virtual const std::string& name() const = 0;  // the name content files use
    virtual int frequency() const = 0;            // samples per second
    virtual int samples() const = 0;              // frames in the clip
    virtual int channels() const = 0;             // 1 mono, 2 stereo
    // Seconds; 0 for a clip with no rate.
    float length() const { return frequency() ? float(samples()) / float(frequency()) : 0.f; }
};

// Plays its clip from its object's place. Silent while its object is inactive: a play asked
// for then does nothing. Play stops what it played, one-shots included, and starts again.
class AudioSource : public Component {
  public:
    virtual void Play() = 0;                       // from the start; no clip: stops
    virtual void Play(uint64_t delaySamples) = 0;  // after a delay in samples of the clip's rate
    virtual void PlayDelayed(float seconds) = 0;   // negative or not finite as 0
    // Plays `clip` once beside the source's own clip; null does nothing. A scale of 0 or less
    // (or not finite) plays it silent.
    virtual void PlayOneShot(AudioClip* clip, float volumeScale = 1) = 0;
    virtual void Pause() = 0;            // holds the place; no-op when nothing plays
    virtual void UnPause() = 0;          // goes on from the held place
    virtual void Stop() = 0;             // its clip and its one-shots
    virtual bool isPlaying() const = 0;  // false once a non-looping clip has ended, or paused
    virtual bool mute() const = 0;
    virtual void setMute(bool m) = 0;  // plays on, silent
    virtual float volume() const = 0;
    virtual void setVolume(float v) = 0;  // clamped to 0..1; not finite ignored
    virtual float pitch() const = 0;
    virtual void setPitch(float p) = 0;  // speed factor, clamped to 0..3; not finite ignored
    virtual bool loop() const = 0;
    virtual void setLoop(bool l) = 0;
    virtual AudioClip* clip() const = 0;
    virtual void setClip(AudioClip* c) = 0;  // a new clip stops what played
    virtual float time() const = 0;          // play position, seconds; 0 when nothing plays
};

namespace AudioListener {
float volume();           // global, 0..1; survives scene loads
void setVolume(float v);  // clamped to 0..1; not finite sets 1
bool pause();             // global pause of all sources
void setPause(bool p);    // survives scene loads
}  // namespace AudioListener

namespace Audio {
// The preference that turns headphone rendering (HRTF) on: the text "True" or "False" (off).
inline constexpr std::string_view kHrtfKey = "HRTF";
AudioClip* FindClip(std::string_view name);  // a clip of the content by name, or null
// Told of each clip a source starts (Play, a delayed play, a one-shot) when it is asked to, on
// the game thread: what the captions hang on. Returns the id that removes the listener.
int AddPlayListener(std::function<void(AudioSource&, const AudioClip&)> listener);
void RemovePlayListener(int id);  // unknown ids are ignored
// Each clip playing now with its source, one-shots included (what was going before a listener
// was added).
void ForEachPlaying(const std::function<void(AudioSource&, const AudioClip&)>& visit);
}  // namespace Audio

}  // namespace pf
