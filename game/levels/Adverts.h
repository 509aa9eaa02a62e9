// The story's advert requests go through here to the registered advert manager, which may have
// come with an earlier scene. No manager at all is a normal case (a scene played on its own):
// the request is skipped with one log line and the story goes on; it never waits for an advert.
#pragma once

namespace adverts {
void ShowInter();     // an interstitial, if one is loaded
void ShowRewarded();  // a rewarded advert, if one is loaded
}  // namespace adverts
