#include "app/runner/Headless.h"

#include <memory>

#include "app/runner/ScriptPlayer.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene_io/SceneCatalog.h"

namespace app {

using namespace pf;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f && f != stdout && f != stderr) std::fclose(f);
    }
};

}  // namespace

int RunHeadless(const Options& o, const RunHooks& hooks) {
    std::FILE* err = hooks.err ? hooks.err : stderr;

    Script script;
    if (!o.script.empty()) {
        ParseError pe;
        if (!LoadScript(o.script, script, pe)) {
            std::fprintf(err, "%s\n", pe.message.c_str());
            return kExitFailed;
        }
    }

    std::unique_ptr<std::FILE, FileCloser> logFile;
    if (o.log == "-") {
        logFile.reset(stdout);
    } else {
        logFile.reset(std::fopen(o.log.c_str(), "w"));
        if (!logFile) {
            std::fprintf(err, "cannot write the log file \"%s\"\n", o.log.c_str());
            return kExitFailed;
        }
    }
    const bool logIsTerminal = logFile.get() == stdout || logFile.get() == stderr;
    // Reports what ended the run where the person running it looks, and into a log file.
    auto report = [&](Engine& engine, const std::string& what, bool alreadyLogged) {
        if (!(alreadyLogged && logIsTerminal)) std::fprintf(err, "%s\n", what.c_str());
        if (!logIsTerminal && !alreadyLogged) engine.log().write(LogLevel::Error, what);
    };

    // Preferences live in memory unless a file is named: a headless run must not read (or
    // change) the settings of whoever runs it, or its log would depend on them.
    struct PrefsScope {
        ~PrefsScope() { Prefs::close(); }
    } prefsScope;
    Prefs::close();
    Random::InitState(o.seed);
    const std::string content = o.contentDir.empty() ? "content" : o.contentDir;
    setContentRoot(content);

    SceneCatalog catalog;  // outlives the engine that loads from it
    Engine engine;
    engine.log().setFile(logFile.get());
    engine.log().framePrefix = true;
    engine.mobile = o.touch;
    engine.screenWidth = o.width;
    engine.screenHeight = o.height;
    engine.installServices({"Renderer"});
    // A corrupt file is reported in the log and the run goes on; a path that is no file at
    // all is a mistake on the command line.
    std::string refusal;
    if (!o.prefs.empty() && !Prefs::open(o.prefs, &refusal) && !refusal.empty()) {
        report(engine, refusal, true);
        return kExitFailed;
    }

    std::string error;
    if (hooks.installScenes) {
        if (!hooks.installScenes(engine, error)) {
            report(engine, error, false);
            return kExitFailed;
        }
    } else {
        if (!catalog.scan(content, error)) {
            report(engine, error, false);
            return kExitFailed;
        }
        catalog.install(engine);
    }
    // A script that opens with `scene load` names its own first scene, unless --scene does.
    bool scriptLoadsFirst =
        !o.sceneGiven && !script.commands.empty() && script.commands.front().op == Op::SceneLoad;
    // Made before the first load, so `expect log` sees what the scene's Awake steps say.
    std::unique_ptr<ScriptPlayer> player;
    if (!o.script.empty()) player = std::make_unique<ScriptPlayer>(std::move(script), engine);
    if (!scriptLoadsFirst && !engine.loadSceneNow(StartScene(o, engine.sceneNames()))) {
        report(engine, engine.fatalError(), true);
        return kExitFailed;
    }

    for (long frame = 0;; ++frame) {
        if (player) {
            ScriptPlayer::Status st = player->beforeFrame();
            if (st == ScriptPlayer::Status::Failed) {
                report(engine, player->failure(), false);
                return kExitFailed;
            }
            if (st == ScriptPlayer::Status::Finished) return kExitOk;
        }
        if (o.maxFrames >= 0 && frame >= o.maxFrames) {
            std::fprintf(err, "stopped after %ld frames (--max-frames)\n", frame);
            return kExitOk;
        }
        engine.step(o.dt);
        if (player) player->afterFrame(o.dt);
        if (player && player->status() == ScriptPlayer::Status::Failed) {
            report(engine, player->failure(), false);
            return kExitFailed;
        }
        if (engine.quitRequested()) {
            const std::string& fatal = engine.fatalError();
            // A script with commands left did not get to finish what it meant to check.
            if (player)
                player->interrupt(fatal.empty() ? "the game quit before the script ended" : fatal);
            if (player && player->status() == ScriptPlayer::Status::Failed) {
                report(engine, player->failure(), false);
                return kExitFailed;
            }
            if (!fatal.empty()) {
                report(engine, fatal, true);
                return kExitFailed;
            }
            return kExitOk;
        }
    }
}

}  // namespace app
