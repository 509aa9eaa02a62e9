// The run's advertising SDK: the --ads behaviour and the --ads-config settings, for both the
// headless runner and the desktop.
#pragma once

#include <string>

#include "app/runner/GameRun.h"
#include "app/runner/Options.h"
#include "engine/core/Engine.h"

namespace app {

// `playerCloses`: a window where the player closes the advert; otherwise it closes itself
// after its duration. False, with `error`, on bad settings.
bool SetUpAdverts(pf::Engine& engine, const Options& o, bool playerCloses, std::string& error);
// The advert settings file a run reads: --ads-config, else $HS_ADS_CONFIG; empty for none.
std::string AdsConfigFileFor(const Options& o);
// The same for a run; a failure ends it.
bool OpenAdverts(GameRun& run, const Options& o, bool playerCloses);

}  // namespace app
