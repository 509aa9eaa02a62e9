#include "app/runner/Adverts.h"

#include <cstdlib>

#include "engine/ads/AdsService.h"

namespace app {

bool SetUpAdverts(pf::Engine& engine, const Options& o, bool playerCloses, std::string& error) {
    pf::AdsService* ads = engine.service<pf::AdsService>();
    if (!ads) return true;
    pf::AdsService::Settings s;
    if (!pf::AdsService::ParseSettings(o.ads, s, error)) return false;
    s.closesItself = !playerCloses;
    ads->configure(s);
    const std::string file = AdsConfigFileFor(o);
    return file.empty() || ads->loadSettingsFile(file, error);
}

std::string AdsConfigFileFor(const Options& o) {
    if (!o.adsConfig.empty()) return o.adsConfig;
    const char* env = std::getenv("HS_ADS_CONFIG");
    return env ? env : "";
}

bool OpenAdverts(GameRun& run, const Options& o, bool playerCloses) {
    std::string error;
    if (SetUpAdverts(run.engine(), o, playerCloses, error)) return true;
    run.fail(error);
    return false;
}

}  // namespace app
