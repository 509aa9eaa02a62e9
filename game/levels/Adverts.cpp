#include "game/levels/Adverts.h"

#include "platform/engine.h"

namespace adverts {

// No advert manager is registered yet in any scene the story plays.
void ShowInter() { pf::Debug::Log("no advert manager: interstitial skipped"); }

void ShowRewarded() { pf::Debug::Log("no advert manager: rewarded advert skipped"); }

}  // namespace adverts
