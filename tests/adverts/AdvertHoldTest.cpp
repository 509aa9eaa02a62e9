// A full-screen advert holds the game as a phone's advert view does: while it shows, the game
// clock stands (delays, routines and motion with it) and every sound waits where it was, the
// menus' own too; both go on from there when it hides. The game's own pause is left alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/audio/AudioSourceImpl.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Engine.h"
#include "platform/ads.h"

using namespace pf;

namespace {

constexpr float kFrame = 1.f / 60;

struct HeldWorld {
    std::unique_ptr<SoundClip> clip =
        std::make_unique<SoundClip>("Hum", 48000, 1, std::vector<float>(48000 * 10, 0.25f));
    Engine engine;
    AudioSourceImpl* music = nullptr;
    AudioSourceImpl* menuClick = nullptr;  // plays through the pause menu's listener pause

    HeldWorld() {
        engine.log().setFile(nullptr);
        engine.installServices();
        auto scene = std::make_unique<Scene>("Held");
        Scene* s = scene.get();
        engine.setScene(std::move(scene));
        music = source(*s, "Music", false);
        menuClick = source(*s, "Click", true);
        AdsService::Settings settings;
        settings.duration = 2;  // closes itself after two real seconds
        sdk().configure(settings);
        Ads::SetSdkKey("key");
        Ads::Initialize();
        frames(3);
        Ads::LoadInterstitial("unit");
        frames(5);
    }
    AudioSourceImpl* source(Scene& s, const char* name, bool ignoresPause) {
        auto* a = dynamic_cast<AudioSourceImpl*>(s.createObject(name)->AddComponent<AudioSource>());
        a->setClip(clip.get());
        a->setLoop(true);
        a->ignoreListenerPause_ = ignoresPause;
        a->Play();
        return a;
    }
    AdsService& sdk() { return *engine.service<AdsService>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
};

}  // namespace

TEST(AdvertHold, TheClockAndEverySoundWaitWhileAnAdvertShowsAndGoOnWhenItHides) {
    HeldWorld w;
    ASSERT_TRUE(Ads::IsInterstitialReady("unit"));
    Ads::ShowInterstitial("unit");
    ASSERT_NE(w.sdk().showing(), nullptr);
    const double clock = Time::time();
    const float music = w.music->time(), click = w.menuClick->time();
    w.frames(60);
    ASSERT_NE(w.sdk().showing(), nullptr) << "still up after one of its two seconds";
    EXPECT_DOUBLE_EQ(Time::time(), clock);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_EQ(Time::timeScale(), 1.f) << "the game's own time scale is not touched";
    EXPECT_GT(Time::unscaledDeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(w.music->time(), music);
    EXPECT_FLOAT_EQ(w.menuClick->time(), click);
    EXPECT_TRUE(w.music->isPlaying());

    int more = 0;
    while (w.sdk().showing() && more < 300) {
        w.frames(1);
        ++more;
    }
    EXPECT_NEAR(60 + more, 120, 2) << "hidden after its two seconds";
    EXPECT_NEAR(Time::time(), clock, kFrame) << "held to the end";
    w.frames(30);
    EXPECT_NEAR(Time::time() - clock, 30 * kFrame, 2 * kFrame);
    EXPECT_NEAR(w.music->time() - music, 30 * kFrame, 2 * kFrame);
    EXPECT_NEAR(w.menuClick->time() - click, 30 * kFrame, 2 * kFrame);
}

TEST(AdvertHold, ANoFillOrAFailedShowHoldsNothing) {
    HeldWorld w;
    w.sdk().failNextShows(AdsService::Kind::Interstitial, 1);
    const double clock = Time::time();
    Ads::ShowInterstitial("unit");
    w.frames(30);
    EXPECT_EQ(w.sdk().showing(), nullptr);
    EXPECT_NEAR(Time::time() - clock, 30 * kFrame, kFrame / 2);
    Ads::ShowInterstitial("nothing-loaded");
    w.frames(30);
    EXPECT_NEAR(Time::time() - clock, 60 * kFrame, kFrame / 2);
    // The same world with an advert that does show stands still: it was the failures.
    Ads::LoadInterstitial("unit");
    w.frames(5);
    ASSERT_TRUE(Ads::IsInterstitialReady("unit"));
    Ads::ShowInterstitial("unit");
    ASSERT_NE(w.sdk().showing(), nullptr);
    const double shown = Time::time();
    w.frames(30);
    EXPECT_DOUBLE_EQ(Time::time(), shown);
}
