#include "app/runner/Headless.h"

#include "app/runner/Adverts.h"
#include "app/runner/GameRun.h"

namespace app {

int RunHeadless(const Options& o, const RunHooks& hooks) {
    GameRun run(o, hooks.err);
    if (!run.open()) return run.exitCode();
    run.engine().installServices({"Renderer"});
    if (!run.openPrefs(run.prefsFileFor(false)) || !OpenAdverts(run, o, false) ||
        !run.installScenes(hooks.installScenes, hooks.story) || !run.start())
        return run.exitCode();
    for (long frame = 0; run.beforeFrame(frame); ++frame) {
        run.engine().step(o.dt);
        if (!run.afterFrame(o.dt)) break;
    }
    return run.exitCode();
}

}  // namespace app
