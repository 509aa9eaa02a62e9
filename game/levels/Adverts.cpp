#include "game/levels/Adverts.h"

#include "game/ads/Ads_Manager.h"
#include "platform/engine.h"

namespace adverts {

// The registered manager outlives its scene, so an earlier scene's one still serves here.
void ShowInter() {
    if (Ads_Manager::Instance)
        Ads_Manager::Instance->ShowInterAds();
    else
        pf::Debug::Log("no advert manager: interstitial skipped");
}

void ShowRewarded() {
    if (Ads_Manager::Instance)
        Ads_Manager::Instance->ShowRewardedAds();
    else
        pf::Debug::Log("no advert manager: rewarded advert skipped");
}

}  // namespace adverts
