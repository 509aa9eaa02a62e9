// Starts the advertising SDK, asks for adverts and shows them when the story asks. Story
// scripts reach it through Instance, which stays usable after its scene has gone.
#pragma once

#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

class Ads_Manager : public pf::Behaviour {
  public:
    // Settings; a config file or the environment may replace them (see Ads::Setting).
    std::string sdkKey;
    std::string InterAdUnitId;
    std::string RewardedAdUnitId;
    bool enablerewarded = false;

    // The registered manager. Never dangling: once its scene object is gone it points at a
    // copy that keeps the ad-unit ids, so its show steps keep working in later scenes.
    static inline Ads_Manager* Instance = nullptr;
    // Empties the retained copy's settings and retry counts, as a fresh process has them.
    static void ClearRetained();

    int InterRetryAttempt = 0;  // consecutive failed interstitial loads
    int retryAttempt = 0;       // consecutive failed rewarded loads

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Never wait: they show an advert only if one is ready now.
    void ShowInterAds();
    void ShowRewardedAds();
    // Attach the event handlers of one kind and ask for the first advert (scene bindings).
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    // Retry steps, scheduled by name.
    void LoadInterstitial();
    void LoadRewardedAd();

    // True for a manager whose scene object is alive and that is registered.
    static bool HasLiveInstance();

  private:
    void Initializer();
    void applySettings();

    void OnInterstitialLoadedEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const pf::Ads::ErrorInfo& e);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                              const pf::Ads::ErrorInfo& e,
                                              const pf::Ads::AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const pf::Ads::ErrorInfo& e);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const pf::Ads::ErrorInfo& e,
                                          const pf::Ads::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const pf::Ads::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const pf::Ads::Reward& reward,
                                         const pf::Ads::AdInfo& info);

    // The copy Instance points at once the registered manager's object is gone.
    static Ads_Manager& retained();
    // Where this manager's SDK handlers go: itself, its retained copy once it is gone, or
    // nowhere (a discarded duplicate).
    std::shared_ptr<Ads_Manager*> handlerTarget_ = std::make_shared<Ads_Manager*>(this);
    bool retained_ = false;  // the copy: no scene object to schedule a retry on
};
