/*
 * Turns the run's advert options into AdsService settings; the first error stops the setup, and
 * OpenAdverts then fails the run with it.
 */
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
    std::string file = o.adsConfig;
    // HS_ADS_CONFIG counts only when o.adsConfig is empty; with neither, no file is loaded and the
    // setup succeeds.
    if (const char* env = std::getenv("HS_ADS_CONFIG"); file.empty() && env) file = env;
    return file.empty() || ads->loadSettingsFile(file, error);
}

bool OpenAdverts(GameRun& run, const Options& o, bool playerCloses) {
    std::string error;
    if (SetUpAdverts(run.engine(), o, playerCloses, error)) return true;
    run.fail(error);
    return false;
}

}  // namespace app
