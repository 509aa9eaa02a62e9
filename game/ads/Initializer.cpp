#include "game/ads/Initializer.h"

#include "platform/ads.h"
#include "platform/registry.h"

using namespace pf;

void Initializer::Awake() {
    if (std::string given = Ads::Setting("sdkKey"); !given.empty()) sdkKey = given;
    Ads::SetInitializedCallback([] {});
    Ads::SetSdkKey(sdkKey);
    Ads::Initialize();
}

PF_REGISTER(Initializer, [](ClassBuilder<Initializer>& c) {
    c.group("Settings").field(PF_MEMBER(Initializer::sdkKey)).secret();
});
