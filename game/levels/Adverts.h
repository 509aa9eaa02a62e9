// The story's advert requests go through here to the advert manager of the scene, if there is
// one. A build or scene without a manager is a normal case: the request is skipped with one
// log line and the story goes on.
#pragma once

namespace adverts {
void ShowInter();     // an interstitial, if one is loaded
void ShowRewarded();  // a rewarded advert, if one is loaded
}  // namespace adverts
