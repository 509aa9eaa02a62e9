// The advert manager on the simulated SDK: start-up, the loads at start, the show steps that
// never wait, the retries in game time, duplicates, and Instance once its scene has gone.
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/Initializer.h"
#include "tests/support/GameWorld.h"

using namespace pf;
using Kind = AdsService::Kind;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kKey = "test-sdk-key-0123456789";
constexpr const char* kInter = "test-inter-unit-0001";
constexpr const char* kRewarded = "test-rewarded-unit-0001";

// A scene with one manager, on an SDK that answers in the next frame and keeps an advert up
// for a second. Frames are a quarter second, so every retry lands on a frame.
struct AdsWorld : GameWorld {
    AdsService* sdk = nullptr;
    std::vector<std::pair<float, std::string>> sdkLines;  // game time, "[ads] ..." line

    explicit AdsWorld(AdsService::Settings s = {}) : GameWorld("Adverts", 0.25f) {
        Ads_Manager::ResetStatics();
        sdk = engine.service<AdsService>();
        s.duration = 1;
        sdk->configure(s);
        engine.log().addObserver([this](LogLevel, std::string_view line) {
            if (line.starts_with("[ads]")) sdkLines.emplace_back(Time::time(), line);
        });
    }
    ~AdsWorld() { Ads_Manager::ResetStatics(); }

    Ads_Manager* manager(std::string_view name = "AdsManager", bool rewarded = false) {
        auto* m = add<Ads_Manager>(object(name), "Ads_Manager");
        m->sdkKey = kKey;
        m->InterAdUnitId = kInter;
        m->RewardedAdUnitId = kRewarded;
        m->enablerewarded = rewarded;
        return m;
    }
    // Game times of the SDK lines that start with `prefix`.
    std::vector<float> times(std::string_view prefix) const {
        std::vector<float> out;
        for (auto& [t, line] : sdkLines)
            if (line.starts_with(prefix)) out.push_back(t);
        return out;
    }
};

}  // namespace

TEST(AdsManager, StartsTheSdkAndAsksForAnInterstitial) {
    AdsWorld w;
    Ads_Manager* m = w.manager();
    w.start();
    EXPECT_EQ(Ads_Manager::Instance, m);
    EXPECT_EQ(w.sdk->sdkKey(), kKey);
    w.frame(2);
    EXPECT_TRUE(w.sdk->initialized());
    EXPECT_TRUE(Ads::IsInterstitialReady(kInter));
    EXPECT_FALSE(Ads::IsRewardedReady(kRewarded));
    EXPECT_EQ(w.log, (Lines{"[ads] initialise, key test****", "[ads] interstitial load test****",
                            "[ads] interstitial loaded test****"}));
}

TEST(AdsManager, RetriesDoubleFromTwoSecondsToAMinuteAndAQuarter) {
    struct Case {
        int failures;
        std::vector<float> gaps;  // seconds from each failure to the next load
    };
    const Case cases[] = {
        {5, {2, 4, 8, 16, 32}},
        {8, {2, 4, 8, 16, 32, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        AdsService::Settings s;
        s.failLoads = c.failures;
        AdsWorld w(s);
        Ads_Manager* m = w.manager();
        w.frame();  // the start step's load is on its way
        m->InitializeInterstitialAds();
        std::vector<int> counts;  // the counter after each change but the last
        for (int i = 0; i < 4 * 600 && !Ads::IsInterstitialReady(kInter); ++i) {
            int before = m->InterRetryAttempt;
            w.frame();
            if (m->InterRetryAttempt != before && m->InterRetryAttempt != 0)
                counts.push_back(m->InterRetryAttempt);
        }
        ASSERT_TRUE(Ads::IsInterstitialReady(kInter));
        std::vector<float> loads = w.times("[ads] interstitial load ");
        std::vector<float> failed = w.times("[ads] interstitial failed to load");
        ASSERT_EQ(failed.size(), size_t(c.failures));
        std::vector<float> gaps;
        for (size_t i = 0; i < failed.size(); ++i) {
            // The load after failure i is load i + 1 (the first was the start's).
            float next = -1;
            for (float t : loads)
                if (t > failed[i]) {
                    next = t;
                    break;
                }
            gaps.push_back(next - failed[i]);
        }
        EXPECT_EQ(gaps, c.gaps);
        std::vector<int> counted;
        for (int i = 1; i <= c.failures; ++i) counted.push_back(i);
        EXPECT_EQ(counts, counted) << "the counter keeps counting past the cap";
        EXPECT_EQ(m->InterRetryAttempt, 0) << "back to 0 on the load that worked";
    }
}
