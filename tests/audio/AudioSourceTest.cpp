// Sources on the null backend: delays in samples, clip ends with pitch, pause, the listener.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/ClassTable.h"
#include "platform/registry.h"
#include "tests/audio/AudioFixture.h"

using namespace pf;
using audiotest::AudioWorld;

namespace {

// 1/64 s frames add up without rounding, so "when would the clip end" is exact.
constexpr float kDt = 1.f / 64;

// The delay is a count of samples at the clip's own rate, so the wait is delaySamples / rate
// seconds.
struct DelayCase {
    int rate;
    uint64_t delaySamples;
};

// GoogleTest prints a parameter with this operator, so a failing case reads as a rate and a delay
// instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const DelayCase& c) {
    return o << c.delaySamples << " samples at " << c.rate << " Hz";
}

class DelayInSamples : public ::testing::TestWithParam<DelayCase> {};

// Position and wait are checked after each frame for one second. With 13230 samples at 44100 Hz
// the wait is 0.3 s: frame 19 ends at 0.297 s and still shows 0, frame 20 ends at 0.3125 s and
// shows 0.0125. The clip lasts 2 s, so it cannot end within the loop.
TEST_P(DelayInSamples, SilentForTheDelayThenPlaysFromTheStart) {
    const DelayCase p = GetParam();
    AudioWorld w;
    AudioSource* s = w.source(w.clip(p.rate, 2.0));
    s->Play(p.delaySamples);
    const double delaySeconds = double(p.delaySamples) / p.rate;
    for (int frame = 1; frame <= 64; ++frame) {
        w.frames(1, kDt);
        const double elapsed = frame * double(kDt);
        ASSERT_TRUE(s->isPlaying()) << "frame " << frame << ": waiting still counts as playing";
        EXPECT_NEAR(s->time(), std::max(0.0, elapsed - delaySeconds), 1e-5) << "frame " << frame;
    }
}

// The last case, 47999 samples, ends one sample before frame 64 does, so the position there is
// about 0.00002 s.
INSTANTIATE_TEST_SUITE_P(Rates, DelayInSamples,
                         ::testing::Values(DelayCase{44100, 0}, DelayCase{44100, 1},
                                           DelayCase{44100, 13230},  // 0.3 s, the bubbles' delay
                                           DelayCase{44100, 22050}, DelayCase{48000, 0},
                                           DelayCase{48000, 14400},  // 0.3 s at 48 kHz
                                           DelayCase{48000,
                                                     13230},  // 44.1 kHz count on a 48 kHz clip
                                           DelayCase{48000, 47999}));

// 44100 samples are a full second on the slow clip, which is still silent after 0.9375 s. On the
// fast one they are 0.91875 s, so it has played for 0.01875 s.
TEST(AudioSource, DelayIsCountedInTheClipsOwnRate) {
    // The same count of samples waits longer on a slower clip.
    AudioWorld w;
    AudioSource* slow = w.source(w.clip(44100, 2.0), "Slow");
    AudioSource* fast = w.source(w.clip(48000, 2.0), "Fast");
    slow->Play(44100);
    fast->Play(44100);
    w.frames(60, kDt);  // 0.9375 s
    EXPECT_EQ(slow->time(), 0.f);
    EXPECT_NEAR(fast->time(), 0.9375 - 44100.0 / 48000, 1e-5);
}

// The wait of 0.5 s is 32 frames at either pitch; were it shortened by the pitch, sound would have
// begun after 16. The time reported is the position in the clip, so 0.25 s at double speed reads
// 0.5.
TEST(AudioSource, PlayDelayedWaitsSecondsAndPitchDoesNotShortenTheWait) {
    AudioWorld w;
    AudioSource* s = w.source(w.clip(48000, 2.0));
    s->setPitch(2);
    s->PlayDelayed(0.5f);
    w.frames(32, kDt);
    EXPECT_EQ(s->time(), 0.f);
    w.frames(16, kDt);  // 0.25 s of sound at double speed
    EXPECT_NEAR(s->time(), 0.5, 1e-5);
}

struct EndCase {
    double clipSeconds;
    float pitch;
    // The clip lasts clipSeconds / pitch, or 64 times that in frames. When this is whole, the clip
    // ends with that frame, so the last playing one is one less: 1 s at pitch 2 gives 32 frames,
    // hence 31.
    int lastPlayingFrame;  // isPlaying after this many frames, not after one more
};

std::ostream& operator<<(std::ostream& o, const EndCase& c) {
    return o << c.clipSeconds << " s at pitch " << c.pitch;
}

class ClipEnd : public ::testing::TestWithParam<EndCase> {};

// The source is tested on both sides of its end, one frame apart, so ending a frame early fails as
// well as ending late. The voice must be given back too.
TEST_P(ClipEnd, IsPlayingEndsWhenTheClipWouldEnd) {
    const EndCase p = GetParam();
    AudioWorld w;
    AudioSource* s = w.source(w.clip(44100, p.clipSeconds));
    s->setPitch(p.pitch);
    s->Play();
    w.frames(p.lastPlayingFrame, kDt);
    EXPECT_TRUE(s->isPlaying());
    w.frames(1, kDt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f) << "a finished source rewinds";
    EXPECT_EQ(w.audio().activeVoices(), 0);
}

// At pitch 1.25 half a second takes 0.4 s, or 25.6 frames, so the source still plays after 25 and
// is done after 26. The 0.01 s clip is shorter than one frame: it plays right after Play and is
// over after the first step.
INSTANTIATE_TEST_SUITE_P(Pitches, ClipEnd,
                         ::testing::Values(EndCase{1.0, 1, 63}, EndCase{1.0, 2, 31},
                                           EndCase{1.0, 0.5f, 127}, EndCase{0.5, 1, 31},
                                           EndCase{0.5, 1.25f, 25},  // 0.4 s: ends inside frame 26
                                           EndCase{0.01, 1, 0}));

// 208 frames are 3.25 s, so the fourth pass stands at 0.25. With looping switched off, the 0.75 s
// left of that pass are 48 frames, and the source must stop on the last of them.
TEST(AudioSource, LoopingNeverEndsAndWrapsItsTime) {
    AudioWorld w;
    AudioSource* s = w.source(w.clip(44100, 1.0));
    s->setLoop(true);
    s->Play();
    w.frames(64 * 3 + 16, kDt);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25, 1e-4);
    s->setLoop(false);  // the current pass is the last
    w.frames(47, kDt);
    EXPECT_TRUE(s->isPlaying());
    w.frames(1, kDt);
    EXPECT_FALSE(s->isPlaying());
}

// A paused source reports that it is not playing but keeps its place. It had used 16 of its 64
// frames, so 48 remain however long the pause was.
TEST(AudioSource, PauseHoldsThePositionAndUnPauseResumesIt) {
    AudioWorld w;
    AudioSource* s = w.source(w.clip(44100, 1.0));
    s->Play();
    w.frames(16, kDt);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    w.frames(100, kDt);
    EXPECT_NEAR(s->time(), 0.25, 1e-5);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    w.frames(47, kDt);
    EXPECT_TRUE(s->isPlaying());
    w.frames(1, kDt);
    EXPECT_FALSE(s->isPlaying());
}

// The wait is 32 frames, of which 16 pass before the pause. The 64 paused frames do not count, so
// the sound starts only after 16 more.
TEST(AudioSource, PauseDuringTheDelayStopsTheCountdown) {
    AudioWorld w;
    AudioSource* s = w.source(w.clip(48000, 1.0));
    s->Play(24000);  // 0.5 s
    w.frames(16, kDt);
    s->Pause();
    w.frames(64, kDt);
    s->UnPause();
    w.frames(16, kDt);
    EXPECT_EQ(s->time(), 0.f);
    w.frames(16, kDt);
    EXPECT_NEAR(s->time(), 0.25, 1e-5);
}

// Pause and UnPause on a source that never played must not start it. Play on a paused source
// reuses or replaces its voice, so just one is active at the end.
TEST(AudioSource, StopPauseAndPlayAgain) {
    AudioWorld w;
    AudioSource* s = w.source(w.clip(44100, 1.0));
    s->Pause();  // nothing to pause
    s->UnPause();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    w.frames(10, kDt);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    s->Play();
    s->Pause();
    s->Play();  // a paused source starts over
    EXPECT_TRUE(s->isPlaying());
    w.frames(8, kDt);
    EXPECT_NEAR(s->time(), 0.125, 1e-5);
    EXPECT_EQ(w.audio().activeVoices(), 1);
}

// The menu sound runs on through the pause: 80 frames are 1.25 s, longer than its clip, so it has
// ended. The waiting source has a delay of 32 frames and used 16 before the pause, so of the last
// 32 frames, 16 finish the wait and 16 play.
TEST(AudioListener, PauseFreezesEverySourceButKeepsThemPlaying) {
    AudioWorld w;
    AudioSourceImpl* music = w.source(w.clip(44100, 1.0), "Music");
    AudioSourceImpl* menu = w.source(w.clip(44100, 1.0), "MenuClick");
    menu->ignoreListenerPause_ = true;
    AudioSourceImpl* waiting = w.source(w.clip(44100, 1.0), "Waiting");
    music->Play();
    menu->Play();
    waiting->Play(22050);
    w.frames(16, kDt);
    AudioListener::setPause(true);
    w.frames(64, kDt);
    EXPECT_TRUE(music->isPlaying()) << "a paused listener does not end sounds";
    EXPECT_NEAR(music->time(), 0.25, 1e-5);
    EXPECT_FALSE(menu->isPlaying()) << "menu sounds ignore the pause";
    EXPECT_EQ(waiting->time(), 0.f);
    AudioListener::setPause(false);
    w.frames(32, kDt);
    EXPECT_NEAR(music->time(), 0.75, 1e-5);
    EXPECT_NEAR(waiting->time(), 0.25, 1e-5) << "the delay stood still too";
}

// The volume is the player's setting; a pause belongs to the scene it was made in, so the next
// one starts with its sound running.
TEST(AudioListener, VolumeOutlivesASceneLoadAndAPauseEndsWithIt) {
    AudioWorld w;
    AudioListener::setVolume(0.25f);
    AudioListener::setPause(true);
    w.engine.setScene(std::make_unique<Scene>("Next"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_FALSE(AudioListener::pause());
    AudioListener::setVolume(7);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    AudioListener::setVolume(-1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    AudioListener::setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

// The source is made without a clip, so the setters and Play must cope with none. Pitch is held
// between 0 and 3, so it cannot run backwards.
TEST(AudioSource, ValuesAreClampedAndNonNumbersIgnored) {
    AudioWorld w;
    AudioSource* s = w.source(nullptr);
    s->setVolume(2);
    EXPECT_EQ(s->volume(), 1.f);
    s->setVolume(std::nanf(""));
    EXPECT_EQ(s->volume(), 1.f);
    s->setPitch(-1);
    EXPECT_EQ(s->pitch(), 0.f);
    s->setPitch(9);
    EXPECT_EQ(s->pitch(), 3.f);
    s->Play();  // no clip: nothing happens
    EXPECT_FALSE(s->isPlaying());
}

// Each one-shot takes a voice of its own and gives it back after 16 frames, without any effect on
// isPlaying. Stop ends the source's clip and its one-shots together.
TEST(AudioSource, OneShotsOverlapEndOnTheirOwnAndStopWithTheSource) {
    AudioWorld w;
    AudioSource* s = w.source(w.clip(44100, 1.0));
    AudioClip* blip = w.clip(44100, 0.25);
    s->PlayOneShot(blip);
    s->PlayOneShot(blip, 0.5f);
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the source's clip";
    EXPECT_EQ(w.audio().activeVoices(), 2);
    w.frames(16, kDt);
    EXPECT_EQ(w.audio().activeVoices(), 0);
    s->Play();
    s->PlayOneShot(blip);
    s->Stop();
    EXPECT_EQ(w.audio().activeVoices(), 0);
}

// The new clip does not start by itself; it needs another Play.
TEST(AudioSource, ChangingTheClipStopsWhatPlayed) {
    AudioWorld w;
    AudioSource* s = w.source(w.clip(44100, 1.0));
    s->Play();
    s->setClip(w.clip(48000, 1.0));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(w.audio().activeVoices(), 0);
}

TEST(AudioSource, ObjectActivationStopsAndPlayOnAwakeRestarts) {
    AudioWorld w;
    AudioSourceImpl* hum = w.source(w.clip(44100, 1.0), "Hum");
    // The source woke when it was added, before this was set, so it is the later switch back to
    // active that starts it.
    hum->playOnAwake_ = true;
    hum->loop_ = true;
    GameObject& o = hum->gameObject();
    o.SetActive(false);
    EXPECT_FALSE(hum->isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(hum->isPlaying());
    w.frames(8, kDt);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(hum->time(), 0.f) << "played afresh";
    o.SetActive(false);
    hum->Play();
    hum->PlayOneShot(hum->clip());
    EXPECT_FALSE(hum->isPlaying()) << "an inactive object makes no sound";
    EXPECT_EQ(w.audio().activeVoices(), 0);
    // Activating starts the hum again, so there is a sounding voice for the destroy to end. The
    // destroy takes effect within the next frame, which is why one is run before counting.
    o.SetActive(true);
    Destroy(&o);
    w.frames(1, kDt);
    EXPECT_EQ(w.audio().activeVoices(), 0);
}

TEST(AudioSource, SceneFieldsAndPlayOnAwakeAtWake) {
    AudioWorld w;
    const ClassInfo* info = Registry::find("AudioSource");
    ASSERT_NE(info, nullptr);
    for (const char* f :
         {"clip", "volume", "pitch", "loop", "mute", "playOnAwake", "ignoreListenerPause",
          "spatial", "minDistance", "maxDistance", "rolloff"})
        EXPECT_NE(info->field(f), nullptr) << f;
    EXPECT_EQ(Registry::find(typeid(AudioSource)), info);

    // A scene built asleep, as the loader does: fields first, then the wake plays it.
    auto next = std::make_unique<Scene>("Loaded");
    GameObject* o = next->createObject("Radio");
    auto* s = dynamic_cast<AudioSourceImpl*>(next->addComponent(*o, *info));
    s->clip_ = w.clip(44100, 1.0);
    s->playOnAwake_ = true;
    GameObject* off = next->createObject("Off");
    off->SetActive(false);
    auto* quiet = dynamic_cast<AudioSourceImpl*>(next->addComponent(*off, *info));
    quiet->clip_ = s->clip_;
    quiet->playOnAwake_ = true;
    w.engine.setScene(std::move(next));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    w.engine.setScene(std::make_unique<Scene>("Empty"));
    EXPECT_EQ(w.audio().activeVoices(), 0) << "an unloaded scene leaves no voice behind";
}

TEST(AudioSource, VoicesRunOutWithOneWarning) {
    AudioWorld w;
    std::vector<std::string> lines;
    w.engine.log().addObserver([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    AudioSource* s = w.source(w.clip(44100, 1.0));
    AudioClip* c = w.clip(44100, 1.0);
    for (int i = 0; i < AudioSystem::kVoices + 5; ++i) s->PlayOneShot(c);
    EXPECT_EQ(w.audio().activeVoices(), AudioSystem::kVoices);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sounds at once"), std::string::npos);
}

}  // namespace
