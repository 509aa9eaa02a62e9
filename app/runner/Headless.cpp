#include "app/runner/Headless.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/runner/Adverts.h"
#include "app/runner/GameRun.h"
#include "app/runner/Monkey.h"
#include "engine/audio/AudioSystem.h"

namespace app {

namespace {

// The soak: what memory the run holds is told each wall-clock minute where the person running
// it looks (not in the log, which stays the same for the same seed).
int RunMonkey(GameRun& run, const Options& o, std::FILE* err) {
    using Clock = std::chrono::steady_clock;
    Monkey monkey(run.engine(), run.story(), {o.seed, o.minutes * 60, o.stall});
    const Clock::time_point start = Clock::now();
    long minute = 0;
    auto tell = [&](const char* when, double wall) {
        Memory m = ReadMemory();
        std::fprintf(err,
                     "monkey %s: wall %.0f s, game %.0f s, %ld scenes (%ld loaded by the "
                     "monkey), peak RSS %ld kB, RSS %ld kB\n",
                     when, wall, monkey.played(), monkey.scenesSeen(), monkey.loadsForced(),
                     m.peakKb, m.nowKb);
        std::fflush(err);
    };
    for (long frame = 0; o.maxFrames < 0 || frame < o.maxFrames; ++frame) {
        monkey.beforeFrame();
        run.engine().step(o.dt);
        const bool going = monkey.afterFrame(o.dt);
        // The wall clock is read on frames 0, 64, 128 and so on, and on the frame that ends play.
        // One read reports at most one minute, so after a long pause the count catches up line by
        // line.
        if ((frame & 63) == 0 || !going) {
            double wall = std::chrono::duration<double>(Clock::now() - start).count();
            if (wall >= double(minute + 1) * 60)
                tell(("minute " + std::to_string(++minute)).c_str(), wall);
        }
        if (!going) break;
    }
    tell("end", std::chrono::duration<double>(Clock::now() - start).count());
    // The failure is handed to the run before its exit code is asked for, so the code can reflect
    // it.
    if (!monkey.failure().empty()) run.fail(monkey.failure());
    return run.exitCode();
}

int PlayHeadless(GameRun& run, const Options& o, const RunHooks& hooks) {
    if (!run.openPrefs(run.prefsFileFor(false)) || !OpenAdverts(run, o, false) ||
        !run.installScenes(hooks.installScenes, hooks.story) || !run.start())
        return run.exitCode();
    if (o.monkey) return RunMonkey(run, o, hooks.err);
    for (long frame = 0; run.beforeFrame(frame); ++frame) {
        run.engine().step(o.dt);
        if (!run.afterFrame(o.dt)) break;
    }
    return run.exitCode();
}

}  // namespace

int RunHeadless(const Options& o, const RunHooks& hooks) {
    GameRun run(o, hooks.err);
    if (!run.open()) return run.exitCode();
    run.engine().installServices({"Renderer"});
    auto* audio = run.engine().service<pf::AudioSystem>();
    if (!o.audioOut.empty()) {
        std::string why = "this build has no audio service";
        if (!audio || !audio->startCapture(o.audioOut, why)) {
            run.fail(why);
            return run.exitCode();
        }
    }
    const int code = PlayHeadless(run, o, hooks);
    std::string why;
    if (audio && !audio->finishCapture(why)) {
        run.fail(why);
        return run.exitCode();
    }
    return code;
}

}  // namespace app
