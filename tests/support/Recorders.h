// Stand-ins that remember what scripts asked of them: an animator's flags, a sound's plays and
// volume, a path agent's destinations. Each test program registers the ones it uses once.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation.h"
#include "platform/navigation.h"
#include "tests/support/GameWorld.h"

// Flags by name; unset flags read false.
class FlagAnimator : public pf::Animator {
  public:
    // The transparent comparator std::less<> lets GetBool look up a string_view without building a
    // std::string for it.
    std::map<std::string, bool, std::less<>> flags;
    // The first call for a name adds it and later calls overwrite it, so a test sees the last
    // value asked for.
    void SetBool(std::string_view flag, bool value) override { flags[std::string(flag)] = value; }
    // Uses find because the method is const and operator[] would add the flag it asks about.
    bool GetBool(std::string_view flag) const override {
        auto it = flags.find(flag);
        return it != flags.end() && it->second;
    }
    // A trigger is kept as a flag and nothing here consumes it: it reads true through GetBool
    // until SetBool puts it back to false.
    void SetTrigger(std::string_view flag) override { SetBool(flag, true); }
    void Play(std::string_view) override {}
    std::string_view currentState() const override { return ""; }
    float normalizedTime() const override { return 0; }
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
    float speed() const override { return 1; }
    void setSpeed(float) override {}
};

// Counts what was done to it; the volume is kept as asked, not capped.
class SoundRecorder : public QuietAudioSource {
  public:
    // The four ways to start a sound all add to plays, so a test need not know which one a script
    // uses.
    int plays = 0, pauses = 0, stops = 0;
    bool muted = false;
    float vol = 1;
    void Play() override { ++plays; }
    void Play(uint64_t) override { ++plays; }
    void PlayDelayed(float) override { ++plays; }
    void PlayOneShot(pf::AudioClip*, float) override { ++plays; }
    void Pause() override { ++pauses; }
    void Stop() override { ++stops; }
    // Compares totals: after two plays and one stop it still reads true, and a pause makes no
    // difference.
    bool isPlaying() const override { return plays > stops; }
    bool mute() const override { return muted; }
    void setMute(bool m) override { muted = m; }
    float volume() const override { return vol; }
    void setVolume(float v) override { vol = v; }
};

// Remembers every destination it was given.
class DestinationRecorder : public pf::NavMeshAgent {
  public:
    std::vector<pf::Vec3> destinations;
    // Accepts any target and appends it, duplicates included, so the size of the list is the
    // number of calls.
    bool SetDestination(const pf::Vec3& target) override {
        destinations.push_back(target);
        return true;
    }
    // Before the first call this is the origin, the same as a real destination there; hasPath
    // tells the two apart, since the list is not emptied here.
    pf::Vec3 destination() const override {
        return destinations.empty() ? pf::Vec3(0) : destinations.back();
    }
    // Nothing moves the agent, so a script that asks finds it arrived at once.
    float remainingDistance() const override { return 0; }
    float stoppingDistance() const override { return 0; }
    void setStoppingDistance(float) override {}
    float speed() const override { return 3.5f; }
    void setSpeed(float) override {}
    float acceleration() const override { return 8; }
    void setAcceleration(float) override {}
    float angularSpeed() const override { return 120; }
    void setAngularSpeed(float) override {}
    bool isStopped() const override { return false; }
    void setStopped(bool) override {}
    bool hasPath() const override { return !destinations.empty(); }
    bool pathPending() const override { return false; }
    bool Warp(const pf::Vec3&) override { return true; }
    pf::Vec3 velocity() const override { return pf::Vec3(0); }
    bool enabled() const override { return true; }
    void setEnabled(bool) override {}
};
