// The advertising SDK: interstitial and rewarded full-screen adverts by ad-unit id. Loads are
// asynchronous; results arrive as events on the game thread in a later frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pf::Ads {

struct AdInfo {
    std::string adUnitId;
    std::string network;
    double revenue = 0;
};
struct ErrorInfo {
    int code = 0;
    std::string message;
};
struct Reward {
    std::string label;
    int amount = 0;
};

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
void SetSdkKey(std::string_view key);
void Initialize();             // may be called more than once
Events& interstitialEvents();  // attach handlers here
Events& rewardedEvents();
void LoadInterstitial(std::string_view adUnitId);
bool IsInterstitialReady(std::string_view adUnitId);
void ShowInterstitial(std::string_view adUnitId);  // returns at once
void LoadRewarded(std::string_view adUnitId);
bool IsRewardedReady(std::string_view adUnitId);
void ShowRewarded(std::string_view adUnitId);  // returns at once

}  // namespace pf::Ads
