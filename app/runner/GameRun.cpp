#include "app/runner/GameRun.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/runner/Adverts.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/audio/SoundCache.h"
#include "engine/core/Content.h"
#include "engine/core/Files.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

using namespace pf;

namespace fs = std::filesystem;

std::string ContentNextToExecutable() {
    std::error_code ec;
#ifdef __EMSCRIPTEN__
    // The browser's page preloads it into its own file system.
    if (fs::is_directory("/content/scenes", ec)) return "/content";
#endif
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path bin = exe.parent_path();
    for (const fs::path& candidate :
         {bin.parent_path() / "content", bin.parent_path() / "share" / "hollow-shift" / "content"})
        if (fs::is_directory(candidate / "scenes", ec)) return candidate.string();
    return {};
}

void GameRun::FileCloser::operator()(std::FILE* f) const {
    if (f && f != stdout && f != stderr) std::fclose(f);
}

GameRun::GameRun(const Options& options, std::FILE* err) : o_(options), err_(err ? err : stderr) {
    Prefs::close();
    Random::InitState(o_.seed);
    content_ = o_.contentDir.empty() ? ContentNextToExecutable() : o_.contentDir;
    // With no folder found, scenes built in code (tests) still read what they need from the
    // working folder's content/.
    setContentRoot(content_.empty() ? "content" : content_);
    const std::string cache =
        CacheFolderFor(o_, [](const char* name) { return std::getenv(name); });
    navigation::NavMeshCache::setFolder(cache.empty() ? "" : cache + "/navmesh");
    SoundCache::setFolder(cache.empty() ? "" : cache + "/sounds");
    engine_.log().framePrefix = true;
    engine_.addSystem(&crashWatch_);
    engine_.mobile = o_.touch;
    engine_.screenWidth = o_.width;
    engine_.screenHeight = o_.height;
    // The player's settings choose the quality preset, unless this run fixes one.
    engine_.qualityOverride = o_.quality;
}

GameRun::~GameRun() {
    player_.reset();
    Prefs::close();
}

bool GameRun::checkPaths(const std::string& logFile, bool window) {
    struct Named {
        std::string what, path;
    };
    const std::vector<Named> reads = {{"the input script", o_.script},
                                      {"the preference file", prefsFileFor(window)},
                                      {"the advert settings file", AdsConfigFileFor(o_)}};
    const std::vector<Named> writes = {{"--log", logFile == "-" ? "" : logFile},
                                       {"--screenshot", o_.screenshot},
                                       {"--record", o_.record},
                                       {"--audio-out", o_.audioOut}};
    auto refuse = [&](const std::string& why) {
        exitCode_ = kExitUsage;
        std::fprintf(err_, "%s\n", why.c_str());
        if (onFailure) onFailure(why);
        return false;
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        const Named& out = writes[i];
        if (out.path.empty()) continue;
        // Writing it would destroy what the run reads, before or while it reads it.
        for (const Named& in : reads)
            if (!in.path.empty() && SameFile(out.path, in.path))
                return refuse(out.what + " " + out.path + " is " + in.what +
                              "; it would be written over");
        for (size_t j = 0; j < i; ++j)
            if (!writes[j].path.empty() && SameFile(out.path, writes[j].path))
                return refuse(out.what + " " + out.path + " is also the " + writes[j].what +
                              " file; one would be written over the other");
        if (!content_.empty() && FileInsideFolder(out.path, content_))
            return refuse(out.what + " " + out.path +
                          " is a file of the content folder; it would be written over");
        // The log is opened below without waiting; these are written later, so a pipe there
        // would hang the run at its last frame.
        if (const std::string why = WhyNotWritable(out.path); i > 0 && !why.empty()) {
            fail("cannot write the " + out.what.substr(2) + " file \"" + out.path + "\": " + why);
            return false;
        }
    }
    return true;
}

bool GameRun::open(bool interactive, bool window) {
    std::string file =
        LogFileFor(o_, interactive, [](const char* name) { return std::getenv(name); });
    if (!checkPaths(file, window)) return false;
    if (!o_.script.empty()) {
        ParseError pe;
        if (!LoadScript(o_.script, script_, pe)) {
            fail(pe.message);
            return false;
        }
    }
    if (o_.storyLog && !(o_.logGiven && o_.log == "-")) {
        // The account has standard output; the raw log goes only where --log names.
        storyLog_ = std::make_unique<StoryLog>(stdout);
        if (!o_.logGiven) {
            engine_.log().setFile(nullptr);
            return true;
        }
    }
    const bool ownFile = file != o_.log;  // the state folder's, not one the command line named
    if (ownFile) {
        std::error_code ec;
        const fs::path folder = fs::path(file).parent_path();
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder)) {
            std::fprintf(err_,
                         "cannot make the log folder %s (%s); the log goes to standard output\n",
                         folder.c_str(), ec ? ec.message().c_str() : "not a folder");
            file = "-";
        }
    }
    if (file != "-") {
        std::string why;
        log_.reset(OpenForWriting(file, why));
        if (!log_ && !ownFile) {
            fail("cannot write the log file \"" + file + "\": " + why);
            return false;
        }
        if (!log_)
            std::fprintf(err_,
                         "cannot write the log file %s (%s); the log goes to standard output\n",
                         file.c_str(), why.c_str());
        else if (ownFile)
            std::fprintf(err_, "log: %s\n", file.c_str());
    }
    if (!log_) log_.reset(stdout);
    engine_.log().setFile(log_.get());
    engine_.log().flushEachLine = log_.get() == stdout || log_.get() == stderr;
    // Said on standard error at start; the log keeps it for whoever reads it later.
    if (!crash::LastRunNotice().empty())
        engine_.log().write(LogLevel::Warning, crash::LastRunNotice());
    return true;
}

std::string GameRun::prefsFileFor(bool window) const {
    // A recording starts from empty settings, as its headless replay will.
    if (!o_.record.empty()) {
        if (!o_.prefs.empty())
            std::fprintf(err_,
                         "--prefs is not used while recording: the replay starts from empty "
                         "settings\n");
        return {};
    }
    if (!o_.prefs.empty()) return o_.prefs;
    // A headless run must not read (or change) the settings of whoever runs it, or its log
    // would depend on them.
    return window && !o_.headless ? Prefs::defaultPath() : std::string();
}

bool GameRun::openPrefs(const std::string& file) {
    // Settings in memory only (tests, soak runs) and scripted runs are no player's first
    // start: the brightness counts as chosen, so its card does not stand over the menu.
    engine_.brightnessChosen = file.empty() || !o_.script.empty();
    if (file.empty()) return true;
    std::string refusal;
    if (Prefs::open(file, &refusal) || refusal.empty() || file != o_.prefs) return true;
    fail(refusal, true);
    return false;
}

bool GameRun::installScenes(const std::function<bool(Engine&, std::string&)>& install,
                            const std::vector<std::string>& story) {
    std::string error;
    if (install) {
        story_ = story;
        engine_.setStory(story_);
        if (install(engine_, error)) return true;
    } else if (content_.empty()) {
        error =
            "no content folder next to the game (its bin/../content); name one with "
            "--content DIR";
    } else if (catalog_.scan(content_, error) && catalog_.readStory(story_, error)) {
        catalog_.install(engine_);
        engine_.setStory(story_);
        return true;
    }
    fail(error);
    return false;
}

bool GameRun::start() {
    // A script that opens with `scene load` names its own first scene, unless --scene does.
    const bool scriptLoadsFirst =
        !o_.sceneGiven && !script_.commands.empty() && script_.commands.front().op == Op::SceneLoad;
    // Made before the first load, so `expect log` sees what the scene's Awake steps say.
    if (!o_.script.empty()) player_ = std::make_unique<ScriptPlayer>(std::move(script_), engine_);
    if (!scriptLoadsFirst && !engine_.loadSceneNow(StartScene(o_, story_))) {
        fail(engine_.fatalError(), true);
        return false;
    }
    return true;
}

bool GameRun::beforeFrame(long frame) {
    if (player_) {
        ScriptPlayer::Status st = player_->beforeFrame();
        if (st == ScriptPlayer::Status::Failed) {
            fail(player_->failure());
            return false;
        }
        if (st == ScriptPlayer::Status::Finished) return false;
    }
    if (o_.maxFrames >= 0 && frame >= o_.maxFrames) {
        std::fprintf(err_, "stopped after %ld frames (--max-frames)\n", frame);
        return false;
    }
    return true;
}

bool GameRun::afterFrame(float dt) {
    if (storyLog_) storyLog_->afterFrame(engine_);
    if (player_) {
        player_->afterFrame(dt);
        if (player_->status() == ScriptPlayer::Status::Failed) {
            fail(player_->failure());
            return false;
        }
    }
    if (!engine_.quitRequested()) return true;
    const std::string& fatal = engine_.fatalError();
    // A script with commands left did not get to finish what it meant to check.
    if (player_)
        player_->interrupt(fatal.empty() ? "the game quit before the script ended" : fatal);
    if (player_ && player_->status() == ScriptPlayer::Status::Failed)
        fail(player_->failure());
    else if (!fatal.empty())
        fail(fatal, true);
    return false;
}

int GameRun::exitCode() {
    if (exitCode_ == kExitOk && !Prefs::lastSaveError().empty())
        fail("the preferences were not saved: " + Prefs::lastSaveError(), true);
    return exitCode_;
}

void GameRun::fail(const std::string& what, bool alreadyLogged) {
    exitCode_ = kExitFailed;
    // With no log (the account instead) nothing has shown the line yet.
    const bool logIsTerminal = log_ && (log_.get() == stdout || log_.get() == stderr);
    if (!(alreadyLogged && logIsTerminal)) std::fprintf(err_, "%s\n", what.c_str());
    if (log_ && !logIsTerminal && !alreadyLogged) engine_.log().write(LogLevel::Error, what);
    if (onFailure) onFailure(what);
}

}  // namespace app
