// The advert manager on the simulated SDK: start-up, the loads at start, the show steps that
// never wait, the retries in game time, duplicates, and Instance once its scene has gone.
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/Initializer.h"
#include "platform/statics.h"
#include "tests/support/GameWorld.h"

using namespace pf;
using Kind = AdsService::Kind;
using Lines = std::vector<std::string>;

namespace {

// These values are long enough for the log to show their first four letters, so expected lines
// read test****. The two unit ids look the same there, and the kind named in the line tells them
// apart.
constexpr const char* kKey = "test-sdk-key-0123456789";
constexpr const char* kInter = "test-inter-unit-0001";
constexpr const char* kRewarded = "test-rewarded-unit-0001";

// A scene with one manager, on an SDK that answers in the next frame and keeps an advert up
// for a second. Frames are a quarter second, so every retry lands on a frame.
struct AdsWorld : GameWorld {
    AdsService* sdk = nullptr;
    std::vector<std::pair<float, std::string>> sdkLines;  // game time, "[ads] ..." line

    explicit AdsWorld(AdsService::Settings s = {}) : GameWorld("Adverts", 0.25f) {
        pf::Statics::resetAll();
        sdk = engine.service<AdsService>();
        s.duration = 1;
        sdk->configure(s);
        engine.log().addObserver([this](LogLevel, std::string_view line) {
            if (line.starts_with("[ads]")) sdkLines.emplace_back(Time::time(), line);
        });
    }
    ~AdsWorld() { pf::Statics::resetAll(); }

    // The fields are filled in before the first start() or frame(), where the manager uses them.
    // Two managers made here share their unit ids.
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
        // Callers end the load prefix with a space, because without it the loaded lines would
        // match too. Quarter seconds are exact in a float, so these times can be compared and
        // subtracted without rounding.
        std::vector<float> out;
        for (auto& [t, line] : sdkLines)
            if (line.starts_with(prefix)) out.push_back(t);
        return out;
    }
};

}  // namespace

// start() is enough to set Instance and hand over the key; the load and its answer take the two
// frames. The exact log also shows that no rewarded advert was asked for while enablerewarded is
// false.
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

// The delay is 2 to the power of the failure count, with the power held at 6: failure 3 waits 8 s,
// and failures 6, 7 and 8 wait 64 s each.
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
        // The handlers have to be in place before the next frame brings the first failure, or no
        // retry would follow it.
        m->InitializeInterstitialAds();
        std::vector<int> counts;  // the counter after each change but the last
        // The limit of 600 s ends the loop if a retry is lost. The longer case needs about 256 s:
        // 254 s of delays and a frame for each answer.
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
            // The lines are in time order, so the first load after the failure is its retry. If
            // there is none, next stays at -1 and the negative gap matches no row.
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

TEST(AdsManager, ADisplayFailureAsksForTheNextAdvertAtOnce) {
    struct Case {
        const char* name;
        bool rewarded;
        const char* loadLine;
    };
    const Case cases[] = {
        {"interstitial", false, "[ads] interstitial load test****"},
        {"rewarded", true, "[ads] rewarded load test****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsService::Settings s;
        s.failShows = 1;
        AdsWorld w(s);
        Ads_Manager* m = w.manager("AdsManager", c.rewarded);
        w.frame();
        c.rewarded ? m->InitializeRewardedAds() : m->InitializeInterstitialAds();
        w.frame();
        c.rewarded ? m->ShowRewardedAds() : m->ShowInterAds();
        float failedAt = Time::time();
        // The failed show leaves the screen free at once, but the handler hears of it a frame
        // later.
        EXPECT_EQ(w.sdk->showing(), nullptr);
        w.frame();
        std::vector<float> loads = w.times(c.loadLine);
        // One load from the start and one after the failure. InitializeRewardedAds asks for a load
        // too, but the start's is still under way then, so no further line appears.
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_FLOAT_EQ(loads[1], failedAt + 0.25f) << "in the frame the failure arrives";
        w.frame();
        EXPECT_TRUE(c.rewarded ? Ads::IsRewardedReady(kRewarded)
                               : Ads::IsInterstitialReady(kInter));
    }
}

// The rows give three reasons for having no advert: none asked for yet, one still loading, and one
// that failed. A show asked for too early is not kept: in the first row the advert arrives during
// the frames that follow and stays unshown.
TEST(AdsManager, AShowThatFindsNothingReadyOnlyWritesItsLine) {
    struct Case {
        const char* name;
        AdsService::Settings sdk;
        int framesFirst;  // before the show steps are called
    };
    AdsService::Settings slow, empty;
    // Five seconds are 20 frames and its row runs 2 + 8, so the load is pending throughout.
    slow.latency = 5;
    empty.fill = 0;
    const Case cases[] = {
        {"before the first frame", {}, 0},
        {"while loading", slow, 2},
        {"after a failed load, without handlers", empty, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w(c.sdk);
        Ads_Manager* m = w.manager();
        w.start();
        w.frame(c.framesFirst);
        // This leaves sdkLines alone, so the start's load still counts in the checks below.
        w.log.clear();
        m->ShowInterAds();
        m->ShowRewardedAds();
        w.frame(8);
        EXPECT_EQ(w.log.empty() ? "" : w.log.front(), "Show Inter Ads");
        EXPECT_EQ(w.count("Show Inter Ads"), 1) << "the rewarded step writes nothing";
        EXPECT_EQ(w.sdk->showing(), nullptr);
        EXPECT_EQ(w.times("[ads] interstitial load ").size(), 1u) << "only the start's own";
        EXPECT_EQ(w.times("[ads] rewarded load ").size(), 0u);
    }
}

// In the third row enablerewarded is off, yet an advert gets loaded, so InitializeRewardedAds asks
// for one itself. With neither, the show step finds no advert and leaves the screen empty.
TEST(AdsManager, TheRewardedAdvertAtStartOnlyWhenEnabled) {
    struct Case {
        bool enablerewarded;
        bool handlers;  // InitializeRewardedAds from the scene
        bool shows;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enablerewarded << c.handlers);
        AdsWorld w;
        Ads_Manager* m = w.manager("AdsManager", c.enablerewarded);
        w.frame();
        if (c.handlers) m->InitializeRewardedAds();
        w.frame(2);
        EXPECT_EQ(Ads::IsRewardedReady(kRewarded), c.shows);
        m->ShowRewardedAds();
        EXPECT_EQ(w.sdk->showing() != nullptr, c.shows);
        EXPECT_EQ(w.count("Show Inter Ads"), 0);
    }
}

// Both managers run their start-up within start(). The first becomes Instance; the second still
// sets its key and initialises before it goes, so the SDK ends up with the duplicate's key.
TEST(AdsManager, ASecondManagerStartsTheSdkAgainThenGoes) {
    AdsWorld w;
    Ads_Manager* first = w.manager("First");
    Ads_Manager* second = w.manager("Second");
    second->sdkKey = "second-sdk-key-9876543210";
    w.start();
    EXPECT_EQ(Ads_Manager::Instance, first);
    EXPECT_EQ(w.sdk->sdkKey(), "second-sdk-key-9876543210") << "the duplicate set its own key";
    EXPECT_EQ(w.count("[ads] initialise, key test****"), 1);
    EXPECT_EQ(w.count("[ads] initialise, key seco****"), 1);
    GameObject& secondObject = second->gameObject();
    EXPECT_TRUE(secondObject.alive()) << "it goes at the end of the frame";
    second->InitializeInterstitialAds();  // its handlers, attached before it goes
    w.frame();
    EXPECT_FALSE(secondObject.alive());
    EXPECT_EQ(Ads_Manager::Instance, first);
    EXPECT_TRUE(Ads_Manager::HasLiveInstance());
    // What the duplicate's handlers hear now reaches the manager that stayed.
    w.sdk->failNextLoads(Kind::Interstitial, 1);
    Ads::ShowInterstitial(kInter);
    w.wait(1.5f);  // shown, then hidden: the next load is asked for, and fails
    // The counter moves on first although second attached the handlers, so they work through
    // Instance and not through the object that attached them.
    EXPECT_EQ(first->InterRetryAttempt, 1);
}

TEST(AdsManager, APauseHoldsTheRetry) {
    AdsService::Settings s;
    s.failLoads = 1;
    AdsWorld w(s);
    Ads_Manager* m = w.manager();
    w.frame();
    m->InitializeInterstitialAds();
    w.frame();  // the failure: a retry in 2 s of game time
    ASSERT_EQ(m->InterRetryAttempt, 1);
    // One of the two seconds passes here. The paused stretch adds nothing, the next 0.75 s brings
    // the total to 1.75 s, and the last quarter completes the delay.
    w.wait(1);
    Time::setTimeScale(0);
    w.wait(10);
    EXPECT_EQ(w.times("[ads] interstitial load ").size(), 1u) << "held while paused";
    Time::setTimeScale(1);
    w.wait(0.75f);
    EXPECT_EQ(w.times("[ads] interstitial load ").size(), 1u);
    w.wait(0.25f);
    EXPECT_EQ(w.times("[ads] interstitial load ").size(), 2u) << "2 s of play after the failure";
}

TEST(AdsManager, InstanceKeepsShowingAfterItsSceneHasGone) {
    AdsWorld w;
    Ads_Manager* m = w.manager();
    w.frame();
    m->InitializeInterstitialAds();
    w.frame(2);
    ASSERT_TRUE(Ads::IsInterstitialReady(kInter));

    // A scene without a manager: the story reaches the one that has gone.
    w.engine.setScene(std::make_unique<Scene>("NoManager"));
    ASSERT_NE(Ads_Manager::Instance, nullptr);
    // Instance stays non-null after its scene has gone, so a null check does not tell whether the
    // manager is alive; HasLiveInstance does. The show step has to work in that state too.
    EXPECT_FALSE(Ads_Manager::HasLiveInstance());
    Ads_Manager::Instance->ShowInterAds();
    ASSERT_NE(w.sdk->showing(), nullptr);
    EXPECT_EQ(w.sdk->showing()->adUnitId, kInter);
    // One second on screen and a frame for the next load fit within 1.5 s.
    w.wait(1.5f);
    EXPECT_EQ(w.sdk->showing(), nullptr);
    EXPECT_TRUE(Ads::IsInterstitialReady(kInter)) << "its handlers asked for the next one";

    // The next scene's manager replaces it and asks for its own adverts.
    auto next = std::make_unique<Scene>("WithManager");
    GameObject* o = next->createObject("AdsManager", nullptr);
    // The manager is added and filled in before setScene, because that call makes it Instance at
    // once, before a frame runs.
    auto* fresh = GameWorld::add<Ads_Manager>(*next, o, "Ads_Manager");
    fresh->sdkKey = kKey;
    // A different id is needed here: the SDK still holds a ready advert for the old one, which
    // would satisfy the last check without a new load.
    fresh->InterAdUnitId = "test-inter-unit-0002";
    w.engine.setScene(std::move(next));
    EXPECT_EQ(Ads_Manager::Instance, fresh);
    w.frame(2);
    EXPECT_TRUE(Ads::IsInterstitialReady("test-inter-unit-0002"));
}

// Three frames are enough for a load to reach the log, yet the initialise line stands there alone.
// The component starts the SDK without a manager in the scene.
TEST(AdsInitializer, StartsTheSdkWithItsOwnKeyAndAsksForNothing) {
    AdsWorld w;
    auto* init = w.add<Initializer>(w.object("Init"), "Initializer");
    init->sdkKey = "initializer-key-000111";
    w.frame(3);
    EXPECT_EQ(w.sdk->sdkKey(), "initializer-key-000111");
    EXPECT_TRUE(w.sdk->initialized());
    EXPECT_EQ(w.log, Lines{"[ads] initialise, key init****"});
}
