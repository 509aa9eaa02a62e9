// Each operation of the audio service as heard through OpenAL's loopback renderer: what a
// capture of the run holds, sample by sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "platform/graphics.h"
#include "platform/prefs.h"
#include "tests/audio/AudioFixture.h"
#include "tests/support/SoundCapture.h"

using namespace pf;
using audiotest::AudioWorld;
using pf::testing::SoundCapture;

namespace {

constexpr int kRate = AudioSystem::kRate;
constexpr float kDt = 0.01f;  // 480 output frames

// A world whose sound is written to a file of its own from the first frame on.
struct Ear {
    AudioWorld world;
    std::string path;
    static inline int count = 0;

    Ear() {
        path = (std::filesystem::temp_directory_path() /
                ("pf-ear-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".wav"))
                   .string();
        std::string error;
        EXPECT_TRUE(world.audio().startCapture(path, error)) << error;
    }
    ~Ear() { std::filesystem::remove(path); }
    // A camera at the origin looking along +Z: the listener.
    void listener() {
        GameObject* o = world.scene->createObject("Eye");
        o->AddComponent<Camera>();
    }
    AudioSourceImpl* flat(AudioClip* clip, const char* name = "Speaker") {
        AudioSourceImpl* s = world.source(clip, name);
        s->spatial_ = false;
        return s;
    }
    AudioSourceImpl* placed(AudioClip* clip, Vec3 at, const char* name = "Speaker") {
        AudioSourceImpl* s = world.source(clip, name);
        s->transform().setLocalPosition(at);
        return s;
    }
    SoundCapture heard() {
        std::string error;
        EXPECT_TRUE(world.audio().finishCapture(error)) << error;
        SoundCapture c = SoundCapture::read(path);
        EXPECT_EQ(c.error, "");
        EXPECT_EQ(c.rate, kRate);
        return c;
    }
};

// Frames that carry the sound (the mix's filters leave a faint tail behind a sound's end).
size_t soundingFrames(const SoundCapture& c) {
    size_t n = 0;
    for (size_t i = 0; i < c.frames(); ++i)
        n += std::fabs(c.left[i]) > 0.01f || std::fabs(c.right[i]) > 0.01f;
    return n;
}

// A steady tone: what the ears tell sides apart by (a flat clip is all bass).
std::unique_ptr<SoundClip> tone(double hz, double seconds, float amplitude) {
    std::vector<float> v(size_t(seconds * kRate));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = amplitude * float(std::sin(6.283185307179586 * hz * double(i) / kRate));
    return std::make_unique<SoundClip>("tone", kRate, 1, std::move(v));
}

double rms(const SoundCapture& c, double from, double to) {
    auto s = c.span(from, to);
    return std::sqrt(std::pow(10.0, c.sideDb(s, false) / 10) / 2 +
                     std::pow(10.0, c.sideDb(s, true) / 10) / 2);
}

struct DelayCase {
    int clipRate;
    uint64_t delaySamples;
    size_t firstFrame;  // output frame of the first sound
};

std::ostream& operator<<(std::ostream& o, const DelayCase& c) {
    return o << c.delaySamples << " samples of a " << c.clipRate << " Hz clip";
}

class LoopbackDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(LoopbackDelay, TheFirstSoundLandsOnItsSample) {
    const DelayCase p = GetParam();
    // The same tone played at once and after the delay: the second is the first moved on by
    // the delay's frames, to the sample (judged on the steady tone: OpenAL eases each start in
    // over the rest of the frame it falls in).
    SoundCapture heard[2];
    for (int delayed = 0; delayed < 2; ++delayed) {
        Ear ear;
        std::vector<float> v(size_t(p.clipRate / 5));
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = 0.5f * float(std::sin(6.283185307179586 * 440 * double(i) / p.clipRate));
        SoundClip clip("tone", p.clipRate, 1, v);
        ear.flat(&clip)->Play(delayed ? p.delaySamples : 0);
        ear.world.frames(60, kDt);
        heard[delayed] = ear.heard();
    }
    const SoundCapture &now = heard[0], &later = heard[1];
    ASSERT_GT(now.peakDb(now.all()), -15) << "it sounds";
    EXPECT_LT(later.peakDb({0, p.firstFrame}), -90) << "silent until then";
    // A 440 Hz wave repeats every 109 frames: any shift but the right one leaves a mismatch.
    size_t best = 0;
    double bestMismatch = 1e9;
    for (size_t shift = p.firstFrame > 50 ? p.firstFrame - 50 : 0; shift <= p.firstFrame + 50;
         ++shift) {
        double mismatch = 0;
        for (size_t i = 1000; i < 4800; ++i)
            mismatch += std::fabs(later.left[i + shift] - now.left[i]);
        if (mismatch < bestMismatch) bestMismatch = mismatch, best = shift;
    }
    EXPECT_EQ(best, p.firstFrame);
    EXPECT_LT(bestMismatch / 3800, 0.002) << "the same tone";
}

INSTANTIATE_TEST_SUITE_P(Rates, LoopbackDelay,
                         ::testing::Values(DelayCase{48000, 0, 0}, DelayCase{48000, 1, 1},
                                           DelayCase{48000, 4800, 4800},
                                           DelayCase{48000, 5000, 5000},  // inside a frame
                                           DelayCase{44100, 441, 480},
                                           DelayCase{44100, 13230, 14400},  // the bubbles' 0.3 s
                                           DelayCase{24000, 240, 480}));

TEST(Loopback, PauseAndResumeKeepThePosition) {
    // A rising ramp: where it picks up again tells where it was held.
    std::vector<float> ramp(24000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.1f + 0.8f * float(i) / float(ramp.size());
    SoundClip clip("ramp", kRate, 1, ramp);
    Ear ear;
    AudioSourceImpl* s = ear.flat(&clip);
    s->Play();
    ear.world.frames(20, kDt);  // 9600 frames in
    s->Pause();
    ear.world.frames(20, kDt);
    s->UnPause();
    ear.world.frames(40, kDt);
    SoundCapture c = ear.heard();
    // The pause takes hold at the next frame's edge; so does the resume.
    const size_t held = 20 * 480, back = 40 * 480;
    EXPECT_LT(c.peakDb(c.span(double(held + 480) / kRate, double(back) / kRate)), -40)
        << "silent while held";
    // OpenAL eases a sound in and out over a few hundred frames at its edges.
    const float before = c.left[held - 600], after = c.left[back + 600];
    EXPECT_GT(before, 0.1f);
    EXPECT_NEAR(after, before, 0.03) << "the ramp goes on where it stopped";
    EXPECT_NEAR(double(soundingFrames(c)), double(ramp.size()), 600)
        << "nothing lost, nothing played twice";
}

struct PitchCase {
    float pitch;
    size_t frames;  // how long 0.5 s of clip sounds
};

TEST(Loopback, PitchChangesTheLength) {
    const PitchCase cases[] = {{1, 24000}, {2, 12000}, {0.5f, 48000}, {1.5f, 16000}};
    for (const PitchCase& p : cases) {
        Ear ear;
        auto clip = tone(500, 0.5, 0.5f);
        AudioSourceImpl* s = ear.flat(clip.get());
        s->setPitch(p.pitch);
        s->Play();
        ear.world.frames(120, kDt);
        // Within the few hundred frames OpenAL takes to ease a sound in and out.
        SoundCapture c = ear.heard();
        size_t first = c.frames(), last = 0;
        for (size_t i = 0; i < c.frames(); ++i)
            if (std::fabs(c.left[i]) > 0.01f) first = std::min(first, i), last = i;
        EXPECT_NEAR(double(last + 1 - first), double(p.frames), 600) << p.pitch;
    }
}

TEST(Loopback, StopSilencesAtOnce) {
    Ear ear;
    auto clip = tone(500, 1.0, 0.5f);
    AudioSourceImpl* s = ear.flat(clip.get());
    s->Play();
    ear.world.frames(10, kDt);
    s->Stop();
    ear.world.frames(10, kDt);
    SoundCapture c = ear.heard();
    EXPECT_LT(c.peakDb(c.span(0.11, 0.2)), -60) << "nothing after the stop";
    EXPECT_GT(c.peakDb(c.span(0.02, 0.09)), -20) << "it played until then";
}

TEST(Loopback, VolumeMuteAndTheListenerScaleTheLevel) {
    struct Case {
        const char* what;
        float volume;
        bool mute;
        float listener;
        double level;  // against the source at full volume
    };
    const Case cases[] = {{"full", 1, false, 1, 1},
                          {"half volume", 0.5f, false, 1, 0.5},
                          {"muted", 1, true, 1, 0},
                          {"listener at a quarter", 1, false, 0.25f, 0.25},
                          {"both", 0.5f, false, 0.5f, 0.25}};
    double full = 0;
    for (const Case& k : cases) {
        Ear ear;
        AudioListener::setVolume(k.listener);
        AudioSourceImpl* s = ear.flat(ear.world.clip(kRate, 1.0, 0.5f));
        s->setVolume(k.volume);
        s->setMute(k.mute);
        s->Play();
        ear.world.frames(20, kDt);
        const double level = rms(ear.heard(), 0.05, 0.2);
        if (full == 0) full = level;
        ASSERT_GT(full, 0.05) << "the full-volume case sounds";
        EXPECT_NEAR(level / full, k.level, 0.01) << k.what;
    }
}

TEST(Loopback, APausedListenerHoldsAllButTheMenusSounds) {
    Ear ear;
    AudioSourceImpl* level = ear.flat(ear.world.clip(kRate, 1.0, 0.5f), "Level");
    AudioSourceImpl* menu = ear.flat(ear.world.clip(kRate, 1.0, 0.25f), "Menu");
    menu->ignoreListenerPause_ = true;
    AudioListener::setPause(true);
    level->Play();
    menu->Play();
    ear.world.frames(20, kDt);
    AudioListener::setPause(false);
    ear.world.frames(20, kDt);
    SoundCapture c = ear.heard();
    const double paused = rms(c, 0.02, 0.18), playing = rms(c, 0.24, 0.38);
    EXPECT_GT(paused, 0.05) << "the menu's sound plays through the pause";
    EXPECT_NEAR(playing / paused, 3, 0.05) << "then the level's joins it";
}

TEST(Loopback, APlacedSourceIsHeardFromItsSideAndFadesWithDistance) {
    struct Case {
        const char* where;
        Vec3 at;
        double rightOverLeftDb;  // at least (negative: left louder by at least that)
    };
    const Case sides[] = {{"to the right", {3, 0, 0}, 6}, {"to the left", {-3, 0, 0}, -6}};
    for (const Case& k : sides) {
        Ear ear;
        ear.listener();
        auto clip = tone(1000, 1.0, 0.5f);
        ear.placed(clip.get(), k.at)->Play();
        ear.world.frames(20, kDt);
        SoundCapture c = ear.heard();
        auto s = c.span(0.05, 0.2);
        const double difference = c.sideDb(s, true) - c.sideDb(s, false);
        if (k.rightOverLeftDb > 0)
            EXPECT_GT(difference, k.rightOverLeftDb) << k.where;
        else
            EXPECT_LT(difference, k.rightOverLeftDb) << k.where;
    }
    // Ahead of the listener, rolloff 1 past a metre: each doubling of the distance halves the
    // level (-6 dB); within the first metre it stays whole; a flat source ignores it all.
    struct Far {
        float metres;
        bool spatial;
        double level;  // against 1 m
    };
    const Far far[] = {{1, true, 1},    {0.5f, true, 1},  {2, true, 0.5},
                       {4, true, 0.25}, {8, true, 0.125}, {8, false, 1}};
    double atOne = 0;
    for (const Far& f : far) {
        Ear ear;
        ear.listener();
        AudioSourceImpl* s = ear.placed(ear.world.clip(kRate, 1.0, 0.5f), {0, 0, f.metres});
        s->spatial_ = f.spatial;
        if (!f.spatial) s->transform().setLocalPosition({0, 0, 1});  // judged against the same
        s->Play();
        ear.world.frames(20, kDt);
        const double level = rms(ear.heard(), 0.05, 0.2);
        if (atOne == 0) atOne = level;
        EXPECT_NEAR(level / atOne, f.level, f.level * 0.05)
            << f.metres << " m" << (f.spatial ? "" : ", flat");
    }
}

TEST(Loopback, ARollOffOfNoneAndAFarLimitKeepTheLevel) {
    const struct { float rolloff, maxDistance, metres; } cases[] = {{0, 50, 10}, {1, 2, 10}};
    double reference = 0;
    {
        Ear ear;
        ear.listener();
        ear.placed(ear.world.clip(kRate, 1.0, 0.5f), {0, 0, 2})->Play();
        ear.world.frames(20, kDt);
        reference = rms(ear.heard(), 0.05, 0.2);
    }
    for (const auto& k : cases) {
        Ear ear;
        ear.listener();
        AudioSourceImpl* s = ear.placed(ear.world.clip(kRate, 1.0, 0.5f), {0, 0, k.metres});
        s->rolloff_ = k.rolloff;
        s->maxDistance_ = k.maxDistance;
        s->Play();
        ear.world.frames(20, kDt);
        const double level = rms(ear.heard(), 0.05, 0.2);
        // No rolloff: as loud as at a metre (twice the level at 2 m); a far limit of 2 m: as
        // at 2 m, however far.
        EXPECT_NEAR(level / reference, k.rolloff == 0 ? 2.0 : 1.0, 0.05);
    }
}

TEST(Loopback, ThePileUpOfLoudSoundsIsHeldUnderFullScale) {
    Ear ear;
    auto loud = tone(220, 0.5, 0.9f);
    for (int i = 0; i < 8; ++i) ear.flat(loud.get(), ("Loud" + std::to_string(i)).c_str())->Play();
    ear.world.frames(60, kDt);
    SoundCapture c = ear.heard();
    EXPECT_GT(c.peakDb(c.all()), -3) << "it is loud";
    size_t atFullScale = 0;
    for (size_t i = 0; i < c.frames(); ++i)
        atFullScale += std::fabs(c.left[i]) >= 32767.f / 32768 || c.left[i] <= -1.f;
    // Eight tones at 0.9 would be clipped flat on half their samples; held down, the wave keeps
    // its round tops.
    EXPECT_LT(atFullScale, c.frames() / 20) << "the limiter holds it down instead of clipping";
}

TEST(Loopback, HeadphonesGiveEachEarItsOwnSignal) {
    double plainDifference = 0;
    std::vector<float> plain;
    for (bool hrtf : {false, true}) {
        Ear ear;
        ASSERT_TRUE(ear.world.audio().setHrtf(hrtf)) << "this OpenAL renders for headphones";
        EXPECT_EQ(ear.world.audio().hrtf(), hrtf);
        ear.listener();
        auto clip = tone(3000, 1.0, 0.5f);
        ear.placed(clip.get(), {3, 0, 0})->Play();
        ear.world.frames(20, kDt);
        SoundCapture c = ear.heard();
        auto s = c.span(0.05, 0.2);
        const double difference = c.sideDb(s, true) - c.sideDb(s, false);
        EXPECT_GT(difference, 3) << "the near ear hears more, HRTF " << hrtf;
        if (!hrtf) {
            plainDifference = difference;
            plain = c.right;
        } else {
            EXPECT_NE(c.right, plain) << "the headphone mix is a different one";
            EXPECT_NE(difference, plainDifference);
        }
    }
}

TEST(Loopback, TheSamePlayWritesTheSameBytes) {
    std::string bytes[2];
    for (std::string& b : bytes) {
        Ear ear;
        ear.listener();
        AudioSourceImpl* a = ear.placed(ear.world.clip(44100, 0.3, 0.4f), {2, 0, 1}, "A");
        AudioSourceImpl* m = ear.flat(ear.world.clip(kRate, 0.5, 0.2f), "M");
        a->setPitch(1.3f);
        a->Play(1000);
        m->Play();
        ear.world.frames(30, kDt);
        m->setVolume(0.3f);
        ear.world.frames(30, kDt);
        std::string error;
        ASSERT_TRUE(ear.world.audio().finishCapture(error)) << error;
        std::ifstream in(ear.path, std::ios::binary);
        b.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    EXPECT_GT(bytes[0].size(), 44u + 59 * 480 * 4);
    EXPECT_EQ(bytes[0], bytes[1]);
}

TEST(Loopback, ACaptureThatCannotBeWrittenIsAClearError) {
    AudioWorld w;
    std::string error;
    EXPECT_FALSE(w.audio().startCapture("/nonexistent-folder/run.wav", error));
    EXPECT_NE(error.find("/nonexistent-folder/run.wav: cannot be written"), std::string::npos)
        << error;
}

}  // namespace

namespace {

TEST(Loopback, TheHeadphoneSettingIsFollowedWhenTheStoreChanges) {
    AudioWorld w;
    EXPECT_FALSE(w.audio().hrtf()) << "off until turned on";
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"True", true}, {"False", false}, {"true", true}, {"nonsense", false}};
    for (const auto& c : cases) {
        PlayerPrefs::SetString(Audio::kHrtfKey, c.stored);
        w.frames(1, kDt);
        EXPECT_EQ(w.audio().hrtf(), c.on) << c.stored;
        EXPECT_EQ(w.audio().hrtfWanted(), c.on) << c.stored;
    }
}

}  // namespace
