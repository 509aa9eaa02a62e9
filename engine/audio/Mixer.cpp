#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/audio/SoundClip.h"

namespace pf {

namespace {

// Acquire on taking and release on clearing make one thread's table copy fully visible to the next
// holder.
class SpinGuard {
  public:
    explicit SpinGuard(std::atomic_flag& f) : f_(f) {
        // Held only for a table copy, so a short spin is cheaper than sleeping.
        for (int spins = 0; f_.test_and_set(std::memory_order_acquire); ++spins)
            if (spins > 64) std::this_thread::yield();
    }
    ~SpinGuard() { f_.clear(std::memory_order_release); }

  private:
    std::atomic_flag& f_;
};

// A voice that restarts or appears takes its start values from its control.
bool sync(const Mixer::Control& c, Mixer::Progress& p) {
    // An equal serial means the same start, so position and delay carry on. True is returned only
    // for a fresh start.
    if (p.serial == c.serial) return false;
    p.serial = c.serial;
    p.position = 0;
    p.delay = c.delay;
    p.ended = false;
    return true;
}

}  // namespace

void Mixer::publish(const Control* controls, float listenerVolume, bool listenerPaused) {
    SpinGuard g(lock_);
    // Copies the full table, so `controls` must point at kVoices entries.
    std::memcpy(static_cast<void*>(shared_), controls, sizeof shared_);
    sharedVolume_ = listenerVolume;
    sharedPaused_ = listenerPaused;
}

void Mixer::collect(Progress* out) const {
    SpinGuard g(lock_);
    std::memcpy(static_cast<void*>(out), sharedProgress_, sizeof sharedProgress_);
}

// One snapshot serves the whole pass, so a publish() midway cannot change a voice halfway through
// a buffer.
void Mixer::takeControls() {
    SpinGuard g(lock_);
    std::memcpy(static_cast<void*>(live_), shared_, sizeof live_);
    volume_ = sharedVolume_;
    paused_ = sharedPaused_;
}

void Mixer::giveProgress() {
    SpinGuard g(lock_);
    std::memcpy(static_cast<void*>(sharedProgress_), progress_, sizeof progress_);
}

void Mixer::advance(double seconds) {
    takeControls();
    for (int v = 0; v < kVoices; ++v) {
        const Control& c = live_[v];
        Progress& p = progress_[v];
        if (!c.active || !c.clip) continue;
        // Comes before the pause test, so a voice started while paused still reports its own
        // serial.
        sync(c, p);
        if (p.ended || c.paused || (paused_ && !c.ignoreListenerPause)) continue;
        double clipFrames = seconds * c.clip->frequency();
        // The delay uses up time first. With 1000 frames of delay, 0.05 s at 44100 Hz is 2205
        // frames: 1000 are waited and 1205 played, or 2410 at pitch 2. Pitch does not shorten the
        // delay.
        double waited = std::min(p.delay, clipFrames);
        p.delay -= waited;
        p.position += (clipFrames - waited) * c.pitch;
        const double length = c.clip->samples();
        if (p.position >= length) {
            if (c.loop && length > 0) {
                // Keeps the overshoot, even across several rounds: 2300 in a clip of 1000 goes on
                // at 300.
                p.position = std::fmod(p.position, length);
            } else {
                p.position = length;
                p.ended = true;
            }
        }
    }
    giveProgress();
}

void Mixer::render(float* out, int frames, int rate) {
    std::fill(out, out + size_t(frames) * kOutputChannels, 0.f);
    takeControls();
    for (int v = 0; v < kVoices; ++v) {
        const Control& c = live_[v];
        Progress& p = progress_[v];
        if (!c.active || !c.clip) {
            lastGain_[v] = 0;
            continue;
        }
        // A fresh start begins at full gain; only changes while playing glide.
        if (sync(c, p)) lastGain_[v] = c.gain * volume_;
        if (p.ended || c.paused || (paused_ && !c.ignoreListenerPause)) continue;
        const SoundClip& clip = *c.clip;
        const int length = clip.samples();
        const int channels = clip.channels();
        const float* data = clip.data();
        const double step = double(clip.frequency()) / rate;  // clip frames per output frame
        int i = 0;
        if (p.delay > 0) {
            // Sample-exact: the first sound lands on the output frame where the delay runs out.
            double need = std::ceil(p.delay / step - 1e-9);
            int wait = int(std::min<double>(need, frames));
            p.delay = wait >= need ? 0 : p.delay - wait * step;
            i = wait;
        }
        // Gain glides across the buffer so volume changes do not click.
        const float target = c.gain * volume_;
        const float from = lastGain_[v];
        const float slope = frames > 0 ? (target - from) / float(frames) : 0;
        lastGain_[v] = target;
        for (; i < frames; ++i) {
            const int at = int(p.position);
            const float frac = float(p.position - at);
            int next = at + 1;
            if (next >= length) next = c.loop ? 0 : at;
            const float g = from + slope * float(i);
            float* o = out + size_t(i) * kOutputChannels;
            if (channels == 1) {
                const float a = data[at], b = data[next];
                const float s = (a + (b - a) * frac) * g;
                o[0] += s;
                o[1] += s;
            } else {
                for (int ch = 0; ch < kOutputChannels; ++ch) {
                    const float a = data[size_t(at) * channels + ch];
                    const float b = data[size_t(next) * channels + ch];
                    o[ch] += (a + (b - a) * frac) * g;
                }
            }
            p.position += step * c.pitch;
            if (p.position >= length) {
                if (c.loop) {
                    p.position = std::fmod(p.position, double(length));
                } else {
                    p.position = length;
                    p.ended = true;
                    break;
                }
            }
        }
    }
    for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    giveProgress();
}

}  // namespace pf
