// The mix as the sound device gets it: sample-exact delays, gains, pitch, loops and pause.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/audio/Mixer.h"
#include "tests/audio/AudioFixture.h"

using namespace pf;
using audiotest::flatClip;

namespace {

// Drives a Mixer with no sound device: a test fills in voice controls, publishes them, renders
// into memory and checks the samples or the progress the mixer reports. Controls reach the mixer
// through publish, so an edit made after one render counts from the next, which publishes again
// first. Tests that need both channels publish and render by hand, since Bench::render keeps only
// the left one.
struct Bench {
    Mixer mixer;
    Mixer::Control controls[Mixer::kVoices];
    float listenerVolume = 1;
    bool listenerPaused = false;

    Mixer::Control& voice(int v, const SoundClip& clip, uint32_t serial = 1) {
        Mixer::Control& c = controls[v];
        // Clearing first puts the other fields back to their defaults, so a test sets just the
        // ones it cares about through the returned reference.
        c = {};
        c.clip = &clip;
        c.serial = serial;
        c.active = true;
        return c;
    }
    // Renders `frames` in buffers of `chunk`, returning the left channel.
    std::vector<float> render(int frames, int rate, int chunk = 256) {
        mixer.publish(controls, listenerVolume, listenerPaused);
        std::vector<float> left;
        std::vector<float> buf(size_t(chunk) * Mixer::kOutputChannels);
        for (int done = 0; done < frames; done += chunk) {
            // The last buffer may be short: 4096 frames in chunks of 1000 end with one of 96.
            int n = std::min(chunk, frames - done);
            mixer.render(buf.data(), n, rate);
            for (int i = 0; i < n; ++i) left.push_back(buf[size_t(i) * 2]);
        }
        return left;
    }
    Mixer::Progress progress(int v) {
        Mixer::Progress p[Mixer::kVoices];
        mixer.collect(p);
        return p[v];
    }
};

int firstSound(const std::vector<float>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0) return int(i);
    return -1;
}

struct RenderDelay {
    int clipRate, outRate;
    double delay;    // clip samples
    int firstFrame;  // output frame of the first sound
};

std::ostream& operator<<(std::ostream& o, const RenderDelay& c) {
    return o << c.delay << " samples of a " << c.clipRate << " Hz clip at " << c.outRate << " Hz";
}

class MixerDelay : public ::testing::TestWithParam<RenderDelay> {};

TEST_P(MixerDelay, FirstSoundLandsOnTheDelaysOutputFrame) {
    const RenderDelay p = GetParam();
    auto clip = flatClip("c", p.clipRate, 1.0);
    // A delay has to carry over from one buffer to the next: 480 frames in buffers of 64 pass
    // seven whole ones and end 32 frames into the eighth.
    for (int chunk : {64, 256, 1000}) {
        Bench b;
        b.voice(0, *clip).delay = p.delay;
        EXPECT_EQ(firstSound(b.render(4096, p.outRate, chunk)), p.firstFrame) << "chunk " << chunk;
    }
}

// Delays count clip samples, so a change of rate rescales them: 441 samples at 44100 Hz last 10
// ms, which is 480 frames at 48000 Hz.
INSTANTIATE_TEST_SUITE_P(
    Rates, MixerDelay,
    ::testing::Values(RenderDelay{44100, 44100, 0, 0}, RenderDelay{44100, 44100, 100, 100},
                      RenderDelay{48000, 48000, 480, 480}, RenderDelay{44100, 48000, 441, 480},
                      RenderDelay{48000, 44100, 480, 441}, RenderDelay{44100, 44100, 300, 300},
                      RenderDelay{22050, 44100, 100, 200}));

TEST(Mixer, GainsListenerVolumeAndMonoToBothSides) {
    auto clip = flatClip("c", 48000, 1.0, 0.5f);
    Bench b;
    b.voice(0, *clip).gain = 0.5f;
    b.voice(1, *clip, 2).gain = 1;
    b.listenerVolume = 0.5f;
    b.mixer.publish(b.controls, b.listenerVolume, false);
    float out[2 * 16];
    b.mixer.render(out, 16, 48000);
    // 0.5 x 0.5 from voice 0 plus 0.5 x 1 from voice 1, halved by the listener: 0.375 on each
    // side.
    for (int i = 0; i < 32; ++i) EXPECT_FLOAT_EQ(out[i], (0.25f + 0.5f) * 0.5f) << i;
}

TEST(Mixer, SumsAreClippedToFullScale) {
    auto clip = flatClip("c", 48000, 1.0, 0.9f);
    Bench b;
    for (int v = 0; v < 4; ++v) b.voice(v, *clip, uint32_t(v + 1));
    // The four voices add up to 3.6 before clipping.
    for (float s : b.render(64, 48000)) EXPECT_EQ(s, 1.f);
}

TEST(Mixer, StereoClipsKeepTheirSides) {
    std::vector<float> lr;
    for (int i = 0; i < 100; ++i) lr.insert(lr.end(), {0.25f, -0.5f});
    SoundClip clip("st", 48000, 2, lr);
    Bench b;
    b.voice(0, clip);
    b.mixer.publish(b.controls, 1, false);
    float out[2 * 8];
    b.mixer.render(out, 8, 48000);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

TEST(Mixer, PitchReadsTheClipFasterAndInterpolates) {
    std::vector<float> ramp(1000);
    // Each sample holds its own index over 1000, so an output value tells which position was read:
    // frame 1 at pitch 1.5 gives 0.0015, between samples 1 and 2.
    for (int i = 0; i < 1000; ++i) ramp[size_t(i)] = float(i) / 1000;
    SoundClip clip("ramp", 1000, 1, ramp);
    Bench b;
    b.voice(0, clip).pitch = 1.5f;
    std::vector<float> s = b.render(8, 1000);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(s[size_t(i)], i * 1.5f / 1000, 1e-6) << i;
    // Half speed from a 1000 Hz clip to a 2000 Hz output: a quarter step per frame.
    Bench slow;
    slow.voice(0, clip).pitch = 0.5f;
    std::vector<float> q = slow.render(8, 2000);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(q[size_t(i)], i * 0.25f / 1000, 1e-6) << i;
}

TEST(Mixer, AClipEndsOnItsLastFrameAndALoopWraps) {
    auto clip = flatClip("c", 1000, 0.1);  // 100 frames
    Bench b;
    b.voice(0, *clip);
    Mixer::Control& looping = b.voice(1, *clip, 2);
    looping.loop = true;
    looping.gain = 0;  // silent, only its position matters
    // All 250 frames fit one buffer of 256, so the clip's end and both wraps fall inside a single
    // render call; the loop stops at 250 - 2 x 100 = 50.
    std::vector<float> s = b.render(250, 1000);
    EXPECT_EQ(s[99], 0.5f);
    EXPECT_EQ(s[100], 0.f);
    EXPECT_TRUE(b.progress(0).ended);
    EXPECT_FALSE(b.progress(1).ended);
    EXPECT_NEAR(b.progress(1).position, 50, 1e-9);
}

TEST(Mixer, PausedVoicesAndAPausedListenerHoldStill) {
    auto clip = flatClip("c", 1000, 1.0);
    Bench b;
    b.voice(0, *clip).paused = true;
    b.voice(1, *clip, 2);
    b.voice(2, *clip, 3).ignoreListenerPause = true;
    b.listenerPaused = true;
    std::vector<float> s = b.render(100, 1000);
    EXPECT_EQ(b.progress(0).position, 0);
    EXPECT_EQ(b.progress(1).position, 0);
    EXPECT_NEAR(b.progress(2).position, 100, 1e-9);
    EXPECT_EQ(s[0], 0.5f) << "only the voice that ignores the pause sounds";
}

TEST(Mixer, ANewSerialRestartsAVoice) {
    auto clip = flatClip("c", 1000, 1.0);
    Bench b;
    b.voice(0, *clip);
    b.render(300, 1000);
    EXPECT_NEAR(b.progress(0).position, 300, 1e-9);
    // Same clip, new serial: the position starts over instead of going on from 300. Ten frames go
    // to the delay, leaving 40 of the 50.
    b.controls[0].serial = 9;
    b.controls[0].delay = 10;
    b.render(50, 1000);
    EXPECT_NEAR(b.progress(0).position, 40, 1e-9);
    EXPECT_EQ(b.progress(0).serial, 9u);
}

TEST(Mixer, AdvanceMatchesRender) {
    auto clip = flatClip("c", 44100, 2.0);
    Bench rendered, advanced;
    for (Bench* b : {&rendered, &advanced}) {
        Mixer::Control& c = b->voice(0, *clip);
        c.delay = 4410;
        c.pitch = 1.25f;
    }
    rendered.render(48000, 48000, 480);
    advanced.mixer.publish(advanced.controls, 1, false);
    for (int i = 0; i < 100; ++i) advanced.mixer.advance(0.01);
    EXPECT_NEAR(rendered.progress(0).position, advanced.progress(0).position, 1e-6);
    // The delay of 4410 samples takes 0.1 s whatever the pitch, leaving 0.9 s at 1.25 times the
    // speed: position 49612.5, short of the clip's 88200 samples, so its end plays no part.
    EXPECT_NEAR(rendered.progress(0).position, (1.0 - 0.1) * 44100 * 1.25, 1e-6);
}

}  // namespace
