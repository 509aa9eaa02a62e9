// One run of the game, as the headless runner and the desktop both make it: the input
// script, the log, the seed, the content folder, the preferences, the scenes, the first
// scene, the script's turn around each frame, and the tear-down. The desktop adds only its
// window, renderer and sound around it.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/CrashWatch.h"
#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/StoryLog.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/SceneCatalog.h"

namespace app {

class ScriptPlayer;

// Exit codes of the game executable.
enum Exit : int {
    kExitOk = 0,
    kExitFailed = 1,  // failed expectation, bad script, content error, unknown scene
    kExitUsage = 2,   // bad command line
};

// The content folder of a game that was not told one: "content" beside the executable's
// folder (the build tree's bin/../content), else the installed share/hollow-shift/content.
// Empty when neither exists.
std::string ContentNextToExecutable();

class GameRun {
  public:
    // Seeds the game's random numbers, points content at the run's folder and starts with
    // preferences in memory. `err` is where the person running it looks.
    GameRun(const Options& options, std::FILE* err);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    pf::Engine& engine() { return engine_; }
    const std::string& contentDir() const { return content_; }
    const std::vector<std::string>& story() const { return story_; }

    // Reads the input script and opens the log (see LogFileFor; `interactive` is a player's
    // window run, `window` any desktop run). False (reported) when either cannot be used; a
    // state folder that cannot be made sends the log to standard output instead, said once.
    // A file the run writes (log, screenshot, recording) that is one it reads (script,
    // preferences, advert settings, content) or another it writes is refused first, exit 2,
    // nothing touched.
    bool open(bool interactive = false, bool window = false);
    // Opens the preference file (empty: in memory only). A corrupt file is logged and the
    // run goes on; a path that is no file is a failure when the command line named it. Runs
    // in memory and scripted runs count the brightness as chosen (no first-start card).
    bool openPrefs(const std::string& file);
    // The preference file of a run: the one named, else the player's own for a windowed
    // game; a headless run or a recording keeps its settings in memory.
    std::string prefsFileFor(bool window) const;
    // Installs the scenes of the content folder and reads the story's scene list, checked
    // against them: a story scene without a scene file fails the run now, not when the player
    // gets there. Tests put in their own scenes with `install` and name their `story`.
    bool installScenes(const std::function<bool(pf::Engine&, std::string&)>& install = {},
                       const std::vector<std::string>& story = {});
    // Makes the script player and loads the first scene.
    bool start();

    // Around each frame: false when the run is over (see exitCode()). `frame` counts from 0.
    bool beforeFrame(long frame);
    bool afterFrame(float dt);
    bool scriptPlaying() const { return player_ != nullptr; }
    // A run whose last save of the preferences failed has lost the player's settings: that
    // is said and the run fails, whatever else it did.
    int exitCode();

    // Reports what ended the run where the person running it looks, and into a log file;
    // `alreadyLogged` lines are not repeated on a terminal that shows the log. The run's
    // exit code becomes kExitFailed.
    void fail(const std::string& what, bool alreadyLogged = false);
    // The desktop also shows failures in a message box.
    std::function<void(const std::string&)> onFailure;

  private:
    bool checkPaths(const std::string& logFile, bool window);
    struct FileCloser {
        void operator()(std::FILE* f) const;
    };

    const Options& o_;
    std::FILE* err_;
    std::string content_;
    Script script_;
    std::unique_ptr<std::FILE, FileCloser> log_;  // outlives the engine that writes to it
    pf::SceneCatalog catalog_;                    // outlives the engine that loads from it
    CrashWatch crashWatch_;                       // outlives the engine that tells it
    pf::Engine engine_;
    std::vector<std::string> story_;  // the story's scenes in order; the first opens the game
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<StoryLog> storyLog_;
    int exitCode_ = kExitOk;
};

}  // namespace app
