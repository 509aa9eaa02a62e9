// The bubble burst with its late sound, the bubble manager, and the alarm's pulse.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/cutscenes/BubbleManager.h"
#include "game/cutscenes/FlashingAlarm.h"
#include "platform/postfx.h"
#include "tests/levels/restaurant/Restaurant.h"

using namespace pf;

namespace {

class FixedClip : public AudioClip {
  public:
    explicit FixedClip(int rate) : rate_(rate) {}
    const std::string& name() const override { return name_; }
    int frequency() const override { return rate_; }
    int samples() const override { return rate_ * 2; }
    int channels() const override { return 1; }

  private:
    std::string name_ = "Bubbles";
    int rate_;
};

}  // namespace

// Remembers how it was asked to play.
class RecordingAudioSource : public QuietAudioSource {
  public:
    std::vector<uint64_t> delays;
    AudioClip* clip_ = nullptr;
    void Play() override { delays.push_back(0); }
    void Play(uint64_t delaySamples) override { delays.push_back(delaySamples); }
    bool isPlaying() const override { return !delays.empty(); }
    AudioClip* clip() const override { return clip_; }
    void setClip(AudioClip* c) override { clip_ = c; }
};

PF_REGISTER(RecordingAudioSource, [](ClassBuilder<RecordingAudioSource>&) {});

namespace {

// The soda machine's burst on its own object.
constexpr std::string_view kFizz = R"({"scene": "Fizz", "objects": [
  { "name": "Fizz",
    "components": [ { "type": "ParticleSystem" }, { "type": "BubbleParticles" } ] } ]})";
// With its late sound beside it.
constexpr std::string_view kFizzWithSound = R"({"scene": "Fizz", "objects": [
  { "name": "Fizz",
    "components": [ { "type": "ParticleSystem" },
                    { "type": "BubbleParticles", "bubbleAudioSource": "Fizz" },
                    { "type": "RecordingAudioSource" } ] } ]})";
// With the manager that fires it and puts it away.
constexpr std::string_view kFizzAndManager = R"({"scene": "Fizz", "objects": [
  { "name": "Fizz",
    "components": [ { "type": "ParticleSystem" }, { "type": "BubbleParticles" } ] },
  { "name": "Manager",
    "components": [ { "type": "BubbleManager", "_BubbleParticles": "Fizz",
                      "_BubbleParticleObject": "Fizz" } ] } ]})";

struct Bubbles {
    GameWorld r{"Fizz", kDt};
    BubbleParticles* bubbles = nullptr;
    ParticleSystem* emitter = nullptr;
    GameObject* object = nullptr;
    explicit Bubbles(bool active = true, std::string_view text = kFizz) {
        r.load(text);
        object = r.at("Fizz");
        object->SetActive(active);
        emitter = r.at<ParticleSystem>("Fizz");
        bubbles = r.at<BubbleParticles>("Fizz");
    }
};

}  // namespace

TEST(BubbleBurst, WaitsQuietlyUntilFired) {
    Bubbles b;
    b.r.frame(10);
    EXPECT_EQ(b.bubbles->particleSystem, b.emitter);
    EXPECT_FALSE(b.emitter->isPlaying());  // its emitter would otherwise play on waking
    EXPECT_EQ(b.emitter->particleCount(), 0);
}

TEST(BubbleBurst, OneBurstOfTheGivenShapeThatDoesNotRepeat) {
    Bubbles b;
    b.bubbles->duration = 0.5f;
    b.bubbles->rate = 40;
    b.bubbles->speed = 2;
    b.bubbles->minSize = 0.1f;
    b.bubbles->maxSize = 0.4f;
    b.r.frame();
    b.bubbles->TriggerBubbles();
    const ParticleSystem::MainModule& main = b.emitter->main();
    EXPECT_FALSE(main.loop);
    EXPECT_FLOAT_EQ(main.duration, 0.5f);
    EXPECT_FLOAT_EQ(main.startSpeed, 2);
    EXPECT_FLOAT_EQ(main.startSpeedMax, 0);  // one speed for every bubble
    EXPECT_FLOAT_EQ(main.startSize, 0.1f);
    EXPECT_FLOAT_EQ(main.startSizeMax, 0.4f);
    EXPECT_FLOAT_EQ(b.emitter->emission().rateOverTime, 40);
    EXPECT_TRUE(b.emitter->isEmitting());
    b.r.wait(0.45f);
    EXPECT_TRUE(b.emitter->isEmitting());
    int count = b.emitter->particleCount();
    EXPECT_GE(count, 15);
    EXPECT_LE(count, 20);
    b.r.wait(0.1f);
    EXPECT_FALSE(b.emitter->isEmitting());
}

TEST(BubbleBurst, FiredAgainItStartsOver) {
    Bubbles b;
    b.r.frame();
    b.bubbles->TriggerBubbles();
    b.r.wait(1.f);
    EXPECT_GT(b.emitter->time(), 0.9f);
    b.bubbles->TriggerBubbles();
    EXPECT_FLOAT_EQ(b.emitter->time(), 0);
    b.r.wait(1.f);
    EXPECT_TRUE(b.emitter->isEmitting());  // a whole 1.5 s from the second firing
}

TEST(BubbleBurst, TheSoundFollowsByWholeSamplesOfItsClip) {
    struct Case {
        int rate;
        float delay;
        uint64_t samples;
    };
    const Case cases[] = {
        {44100, 0.3f, 13230}, {22050, 0.3f, 6615},
        {48000, 0.3f, 14400}, {11025, 0.33f, 3638},  // 3638.25 cut down
        {44100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.delay << " s");
        Bubbles b(true, kFizzWithSound);
        FixedClip clip(c.rate);
        auto* sound = b.r.at<RecordingAudioSource>("Fizz");
        sound->setClip(&clip);
        b.bubbles->audioDelaySeconds = c.delay;
        b.r.frame();
        b.bubbles->TriggerBubbles();
        ASSERT_EQ(sound->delays.size(), 1u);
        EXPECT_EQ(sound->delays[0], c.samples);
    }
}

TEST(BubbleBurst, FiresSilentlyWithoutASoundAndEvenBeforeItsObjectWasShown) {
    Bubbles b(false);
    b.r.frame();
    ASSERT_EQ(b.bubbles->particleSystem, nullptr);  // never woken
    b.bubbles->TriggerBubbles();
    EXPECT_EQ(b.bubbles->particleSystem, b.emitter);
    EXPECT_TRUE(b.emitter->isPlaying());
    EXPECT_TRUE(b.r.warnings.empty()) << b.r.warnings.front();
}

TEST(BubbleManager, FiresOnStartOnlyWhenAskedAndPutsTheBubblesAway) {
    for (bool onAwake : {true, false}) {
        SCOPED_TRACE(onAwake);
        Bubbles b(false, kFizzAndManager);
        auto* manager = b.r.at<BubbleManager>("Manager");
        manager->DoBubbleOnAwake = onAwake;
        b.r.frame();
        EXPECT_EQ(b.object->activeSelf(), onAwake);
        EXPECT_EQ(b.emitter->isPlaying(), onAwake);
        b.object->SetActive(true);
        b.r.frame();
        manager->TurnoffBubble();
        EXPECT_FALSE(b.object->activeSelf());
    }
}

namespace {

// The alarm's light on the effect volume it pulses.
constexpr std::string_view kAlarm = R"({"scene": "Alarm", "objects": [
  { "name": "Alarm",
    "components": [ { "type": "PostProcessVolume" }, { "type": "FlashingAlarm", "PPV": "Alarm" } ] }
]})";

struct Alarm {
    GameWorld r{"Alarm", kDt};
    PostProcessVolume* volume = nullptr;
    FlashingAlarm* alarm = nullptr;
    Alarm() {
        r.load(kAlarm);
        volume = r.at<PostProcessVolume>("Alarm");
        alarm = r.at<FlashingAlarm>("Alarm");
    }
    float exposure() const { return volume->profile.colorGrading.postExposure; }
    float temperature() const { return volume->profile.colorGrading.temperature; }
};

}  // namespace

TEST(FlashingAlarm, PulsesBrightnessAndWarmthTogether) {
    // 10 ms frames at 10 a second: the level moves 0.1 a frame, 0 -> 4 -> 0 in 0.8 s. Each
    // frame shows the level from before its own change.
    Alarm a;
    a.alarm->Alarm = true;
    std::vector<float> exposure, level;
    for (int i = 0; i < 250; ++i) {
        a.r.frame();
        exposure.push_back(a.exposure());
        level.push_back(a.alarm->alarmAmount);
        ASSERT_NEAR(a.temperature(), (a.exposure() - 3) * 35, 1e-3) << i;
        // Either end may be passed by one frame's step, never more.
        ASSERT_GE(a.exposure(), 3 - 0.1f - 1e-4) << i;
        ASSERT_LE(a.exposure(), 7 + 0.1f + 1e-4) << i;
    }
    EXPECT_FLOAT_EQ(exposure[0], 3);    // the first frame shows the calm end...
    EXPECT_NEAR(level[0], 0.1f, 1e-5);  // ...and the pulse rises at once
    EXPECT_NEAR(exposure[19], 4.9f, 1e-3);
    // The turning points, one full pulse (0.8 s) apart, plus a frame at each end where
    // the level, summed in steps, lands just short of the end and passes it.
    std::vector<int> peaks, troughs;
    for (int i = 1; i + 1 < int(exposure.size()); ++i) {
        if (exposure[i] > exposure[i - 1] && exposure[i] >= exposure[i + 1]) peaks.push_back(i);
        if (exposure[i] < exposure[i - 1] && exposure[i] <= exposure[i + 1]) troughs.push_back(i);
    }
    ASSERT_GE(peaks.size(), 3u);
    ASSERT_GE(troughs.size(), 2u);
    EXPECT_NEAR(peaks[0], 40, 1);
    EXPECT_NEAR(exposure[size_t(peaks[0])], 7, 0.1f + 1e-4);
    EXPECT_GE(troughs[0], 80);
    EXPECT_LE(troughs[0], 83);
    for (size_t i = 1; i < peaks.size(); ++i) {
        EXPECT_GE(peaks[i] - peaks[i - 1], 80) << i;
        EXPECT_LE(peaks[i] - peaks[i - 1], 84) << i;
    }
    EXPECT_EQ(a.alarm->_ColorGrading, &a.volume->profile.colorGrading);
}

TEST(FlashingAlarm, AnOvershotEndIsTurnedBackTheNextFrame) {
    Alarm a;
    a.alarm->Alarm = true;
    a.alarm->AlarmSpeed = 30;  // 0.3 a frame: 3.9 -> 4.2, then back
    a.alarm->alarmAmount = 3.9f;
    a.alarm->goUp = true;
    a.r.frame(2);
    EXPECT_NEAR(a.alarm->alarmAmount, 3.9f, 1e-4);
    EXPECT_NEAR(a.exposure(), 7.2f, 1e-4);
    a.alarm->alarmAmount = -0.2f;
    a.r.frame();
    EXPECT_NEAR(a.alarm->alarmAmount, 0.1f, 1e-4);
}

TEST(FlashingAlarm, StaysDarkUntilStarted) {
    Alarm a;
    a.volume->profile.colorGrading.postExposure = 0.5f;
    a.r.frame(20);
    EXPECT_FLOAT_EQ(a.exposure(), 0.5f);
    EXPECT_FLOAT_EQ(a.alarm->alarmAmount, 0);
    a.alarm->StartAlarm();
    EXPECT_TRUE(a.alarm->Alarm);
    a.r.frame();
    EXPECT_FLOAT_EQ(a.exposure(), 3);
    a.alarm->Alarm = false;  // the cutscene may switch it off
    a.r.frame(5);
    EXPECT_FLOAT_EQ(a.exposure(), 3);
}
