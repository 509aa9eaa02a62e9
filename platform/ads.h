// The advertising SDK: interstitial and rewarded full-screen adverts by ad-unit id. Loads are
// asynchronous; results arrive as events on the game thread in a later frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pf::Ads {

// The advert an event is about: its unit, the network that filled it, what it earned.
struct AdInfo {
    std::string adUnitId;
    std::string network;
    double revenue = 0;
};
// Why a load or a show failed: the SDK's code and its words.
struct ErrorInfo {
    int code = 0;
    std::string message;
};
// What a rewarded advert gives once watched through.
struct Reward {
    std::string label;
    int amount = 0;
};

// The handlers' shapes: each gets the ad-unit id and what the event is about.
using AdEvent = std::function<void(const std::string& adUnitId, const AdInfo&)>;
using ErrorEvent = std::function<void(const std::string& adUnitId, const ErrorInfo&)>;
using DisplayErrorEvent =
    std::function<void(const std::string& adUnitId, const ErrorInfo&, const AdInfo&)>;
using RewardEvent = std::function<void(const std::string& adUnitId, const Reward&, const AdInfo&)>;

// Handlers of one kind of advert; empty ones are not called.
struct Events {
    AdEvent loaded;
    ErrorEvent loadFailed;
    AdEvent displayed;
    DisplayErrorEvent displayFailed;
    AdEvent clicked;
    AdEvent hidden;
    AdEvent revenuePaid;         // rewarded only
    RewardEvent rewardReceived;  // rewarded only
};

// An advertising setting given outside the scene, by the field name it replaces ("sdkKey",
// "InterAdUnitId", "RewardedAdUnitId"): from the environment, else the run's config file.
// Empty when neither gives one; the scene's stored value then stands.
std::string Setting(std::string_view name);

void SetInitializedCallback(std::function<void()> callback);  // called once the SDK is up
void SetSdkKey(std::string_view key);  // before Initialize; the log shows it masked
// Starts the SDK; with no key set, an error and nothing starts. May be called more than once.
void Initialize();
Events& interstitialEvents();  // attach handlers here; the running ad service keeps them
Events& rewardedEvents();
// Asks for an advert: loaded or loadFailed follows in a later frame (loadFailed also for an
// empty id or an SDK not started). A unit already loading, ready or showing is left as it is.
void LoadInterstitial(std::string_view adUnitId);
bool IsInterstitialReady(std::string_view adUnitId);  // loaded and not yet shown
// Shows a ready advert: displayed, then hidden, follow in later frames; displayFailed instead
// when none is ready or another is on screen. Returns at once.
void ShowInterstitial(std::string_view adUnitId);
void LoadRewarded(std::string_view adUnitId);  // as LoadInterstitial
bool IsRewardedReady(std::string_view adUnitId);
// As ShowInterstitial, with revenuePaid on showing and rewardReceived just before hidden.
void ShowRewarded(std::string_view adUnitId);

}  // namespace pf::Ads
