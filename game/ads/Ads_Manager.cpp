#include "game/ads/Ads_Manager.h"

#include <algorithm>

#include "platform/registry.h"
#include "platform/statics.h"

using namespace pf;

namespace {
// Seconds before the n-th consecutive failed load is tried again: 2, 4, ... then 64 for good.
float retryDelay(int attempt) { return float(1 << std::clamp(attempt, 0, 6)); }

// A setting that comes back empty leaves the scene's own value in place; any other overrides it.
void takeSetting(std::string& value, std::string_view name) {
    std::string given = Ads::Setting(name);
    if (!given.empty()) value = std::move(given);
}
}  // namespace

Ads_Manager& Ads_Manager::retained() {
    // Lives as long as the process: story scripts of any later scene may reach it.
    static Ads_Manager* copy = [] {
        // Created on first use and never deleted, so Instance and the event handlers can point at
        // it until the process ends. It is not attached to any game object, so code that needs one
        // must test retained_ first.
        auto* m = new Ads_Manager;
        m->retained_ = true;
        return m;
    }();
    return *copy;
}

void Ads_Manager::ClearRetained() {
    Ads_Manager& r = retained();
    r.sdkKey.clear();
    r.InterAdUnitId.clear();
    r.RewardedAdUnitId.clear();
    r.enablerewarded = false;
    r.InterRetryAttempt = 0;
    r.retryAttempt = 0;
}

PF_KEEP_STATICS(Ads_Manager::Instance);
PF_RESET_STATICS(Ads_Manager::ClearRetained);

bool Ads_Manager::HasLiveInstance() {
    // Instance can be null, the retained copy or a manager already destroyed, and none of these
    // may keep a new scene's manager from taking over in Awake.
    return Instance && !Instance->retained_ && Instance->alive();
}

void Ads_Manager::Awake() {
    // Must come before Initializer, which hands sdkKey to the SDK.
    applySettings();
    // One manager at a time: a second one still starts the SDK, then its object goes.
    if (HasLiveInstance() && Instance != this)
        Destroy(&gameObject());
    else
        Instance = this;
    Initializer();
}

void Ads_Manager::applySettings() {
    takeSetting(sdkKey, "sdkKey");
    takeSetting(InterAdUnitId, "InterAdUnitId");
    takeSetting(RewardedAdUnitId, "RewardedAdUnitId");
}

void Ads_Manager::Initializer() {
    Ads::SetInitializedCallback([] {});
    // The key goes in before Initialize, which takes no argument. The callback above is empty
    // because no step here waits for the start to finish; Start asks for the loads itself.
    Ads::SetSdkKey(sdkKey);
    Ads::Initialize();
}

void Ads_Manager::Start() {
    LoadInterstitial();
    // The flag guards only this first request. InitializeRewardedAds loads a rewarded advert
    // whatever it says.
    if (enablerewarded) LoadRewardedAd();
}

void Ads_Manager::OnDestroy() {
    if (Instance != this) {
        // A discarded duplicate's handlers act for the manager that stays.
        *handlerTarget_ = HasLiveInstance() ? Instance : nullptr;
        // Instance is left alone, since it belongs to another manager.
        return;
    }
    // The scene is going: keep what the show steps and the SDK's handlers need.
    Ads_Manager& copy = retained();
    // The show methods read the ids from whichever manager they are called on, so the copy needs
    // them to go on working without a scene.
    copy.sdkKey = sdkKey;
    copy.InterAdUnitId = InterAdUnitId;
    copy.RewardedAdUnitId = RewardedAdUnitId;
    copy.enablerewarded = enablerewarded;
    copy.InterRetryAttempt = InterRetryAttempt;
    copy.retryAttempt = retryAttempt;
    *handlerTarget_ = &copy;
    // HasLiveInstance is false from here on, so the next scene's manager replaces the copy as soon
    // as it awakes.
    Instance = &copy;
}

void Ads_Manager::LoadInterstitial() { Ads::LoadInterstitial(InterAdUnitId); }

void Ads_Manager::LoadRewardedAd() { Ads::LoadRewarded(RewardedAdUnitId); }

void Ads_Manager::ShowInterAds() {
    Debug::Log("Show Inter Ads");
    // When nothing is ready the call does nothing and asks for no load; the next advert comes from
    // the event handlers or an explicit load.
    if (Ads::IsInterstitialReady(InterAdUnitId)) Ads::ShowInterstitial(InterAdUnitId);
}

void Ads_Manager::ShowRewardedAds() {
    if (Ads::IsRewardedReady(RewardedAdUnitId)) Ads::ShowRewarded(RewardedAdUnitId);
}

void Ads_Manager::InitializeInterstitialAds() {
    Ads::Events& e = Ads::interstitialEvents();
    // The handlers capture this pointer instead of the manager and look through it at each event.
    // Capturing the manager would leave them with a dead object after a scene change. A null
    // target drops the event.
    auto to = handlerTarget_;
    e.loaded = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnInterstitialLoadedEvent(id, info);
    };
    e.loadFailed = [to](const std::string& id, const Ads::ErrorInfo& err) {
        if (*to) (*to)->OnInterstitialLoadFailedEvent(id, err);
    };
    e.displayed = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnInterstitialDisplayedEvent(id, info);
    };
    e.clicked = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnInterstitialClickedEvent(id, info);
    };
    e.hidden = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnInterstitialHiddenEvent(id, info);
    };
    e.displayFailed = [to](const std::string& id, const Ads::ErrorInfo& err,
                           const Ads::AdInfo& info) {
        if (*to) (*to)->OnInterstitialAdFailedToDisplayEvent(id, err, info);
    };
    // Loads only after the handlers are in place, so the outcome of this request reaches them.
    LoadInterstitial();
}

void Ads_Manager::InitializeRewardedAds() {
    Ads::Events& e = Ads::rewardedEvents();
    // Same indirection as for interstitials, so one change in OnDestroy redirects both sets of
    // handlers.
    auto to = handlerTarget_;
    e.loaded = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnRewardedAdLoadedEvent(id, info);
    };
    e.loadFailed = [to](const std::string& id, const Ads::ErrorInfo& err) {
        if (*to) (*to)->OnRewardedAdLoadFailedEvent(id, err);
    };
    e.displayed = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnRewardedAdDisplayedEvent(id, info);
    };
    e.clicked = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnRewardedAdClickedEvent(id, info);
    };
    e.revenuePaid = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnRewardedAdRevenuePaidEvent(id, info);
    };
    e.hidden = [to](const std::string& id, const Ads::AdInfo& info) {
        if (*to) (*to)->OnRewardedAdHiddenEvent(id, info);
    };
    e.displayFailed = [to](const std::string& id, const Ads::ErrorInfo& err,
                           const Ads::AdInfo& info) {
        if (*to) (*to)->OnRewardedAdFailedToDisplayEvent(id, err, info);
    };
    e.rewardReceived = [to](const std::string& id, const Ads::Reward& reward,
                            const Ads::AdInfo& info) {
        if (*to) (*to)->OnRewardedAdReceivedRewardEvent(id, reward, info);
    };
    LoadRewardedAd();
}

// ---- interstitial events ----

void Ads_Manager::OnInterstitialLoadedEvent(const std::string&, const Ads::AdInfo&) {
    // The next run of failures starts again at a wait of 2 seconds.
    InterRetryAttempt = 0;
}

void Ads_Manager::OnInterstitialLoadFailedEvent(const std::string&, const Ads::ErrorInfo&) {
    ++InterRetryAttempt;
    // The copy left behind by a gone scene has no object to carry the retry.
    if (!retained_) Invoke(&Ads_Manager::LoadInterstitial, retryDelay(InterRetryAttempt));
}

void Ads_Manager::OnInterstitialDisplayedEvent(const std::string&, const Ads::AdInfo&) {}

void Ads_Manager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const Ads::ErrorInfo&,
                                                       const Ads::AdInfo&) {
    // Asks for a replacement at once and leaves the retry count alone, since that follows loads
    // and not displays.
    LoadInterstitial();
}

void Ads_Manager::OnInterstitialClickedEvent(const std::string&, const Ads::AdInfo&) {}

void Ads_Manager::OnInterstitialHiddenEvent(const std::string&, const Ads::AdInfo&) {
    // Fetches the next advert as soon as this one closes, so that it can be ready before the next
    // show.
    LoadInterstitial();
}

// ---- rewarded events ----

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string&, const Ads::AdInfo&) {
    retryAttempt = 0;
}

void Ads_Manager::OnRewardedAdLoadFailedEvent(const std::string&, const Ads::ErrorInfo&) {
    ++retryAttempt;
    if (!retained_) Invoke(&Ads_Manager::LoadRewardedAd, retryDelay(retryAttempt));
}

void Ads_Manager::OnRewardedAdDisplayedEvent(const std::string&, const Ads::AdInfo&) {}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string&, const Ads::ErrorInfo&,
                                                   const Ads::AdInfo&) {
    LoadRewardedAd();
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string&, const Ads::AdInfo&) {}

void Ads_Manager::OnRewardedAdRevenuePaidEvent(const std::string&, const Ads::AdInfo&) {}

void Ads_Manager::OnRewardedAdHiddenEvent(const std::string&, const Ads::AdInfo&) {
    LoadRewardedAd();
}

// No game reward is given for watching.
void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string&, const Ads::Reward&,
                                                  const Ads::AdInfo&) {}

PF_REGISTER(Ads_Manager, [](ClassBuilder<Ads_Manager>& c) {
    using A = Ads_Manager;
    c.single();
    c.group("Settings")
        .field(PF_MEMBER(A::sdkKey))
        .secret()
        .field(PF_MEMBER(A::InterAdUnitId))
        .secret()
        .field(PF_MEMBER(A::RewardedAdUnitId))
        .secret()
        .field(PF_MEMBER(A::enablerewarded));
    // Run state, readable by input scripts and tests.
    c.group("").field(PF_MEMBER(A::InterRetryAttempt)).field(PF_MEMBER(A::retryAttempt));
    c.step(PF_MEMBER(A::ShowInterAds));
    c.step(PF_MEMBER(A::ShowRewardedAds));
    c.step(PF_MEMBER(A::InitializeInterstitialAds));
    c.step(PF_MEMBER(A::InitializeRewardedAds));
    c.step(PF_MEMBER(A::LoadInterstitial));
    c.step(PF_MEMBER(A::LoadRewardedAd));
});
