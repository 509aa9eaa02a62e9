#include "app/desktop/Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/runner/Headless.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/postfx/PostFx.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlWindow.h"
#include "engine/render/InputRecorder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlInput.h"
#include "engine/scene_io/SceneCatalog.h"

namespace app {

using namespace pf;

namespace {

constexpr float kMaxStep = 0.1f;  // a stall (window drag, breakpoint) is not a leap in the game

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f && f != stdout && f != stderr) std::fclose(f);
    }
};

int defaultQuality() {
    int n = QualityPresetCount();
    for (int i = 0; i < n; ++i)
        if (std::string(QualityPresetAt(i).name) == "High") return i;
    return std::max(0, n - 2);
}

std::string replayCommand(const Options& o, const std::string& scene, int width, int height) {
    char dt[32];
    std::snprintf(dt, sizeof dt, "%.9g", double(o.dt));
    std::string cmd = "game --headless --scene \"" + scene + "\" --width " + std::to_string(width) +
                      " --height " + std::to_string(height) + " --dt " + dt;
    if (o.touch) cmd += " --touch";
    return cmd + " --script \"" + o.record + "\"";
}

class DesktopRun {
  public:
    explicit DesktopRun(const Options& o) : o_(o) {}
    int run();

  private:
    bool interactive() const {
        return !o_.headless && o_.script.empty() && o_.screenshot.empty() && o_.maxFrames < 0;
    }
    // Shows what went wrong where the player looks: stderr, and a message box when a person
    // is at the window (never in automated runs, where a box would wait forever).
    void fail(const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        if (interactive())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hollow Shift", what.c_str(),
                                     window_.window());
    }
    void pumpEvents(bool& quit);
    void syncGeometry();
    void syncCursor();
    bool screenshotDue(long frame) const;

    const Options& o_;
    render::GlWindow window_;
    Engine* engine_ = nullptr;
    std::unique_ptr<render::SdlInput> input_;
    render::InputRecorder recorder_;
    bool scriptPlaying_ = false;
    bool relative_ = false, grabbed_ = false;
    int shownCursor_ = -1;
    bool warnedFullscreen_ = false;
};

void DesktopRun::syncGeometry() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_.window(), &ww, &wh);
    window_.drawableSize(pw, ph);
    input_->setGeometry(ww, wh, pw, ph);
    if (auto* in = engine_->service<InputSystem>()) in->setScreenSize(pw, ph);
    engine_->screenWidth = std::max(1, pw);
    engine_->screenHeight = std::max(1, ph);
}

void DesktopRun::syncCursor() {
    // The game's cursor lock: relative mouse while locked, grabbed while confined.
    bool relative = engine_->cursorLock == int(CursorLockMode::Locked) && !o_.headless;
    if (relative != relative_) {
        SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
        relative_ = relative;
        input_->setRelative(relative);
    }
    bool grab = engine_->cursorLock == int(CursorLockMode::Confined);
    if (grab != grabbed_) {
        SDL_SetWindowGrab(window_.window(), grab ? SDL_TRUE : SDL_FALSE);
        grabbed_ = grab;
    }
    int show = engine_->cursorVisible ? 1 : 0;
    if (show != shownCursor_) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        shownCursor_ = show;
    }
}

void DesktopRun::pumpEvents(bool& quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_->releaseAll();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncGeometry();
            continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 ||
             (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            if (recorder_.isOpen()) {
                // The replay runs at one screen size; a recording keeps the window as it is.
                if (!warnedFullscreen_) std::fprintf(stderr, "fullscreen is off while recording\n");
                warnedFullscreen_ = true;
            } else {
                window_.setFullscreen(!window_.fullscreen());
            }
            continue;
        }
        if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F11) continue;
        // A script drives the game alone, as it would headless.
        if (!scriptPlaying_) input_->handle(e);
    }
}

bool DesktopRun::screenshotDue(long frame) const {
    if (o_.screenshot.empty()) return false;
    if (o_.atFrame >= 0) return frame == o_.atFrame;
    return false;
}

int DesktopRun::run() {
    Script script;
    if (!o_.script.empty()) {
        ParseError pe;
        if (!LoadScript(o_.script, script, pe)) {
            fail(pe.message);
            return kExitFailed;
        }
    }
    std::unique_ptr<std::FILE, FileCloser> logFile;
    if (o_.log == "-") {
        logFile.reset(stdout);
    } else {
        logFile.reset(std::fopen(o_.log.c_str(), "w"));
        if (!logFile) {
            fail("cannot write the log file \"" + o_.log + "\"");
            return kExitFailed;
        }
    }

    // Recording and scripts run at the fixed step of headless runs, so both runs agree.
    const bool fixedStep = o_.headless || !o_.script.empty() || !o_.record.empty();
    render::GlWindowOptions wo;
    wo.width = o_.width;
    wo.height = o_.height;
    wo.hidden = o_.headless;
    wo.resizable = o_.record.empty() && !o_.headless;
    wo.fullscreen = o_.fullscreen && o_.record.empty() && !o_.headless;
    wo.vsync = !o_.headless;
    std::string error;
    if (!window_.open(wo, error)) {
        fail(error);
        return kExitFailed;
    }

    int exitCode = kExitOk;
    render::FrameStats stats;
    // The player's settings live in their config folder; a hidden (headless) run keeps them
    // in memory unless a file is named, as the headless runner does.
    struct PrefsScope {
        ~PrefsScope() { Prefs::close(); }
    } prefsScope;
    Prefs::close();
    Random::InitState(o_.seed);
    const std::string content = o_.contentDir.empty() ? "content" : o_.contentDir;
    setContentRoot(content);
    {
        SceneCatalog catalog;  // outlives the engine that loads from it
        Engine engine;
        engine_ = &engine;
        engine.log().setFile(logFile.get());
        engine.log().framePrefix = true;
        engine.mobile = o_.touch;
        // A desktop starts on a good preset; the settings screen applies the stored one.
        engine.qualityLevel = defaultQuality();
        engine.installServices();
        auto* inputSystem = engine.service<InputSystem>();
        if (!inputSystem) {
            fail("this build has no input service");
            return kExitFailed;
        }
        inputSystem->setTouchEmulation(o_.touch);
        input_ = std::make_unique<render::SdlInput>(*inputSystem,
                                                    o_.record.empty() ? nullptr : &recorder_);
        syncGeometry();
        // A recording starts from empty settings, as its headless replay will.
        std::string prefsFile = o_.prefs.empty() && !o_.headless ? Prefs::defaultPath() : o_.prefs;
        if (!o_.record.empty()) {
            if (!o_.prefs.empty())
                std::fprintf(stderr,
                             "--prefs is not used while recording: the replay starts "
                             "from empty settings\n");
            prefsFile.clear();
        }
        if (!prefsFile.empty()) Prefs::open(prefsFile);  // a bad file is reported in the log
        Renderer* renderer = engine.service<Renderer>();
        if (!renderer) {
            fail("this build has no renderer service");
            return kExitFailed;
        }
        renderer->setContentDir(content);
        renderer->setWindow(window_.window());
        if (auto* audio = engine.service<AudioSystem>(); audio && !o_.headless) {
            std::string why;
            if (!audio->openDevice(why)) engine.log().write(LogLevel::Warning, "no sound: " + why);
        }

        if (!catalog.scan(content, error)) {
            fail(error);
            return kExitFailed;
        }
        catalog.install(engine);
        // As headless: a script that opens with `scene load` names its own first scene, and
        // the player exists before the first load so `expect log` sees its Awake lines.
        bool scriptLoadsFirst = !o_.sceneGiven && !script.commands.empty() &&
                                script.commands.front().op == Op::SceneLoad;
        std::unique_ptr<ScriptPlayer> player;
        if (!o_.script.empty()) {
            player = std::make_unique<ScriptPlayer>(std::move(script), engine);
            scriptPlaying_ = true;
        }
        if (!scriptLoadsFirst && !engine.loadSceneNow(StartScene(o_, engine.sceneNames()))) {
            fail(engine.fatalError());
            return kExitFailed;
        }
        if (!o_.record.empty()) {
            if (!recorder_.open(o_.record,
                                replayCommand(o_, engine.scene().name(), engine.screenWidth,
                                              engine.screenHeight),
                                error)) {
                fail(error);
                return kExitFailed;
            }
        }

        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        bool quit = false;
        for (long frame = 0;; ++frame) {
            pumpEvents(quit);
            if (quit) break;
            syncGeometry();
            syncCursor();
            if (player) {
                ScriptPlayer::Status st = player->beforeFrame();
                if (st == ScriptPlayer::Status::Failed) {
                    fail(player->failure());
                    exitCode = kExitFailed;
                    break;
                }
                if (st == ScriptPlayer::Status::Finished) break;
            }
            if (o_.maxFrames >= 0 && frame >= o_.maxFrames) break;

            Uint64 now = SDL_GetPerformanceCounter();
            float real = float(double(now - last) / freq);
            last = now;
            if (frame > 0) stats.add(real);
            float dt = fixedStep || frame == 0 ? o_.dt : std::clamp(real, 0.f, kMaxStep);
            engine.step(dt);
            if (renderer && renderer->gpuFailed()) {
                // Nothing can be shown: say so rather than play on in a black window.
                fail(renderer->gpuError());
                exitCode = kExitFailed;
                break;
            }

            // Frame numbers count from 1, as the log's frame prefix does.
            if (screenshotDue(frame + 1)) {
                render::Picture shot = render::ReadFrame(engine.screenWidth, engine.screenHeight);
                if (!render::WritePng(o_.screenshot, shot, error)) {
                    fail(error);
                    exitCode = kExitFailed;
                    break;
                }
                std::fprintf(stderr, "screenshot of frame %ld written to %s\n", frame + 1,
                             o_.screenshot.c_str());
                if (!player && o_.maxFrames < 0) quit = true;  // the shot was the point
            }
            window_.swap();
            recorder_.frameDone();

            if (player) {
                player->afterFrame(dt);
                if (player->status() == ScriptPlayer::Status::Failed) {
                    fail(player->failure());
                    exitCode = kExitFailed;
                    break;
                }
            }
            if (engine.quitRequested()) {
                const std::string& fatal = engine.fatalError();
                if (player)
                    player->interrupt(fatal.empty() ? "the game quit before the script ended"
                                                    : fatal);
                if (player && player->status() == ScriptPlayer::Status::Failed) {
                    fail(player->failure());
                    exitCode = kExitFailed;
                } else if (!fatal.empty()) {
                    fail(fatal);
                    exitCode = kExitFailed;
                }
                break;
            }
            if (quit) break;
        }
        if (!o_.screenshot.empty() && o_.atFrame < 0) {
            // No frame named: the last one drawn (still in the back buffer after a break).
            render::Picture shot = render::ReadFrame(engine.screenWidth, engine.screenHeight);
            if (!render::WritePng(o_.screenshot, shot, error)) {
                fail(error);
                exitCode = kExitFailed;
            }
        }
        if (recorder_.isOpen() && !recorder_.close(engine.scene().name(), error)) {
            fail(error);
            exitCode = kExitFailed;
        }
        if (renderer->frameErrors() > 0) {
            std::fprintf(stderr, "the renderer reported GL errors in %d frames (see the log)\n",
                         renderer->frameErrors());
            exitCode = kExitFailed;
        }
        if (auto* audio = engine.service<AudioSystem>()) audio->closeDevice();
        input_.reset();
        engine_ = nullptr;
    }
    // Everything the renderer made went with the engine; anything left is a leak.
    if (gl::liveObjects().total() != 0) {
        std::fprintf(stderr, "GL objects left at exit: %s\n", gl::liveObjects().describe().c_str());
#ifndef NDEBUG
        exitCode = kExitFailed;
#endif
    }
    window_.close();
    if (o_.framesStats) std::fprintf(stdout, "%s\n", stats.report().c_str());
    return exitCode;
}

}  // namespace

int RunDesktop(const Options& options) {
    DesktopRun run(options);
    return run.run();
}

}  // namespace app
