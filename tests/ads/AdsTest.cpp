// The simulated advertising SDK: event order and timing, failures, and nothing shown unasked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/core/Engine.h"
#include "platform/ads.h"

using namespace pf;
using Kind = AdsService::Kind;

namespace {

// A fresh engine with its services and an empty scene, driven a frame at a time. Calls to the
// static Ads functions reach this engine's AdsService, which answers through handlers in later
// frames; listen() turns those answers into lines in events, while log takes what the engine
// writes. Comparing both with exact lists catches an extra or early event as well as a missing
// one. A test that wants its own handler sets it after listen(), which would overwrite it.
struct AdsWorld {
    Engine engine;
    std::vector<std::string> events;  // "frame:event:unit"
    std::vector<std::string> log;

    AdsWorld() {
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](LogLevel, std::string_view l) { log.emplace_back(l); });
        engine.installServices();
        engine.setScene(std::make_unique<Scene>("Ads"));
        // Counted in frames only: no latency, and an advert up for its least time.
        AdsService::Settings s;
        // A duration of 0 leaves showFrames to decide how long an advert stays up.
        s.duration = 0;
        sdk().configure(s);
        // A load asked for before frame 1 is answered in frame 3.
        sdk().loadFrames = 3;
        // An advert shown after frame 4 is displayed in frame 5 and hidden in frame 9, five frames
        // after the call.
        sdk().showFrames = 5;
    }
    // Dereferences without a check, so installServices must have run first.
    AdsService& sdk() { return *engine.service<AdsService>(); }
    void record(const std::string& what, const std::string& unit) {
        // The frame is read when the handler runs, so the number tells when the event was
        // delivered, not when it was asked for.
        events.push_back(std::to_string(Time::frameCount()) + ":" + what + ":" + unit);
    }
    // Records every event of both kinds.
    void listen() {
        // Assigning a handler replaces the one before it. The handlers capture this, so they may
        // run only while this world lives, and a copy of k, because k ends with its turn of the
        // loop.
        for (bool rewarded : {false, true}) {
            Ads::Events& e = rewarded ? Ads::rewardedEvents() : Ads::interstitialEvents();
            std::string k = rewarded ? "r." : "i.";
            e.loaded = [this, k](const std::string& id, const Ads::AdInfo&) {
                record(k + "loaded", id);
            };
            e.loadFailed = [this, k](const std::string& id, const Ads::ErrorInfo& err) {
                record(k + "loadFailed(" + std::to_string(err.code) + " " + err.message + ")", id);
            };
            e.displayed = [this, k](const std::string& id, const Ads::AdInfo&) {
                record(k + "displayed", id);
            };
            e.displayFailed = [this, k](const std::string& id, const Ads::ErrorInfo& err,
                                        const Ads::AdInfo&) {
                record(k + "displayFailed(" + err.message + ")", id);
            };
            e.clicked = [this, k](const std::string& id, const Ads::AdInfo&) {
                record(k + "clicked", id);
            };
            e.hidden = [this, k](const std::string& id, const Ads::AdInfo&) {
                record(k + "hidden", id);
            };
            e.revenuePaid = [this, k](const std::string& id, const Ads::AdInfo& info) {
                EXPECT_GT(info.revenue, 0);
                record(k + "revenuePaid", id);
            };
            e.rewardReceived = [this, k](const std::string& id, const Ads::Reward& r,
                                         const Ads::AdInfo&) {
                EXPECT_EQ(r.amount, 1);
                record(k + "rewardReceived", id);
            };
        }
    }
    void start() {
        // The key has to come first: without one, Initialize logs that it cannot start.
        Ads::SetSdkKey("test-key");
        Ads::Initialize();
    }
    int shown() const {
        int n = 0;
        // The comparison is a bool, so a line such as "[ads] rewarded shown ****" adds 1 and
        // "[ads] rewarded failed to show ****" adds 0.
        for (auto& l : log) n += l.find(" shown ") != std::string::npos;
        return n;
    }
    // A step is a sixtieth of a second, so 30 frames are half a second and 600 are ten.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.f / 60);
    }
};

using Lines = std::vector<std::string>;

TEST(Ads, InterstitialLoadsShowsAndHidesInLaterFrames) {
    AdsWorld w;
    w.listen();
    w.start();
    Ads::LoadInterstitial("inter-1");  // before frame 1, as from an Awake
    // Readiness is sampled before each step, so the entries belong to frames 0, 1, 2 and 3, and
    // the three-frame load turns the last one true. The loop ends after frame 4.
    std::vector<bool> ready;
    for (int i = 0; i < 4; ++i) {
        ready.push_back(Ads::IsInterstitialReady("inter-1"));
        w.frames(1);
    }
    EXPECT_EQ(ready, (std::vector<bool>{false, false, false, true}));
    Ads::ShowInterstitial("inter-1");
    EXPECT_FALSE(Ads::IsInterstitialReady("inter-1")) << "a shown advert is spent";
    // The Show call itself sets showing(), although the displayed event comes a frame later.
    ASSERT_NE(w.sdk().showing(), nullptr);
    EXPECT_EQ(w.sdk().showing()->adUnitId, "inter-1");
    // The shown line is written before another frame runs. The key and the unit id are shorter
    // than 12 characters, so the log masks them whole.
    EXPECT_EQ(w.log, (Lines{"[ads] initialise, key ****", "[ads] interstitial load ****",
                            "[ads] interstitial loaded ****", "[ads] interstitial shown ****"}));
    w.frames(6);
    EXPECT_EQ(w.events,
              (Lines{"3:i.loaded:inter-1", "5:i.displayed:inter-1", "9:i.hidden:inter-1"}));
    EXPECT_EQ(w.sdk().showing(), nullptr);
    EXPECT_FALSE(Ads::IsInterstitialReady("inter-1"));
}

// Shown after frame 3, the advert is displayed in frame 4 and hidden in frame 8. The reward
// arrives in the same frame as hidden but before it, so a hidden handler can already count on it.
TEST(Ads, RewardedEventsComeInOrder) {
    AdsWorld w;
    w.listen();
    w.start();
    Ads::LoadRewarded("rew-1");
    w.frames(3);
    ASSERT_TRUE(Ads::IsRewardedReady("rew-1"));
    EXPECT_FALSE(Ads::IsInterstitialReady("rew-1")) << "kinds are separate";
    Ads::ShowRewarded("rew-1");
    EXPECT_EQ(w.log.back(), "[ads] rewarded shown ****");
    w.frames(5);
    EXPECT_EQ(w.events, (Lines{"3:r.loaded:rew-1", "4:r.displayed:rew-1", "4:r.revenuePaid:rew-1",
                               "8:r.rewardReceived:rew-1", "8:r.hidden:rew-1"}));
}

// An early show is answered by displayFailed in the following frame: asked in frame 0 it arrives
// in frame 1, asked after frame 1 in frame 2. Neither disturbs the load, which still lands in
// frame 3, and neither is kept and carried out once the advert is ready.
TEST(Ads, ShowingWhatIsNotReadyFailsQuietlyAndShowsNothing) {
    AdsWorld w;
    w.listen();
    w.start();
    Ads::ShowInterstitial("inter-1");  // nothing asked for yet
    Ads::LoadInterstitial("inter-1");
    w.frames(1);
    Ads::ShowInterstitial("inter-1");  // still loading
    w.frames(3);
    EXPECT_EQ(w.events,
              (Lines{"1:i.displayFailed(No advert is ready):inter-1",
                     "2:i.displayFailed(No advert is ready):inter-1", "3:i.loaded:inter-1"}));
    EXPECT_EQ(w.shown(), 0) << "nothing was shown";
    EXPECT_EQ(w.sdk().showing(), nullptr);
}

// The interstitial holds the screen from the Show call on, so the rewarded show made in the same
// frame is refused. This refusal keeps the loaded advert, unlike a failed display, which uses it
// up.
TEST(Ads, OneAdvertOnScreenAtATime) {
    AdsWorld w;
    w.listen();
    w.start();
    Ads::LoadInterstitial("inter-1");
    Ads::LoadRewarded("rew-1");
    w.frames(3);
    Ads::ShowInterstitial("inter-1");
    Ads::ShowRewarded("rew-1");
    w.frames(1);
    EXPECT_EQ(w.events.back(), "4:r.displayFailed(Another advert is showing):rew-1");
    EXPECT_TRUE(Ads::IsRewardedReady("rew-1")) << "still there for later";
}

TEST(Ads, FailedLoadsThenASuccessAsTheRetriesSeeThem) {
    AdsWorld w;
    w.start();
    // Five loads fail three frames apart and the sixth succeeds in frame 18, well within the 40
    // frames run below.
    w.sdk().failNextLoads(Kind::Interstitial, 5);
    int failures = 0, loads = 0;
    std::vector<int> failedAt;
    // The game's retry, reduced to its shape: load again when the failure arrives.
    Ads::interstitialEvents().loadFailed = [&](const std::string&, const Ads::ErrorInfo& e) {
        EXPECT_EQ(e.code, 204);
        ++failures;
        failedAt.push_back(Time::frameCount());
        // Called from inside the handler, so the SDK must have finished with the failed load
        // before reporting it; a load still counted as under way would make this request do
        // nothing.
        Ads::LoadInterstitial("inter-1");
    };
    Ads::interstitialEvents().loaded = [&](const std::string&, const Ads::AdInfo&) { ++loads; };
    Ads::LoadInterstitial("inter-1");
    w.frames(40);
    EXPECT_EQ(failures, 5);
    EXPECT_EQ(failedAt, (std::vector<int>{3, 6, 9, 12, 15}));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Ads::IsInterstitialReady("inter-1"));
}

// The log gets a failed-to-show line in place of the shown one, and the event arrives in frame 4.
// The advert is gone afterwards, so a game has to load again before its next show.
TEST(Ads, ADisplayFailureSpendsTheAdvert) {
    AdsWorld w;
    w.listen();
    w.start();
    w.sdk().failNextShows(Kind::Rewarded, 1);
    Ads::LoadRewarded("rew-1");
    w.frames(3);
    Ads::ShowRewarded("rew-1");
    w.frames(1);
    EXPECT_EQ(w.events.back(), "4:r.displayFailed(Display failed):rew-1");
    EXPECT_FALSE(Ads::IsRewardedReady("rew-1"));
    EXPECT_EQ(w.shown(), 0);
    EXPECT_EQ(w.log.back(), "[ads] rewarded failed to show ****");
}

TEST(Ads, TheSdkMustBeStartedWithAKey) {
    AdsWorld w;
    w.listen();
    // A load before the start is not dropped: it fails with its own code in the next frame, so a
    // game waiting on its handlers hears back.
    Ads::LoadInterstitial("inter-1");
    w.frames(1);
    EXPECT_EQ(w.events, Lines{"1:i.loadFailed(-5601 SDK not initialised):inter-1"});
    Ads::Initialize();
    EXPECT_EQ(w.log.back(), "[ads] cannot initialise: no SDK key set");
    // The SDK is still not started here, yet the answer is about the missing id, so the id is
    // checked first. The recorded line ends in a colon because the unit is empty.
    Ads::LoadInterstitial("");
    w.frames(1);
    EXPECT_EQ(w.events.back(), "2:i.loadFailed(-5603 No ad unit id):");
}

// Initialize returns before the SDK is up: both the flag and the callback wait for the next frame.
// A repeated Initialize runs the callback again, so a callback must bear being called more than
// once.
TEST(Ads, TheInitialisedCallbackComesInALaterFrame) {
    AdsWorld w;
    int calls = 0;
    Ads::SetInitializedCallback([&] { ++calls; });
    w.start();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(w.sdk().initialized());
    w.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.sdk().initialized());
    Ads::Initialize();  // again, as a second manager does
    w.frames(1);
    EXPECT_EQ(calls, 2);
}

// The second request comes in frame 1, while the first is under way; a restart would move the
// event to frame 4. The third comes in frame 6, when an advert is ready, and brings no event.
TEST(Ads, ALoadAskedForTwiceLoadsOnce) {
    AdsWorld w;
    w.listen();
    w.start();
    Ads::LoadInterstitial("inter-1");
    w.frames(1);
    Ads::LoadInterstitial("inter-1");
    w.frames(5);
    Ads::LoadInterstitial("inter-1");  // ready already
    w.frames(5);
    EXPECT_EQ(w.events, Lines{"3:i.loaded:inter-1"});
}

TEST(Ads, HandlersThatReloadOnHiddenGetTheNextAdvert) {
    AdsWorld w;
    w.listen();
    w.start();
    // Replaces the hidden handler from listen(), so it has to record the line itself to keep the
    // list complete.
    Ads::interstitialEvents().hidden = [&](const std::string& id, const Ads::AdInfo&) {
        w.record("i.hidden", id);
        Ads::LoadInterstitial(id);
    };
    Ads::LoadInterstitial("inter-1");
    w.frames(3);
    Ads::ShowInterstitial("inter-1");
    // An advert can be clicked as soon as Show has taken it, and the event still comes after
    // displayed. A kind that is not on screen gives false.
    EXPECT_TRUE(w.sdk().click(Kind::Interstitial));
    EXPECT_FALSE(w.sdk().click(Kind::Rewarded));
    // Hidden comes in frame 8 and the load asked for there takes three frames, so it arrives in
    // frame 11, the last one run.
    w.frames(8);
    EXPECT_EQ(w.events, (Lines{"3:i.loaded:inter-1", "4:i.displayed:inter-1", "4:i.clicked:inter-1",
                               "8:i.hidden:inter-1", "11:i.loaded:inter-1"}));
}

// The scene changes in the middle of a load that still arrives in frame 3. The service belongs to
// the engine, so the pending load and the key carry over.
TEST(Ads, TheSdkOutlivesASceneLoad) {
    AdsWorld w;
    w.listen();
    w.start();
    Ads::LoadInterstitial("inter-1");
    w.frames(1);
    w.engine.setScene(std::make_unique<Scene>("Next"));
    w.frames(2);
    EXPECT_TRUE(Ads::IsInterstitialReady("inter-1"));
    EXPECT_EQ(w.sdk().sdkKey(), "test-key");
    EXPECT_EQ(w.events, Lines{"3:i.loaded:inter-1"});
}

}  // namespace

namespace {

// A row holds one text with either the settings it gives or the error it reports. A bare time or
// one with s is in seconds, and 250ms gives 0.25. Keys left out keep their defaults, which the
// plain sim row spells out: fill 1, no latency, 5 seconds, no failures and seed 1.
TEST(AdsSettings, TheCommandLineText) {
    struct Case {
        const char* text;
        const char* error;  // "" when it reads
        float fill, latency, duration;
        int failLoads, failShows;
        uint64_t seed;
    };
    const Case cases[] = {
        {"sim", "", 1, 0, 5, 0, 0, 1},
        {"sim:fill=0.5,latency=1.5s,seed=3", "", 0.5f, 1.5f, 5, 0, 0, 3},
        {"sim:fill=0,fail=5,showfail=2,duration=4s,latency=250ms", "", 0, 0.25f, 4, 5, 2, 1},
        {"sim:latency=2", "", 1, 2, 5, 0, 0, 1},
        {"sim:fill=1.5", "adverts: fill wants a chance from 0 to 1: fill=1.5", 0, 0, 0, 0, 0, 0},
        {"sim:latency=-1s", "adverts: latency wants seconds (1.5s or 1500ms): latency=-1s", 0, 0, 0,
         0, 0, 0},
        {"sim:fail=x", "adverts: fail wants a number of loads, 0 or more: fail=x", 0, 0, 0, 0, 0,
         0},
        {"sim:colour=red",
         "adverts: unknown setting colour (fill, latency, duration, close, fail, showfail, seed)",
         0, 0, 0, 0, 0, 0},
        {"simx", "adverts: settings follow sim and a colon: simx", 0, 0, 0, 0, 0, 0},
        {"live", "adverts: only the simulated SDK exists, as sim or sim:key=value,...: live", 0, 0,
         0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each row, so a value from an earlier text cannot pass for a default.
        AdsService::Settings s;
        std::string error;
        bool ok = AdsService::ParseSettings(c.text, s, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(ok, std::string(c.error).empty());
        // The numbers in a failing row are fillers and are not compared.
        if (!ok) continue;
        EXPECT_FLOAT_EQ(s.fill, c.fill);
        EXPECT_FLOAT_EQ(s.latency, c.latency);
        EXPECT_FLOAT_EQ(s.duration, c.duration);
        EXPECT_EQ(s.failLoads, c.failLoads);
        EXPECT_EQ(s.failShows, c.failShows);
        EXPECT_EQ(s.seed, c.seed);
    }
}

// Loads at a fill rate: which of twelve find an advert, by seed.
std::string fills(float fill, uint64_t seed) {
    // A new world for each call starts the random sequence again from the seed, which makes two
    // results comparable.
    AdsWorld w;
    AdsService::Settings s;
    s.fill = fill;
    s.seed = seed;
    s.duration = 0;
    w.sdk().configure(s);
    w.sdk().loadFrames = 1;
    std::string out;
    Ads::interstitialEvents().loaded = [&](const std::string& id, const Ads::AdInfo&) {
        out += 'L';
        Ads::ShowInterstitial(id);  // spent, so the next load is a new one
    };
    Ads::interstitialEvents().loadFailed = [&](const std::string&, const Ads::ErrorInfo&) {
        out += '.';
    };
    Ads::interstitialEvents().hidden = [&](const std::string&, const Ads::AdInfo&) {};
    w.start();
    for (int i = 0; i < 12; ++i) {
        Ads::LoadInterstitial("inter-1");
        // One frame for the load and five on screen fit in these seven. With too few, the next
        // show would be refused, the advert would stay ready and the following load would add no
        // letter.
        w.frames(7);
    }
    return out;
}

// Fill rates of 1 and 0 leave no room for luck. At one half the seed fixes the pattern, so an
// exact comparison is repeatable, and the count of L may be from 3 to 9 of the twelve.
TEST(AdsSettings, FillRateIsSeeded) {
    EXPECT_EQ(fills(1, 3), "LLLLLLLLLLLL");
    EXPECT_EQ(fills(0, 3), "............");
    std::string half = fills(0.5f, 3);
    EXPECT_EQ(half, fills(0.5f, 3)) << "the same seed, the same run";
    EXPECT_NE(half, fills(0.5f, 4));
    EXPECT_GT(std::count(half.begin(), half.end(), 'L'), 2);
    EXPECT_LT(std::count(half.begin(), half.end(), 'L'), 10);
}

// Half a second is 30 frames, more than the single frame of loadFrames, so the latency decides. A
// time scale of 0 shows that the wait runs on unscaled time.
TEST(AdsSettings, LatencyIsRealTimeAndAtLeastAFrame) {
    AdsWorld w;
    AdsService::Settings s;
    s.latency = 0.5f;
    s.duration = 0;
    w.sdk().configure(s);
    w.sdk().loadFrames = 1;
    w.listen();
    w.start();
    Time::setTimeScale(0);  // a paused game does not hold the network
    Ads::LoadInterstitial("inter-1");
    w.frames(40);
    Time::setTimeScale(1);
    EXPECT_EQ(w.events, Lines{"30:i.loaded:inter-1"});
}

TEST(AdsSettings, AWindowWaitsForThePlayerToClose) {
    AdsWorld w;
    AdsService::Settings s;
    // Otherwise the default duration of 5 seconds would end the advert long before the 600 frames
    // below have passed.
    s.closesItself = false;
    w.sdk().configure(s);
    w.listen();
    w.start();
    Ads::LoadRewarded("rew-1");
    w.frames(3);
    EXPECT_FALSE(w.sdk().close()) << "nothing up yet";
    Ads::ShowRewarded("rew-1");
    w.frames(600);
    ASSERT_NE(w.sdk().showing(), nullptr);
    EXPECT_NEAR(w.sdk().showingFor(), 10.0, 1e-4);
    // The call accepts the request and the events follow in the next frame, 604. The reward is
    // handed over then, not when the advert was displayed.
    EXPECT_TRUE(w.sdk().close());
    w.frames(1);
    EXPECT_EQ(w.sdk().showing(), nullptr);
    EXPECT_EQ(w.events, (Lines{"3:r.loaded:rew-1", "4:r.displayed:rew-1", "4:r.revenuePaid:rew-1",
                               "604:r.rewardReceived:rew-1", "604:r.hidden:rew-1"}));
}

// Each row's JSON goes to a file that a new world loads. The environment variable wins over the
// file, and a name found in neither reads as an empty string.
TEST(AdsSettings, KeysAndIdsFromTheEnvironmentOrAFile) {
    // Its own file per process: ctest may run this test twice at once.
    const std::string file =
        std::string(PF_BINARY_DIR) + "/ads-settings-test-" + std::to_string(::getpid()) + ".json";
    struct Case {
        const char* fileText;
        const char* env;  // HS_ADS_INTER_UNIT, or null
        // A part of the expected message, or empty when the load should work.
        const char* error;
        const char* inter;  // the setting InterAdUnitId
        const char* key;    // the setting sdkKey
    };
    const Case cases[] = {
        {R"({"sdkKey": "file-key", "InterAdUnitId": "file-inter"})", nullptr, "", "file-inter",
         "file-key"},
        {R"({"InterAdUnitId": "file-inter"})", "env-inter", "", "env-inter", ""},
        {"{}", nullptr, "", "", ""},
        {R"({"sdkkey": "x"})", nullptr,
         "has an unknown key sdkkey (sdkKey, InterAdUnitId, RewardedAdUnitId)", "", ""},
        {R"({"sdkKey": 7})", nullptr, "adverts: sdkKey in ", "", ""},
        {"[1, 2]", nullptr, "is not a JSON object", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileText);
        // The temporary stream closes at the end of this statement, so the text is written out
        // before it is read. Opening the file again drops the previous row's text.
        std::ofstream(file) << c.fileText;
        if (c.env)
            ::setenv("HS_ADS_INTER_UNIT", c.env, 1);
        else
            ::unsetenv("HS_ADS_INTER_UNIT");
        AdsWorld w;
        std::string error;
        bool ok = w.sdk().loadSettingsFile(file, error);
        ::unsetenv("HS_ADS_INTER_UNIT");
        if (*c.error) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // This concerns the row with sdkkey: the message may name the key but must not quote
            // its value.
            EXPECT_EQ(error.find("\"x\""), std::string::npos) << "values are never repeated";
            continue;
        }
        ASSERT_TRUE(ok) << error;
        // The variable was cleared right after the load so that a failing row, which leaves by
        // continue, cannot pass it on. It is put back for the lookups below.
        if (c.env) ::setenv("HS_ADS_INTER_UNIT", c.env, 1);
        EXPECT_EQ(Ads::Setting("InterAdUnitId"), c.inter);
        EXPECT_EQ(Ads::Setting("sdkKey"), c.key);
        EXPECT_EQ(Ads::Setting("RewardedAdUnitId"), "");
        ::unsetenv("HS_ADS_INTER_UNIT");
    }
    std::string error;
    AdsWorld w;
    EXPECT_FALSE(w.sdk().loadSettingsFile(file + ".missing", error));
    EXPECT_EQ(error, "adverts: cannot read the settings file " + file + ".missing");
    std::remove(file.c_str());
}

// Twelve characters are the least that show a beginning: twelve give the first four and ****,
// eleven give **** alone. The mask has a fixed width, so it does not tell how long the secret is.
TEST(AdsSettings, TheLogShowsAShortMaskedFormOnly) {
    struct Case {
        const char* secret;
        const char* masked;
    };
    const Case cases[] = {
        {"hsk-7Qw2Lx9Ve4Rb8Nt1Jm6Pz3Fa5Hc0Dy", "hsk-****"},
        {"abcdefghijkl", "abcd****"},
        {"abcdefghijk", "****"},
        {"", "****"},
    };
    for (const Case& c : cases) EXPECT_EQ(MaskedForLog(c.secret), c.masked) << c.secret;
}

}  // namespace
