#include "app/desktop/Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/runner/Adverts.h"
#include "app/runner/GameRun.h"
#include "app/runner/ScriptRecorder.h"
#include "engine/ads/AdsService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/postfx/PostFx.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlWindow.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlInput.h"
#include "platform/ui.h"

namespace app {

using namespace pf;

namespace {

constexpr float kMaxStep = 0.1f;  // a stall (window drag, breakpoint) is not a leap in the game

std::string replayCommand(const Options& o, const std::string& scene, int width, int height) {
    char dt[32];
    std::snprintf(dt, sizeof dt, "%.9g", double(o.dt));
    std::string cmd = "game --headless --scene \"" + scene + "\" --width " + std::to_string(width) +
                      " --height " + std::to_string(height) + " --dt " + dt;
    if (o.touch) cmd += " --touch";
    // The same simulated adverts, or the replay's loads and shows would come out otherwise.
    if (o.ads != Options{}.ads) cmd += " --ads \"" + o.ads + "\"";
    return cmd + " --script \"" + o.record + "\"";
}

// Widgets the captured mouse may stay captured over: the on-screen stick (touch play) and the
// controls the keyboard also works (E, the skip's Space, and the corner's pause button, which
// Escape works and which shows in every level).
bool keyboardCovers(const GameObject& widget) {
    if (widget.name == "E" || widget.name == "SkipButton" || widget.name == "PauseButton")
        return true;
    for (const Transform* t = &widget.transform(); t; t = t->parent())
        if (t->gameObject().name == "JoystickBase") return true;
    return false;
}

// True while the scene shows a control only a pointer can work: a menu, a choice, a slider.
bool sceneWantsCursor(Scene& scene) {
    for (GameObject* go : scene.objects()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            const auto* s = dynamic_cast<const Selectable*>(c.get());
            if (s && s->canBeClicked() && !keyboardCovers(*go)) return true;
        }
    }
    return false;
}

}  // namespace

class DesktopRun {
  public:
    explicit DesktopRun(const Options& o) : o_(o) {}
    bool start();
    bool frame();
    int finish();
    bool drewLastFrame() const { return drawn_; }

  private:
    bool interactive() const {
        return !o_.headless && o_.script.empty() && o_.screenshot.empty() && o_.maxFrames < 0;
    }
    // Mouse look by capture: a player at a desktop window, never a phone's touch controls
    // and never a recording (captured motion is not replayed).
    bool mayCapture() const { return interactive() && !o_.touch && o_.record.empty(); }
    // A message box for a failure when a person is at the window (never in automated runs,
    // where a box would wait forever); the run has already printed it.
    void showError(const std::string& what) {
#ifdef __EMSCRIPTEN__
        (void)what;  // the page shows it
#else
        if (interactive())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hollow Shift", what.c_str(),
                                     window_.window());
#endif
    }
    void pumpEvents(bool& quit);
    void syncGeometry();
    void syncCursor();
    void syncAdvert();  // notes whether an advert is up, and lets go of held input when one comes
    bool screenshotDue(long frame) const;
    // While an advert is up its card takes the player's presses; true when it took `e`.
    bool advertTakes(const SDL_Event& e);

    const Options& o_;
    render::GlWindow window_;
    std::unique_ptr<GameRun> game_;
    Engine* engine_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<render::SdlInput> input_;
    ScriptRecorder recorder_;
    render::FrameStats stats_;
    bool scriptPlaying_ = false;
    bool relative_ = false, grabbed_ = false;
    int shownCursor_ = -1;
    bool warnedFullscreen_ = false;
    bool advertUp_ = false;
    // The player clicked into the window and has not let go with Escape (or lost focus). The
    // capture is held only while nothing on screen needs the cursor.
    bool wantCapture_ = false;
    // Recording and scripts run at the fixed step of headless runs, so both runs agree.
    bool fixedStep_ = false;
    bool pads_ = false;
    double freq_ = 1;
    Uint64 last_ = 0;
    long frame_ = 0;
    long lastFrame_ = 0;  // the last frame stepped, counted from 1
    bool drawn_ = false;  // the last frame stepped was drawn (--draw-every leaves some out)
    long framesDrawn_ = 0;
    bool shotWritten_ = false;
    bool started_ = false, finished_ = false;
};

void DesktopRun::syncGeometry() {
    window_.keepFullscreen();
    int ww = 0, wh = 0, pw = 0, ph = 0;
    window_.windowSize(ww, wh);
    window_.drawableSize(pw, ph);
    input_->setGeometry(ww, wh, pw, ph);
    if (auto* in = engine_->service<InputSystem>()) in->setScreenSize(pw, ph);
    engine_->screenWidth = std::max(1, pw);
    engine_->screenHeight = std::max(1, ph);
}

void DesktopRun::syncAdvert() {
    auto* ads = engine_->service<AdsService>();
    const bool up = ads && ads->showing() && engine_->service<Renderer>();
    if (up && !advertUp_) input_->releaseAll();  // nothing stays held under the advert
    advertUp_ = up;
}

void DesktopRun::syncCursor() {
    // The game's cursor lock: relative mouse while locked, grabbed while confined. An advert
    // frees the pointer so that its close control can be reached.
    const bool locked = engine_->cursorLock == int(CursorLockMode::Locked) && !advertUp_;
    auto* in = engine_->service<InputSystem>();
    // The player may have turned capture off; a held view (a talk, a cutscene) gives the mouse
    // back until the look turns again.
    const bool capture = in && wantCapture_ && mayCapture() && in->mouseCaptureAllowed() &&
                         !in->lookFrozen() && !advertUp_ && !sceneWantsCursor(engine_->scene());
    if (in && capture != in->mouseCaptured()) {
        in->setMouseCaptured(capture);
        // Said in the player's log, where a mouse that never turns the view is looked into.
        engine_->log().write(LogLevel::Info, capture
                                                 ? "mouse captured for looking (Escape lets it go)"
                                                 : "mouse let go");
    }
    bool relative = (locked || capture) && !o_.headless;
    if (relative != relative_) {
        SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
        relative_ = relative;
        input_->setRelative(relative);
    }
    bool grab = engine_->cursorLock == int(CursorLockMode::Confined) && !advertUp_;
    if (grab != grabbed_) {
        SDL_SetWindowGrab(window_.window(), grab ? SDL_TRUE : SDL_FALSE);
        grabbed_ = grab;
    }
    int show = (engine_->cursorVisible && !capture) || advertUp_ ? 1 : 0;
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
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_->releaseAll();
                wantCapture_ = false;  // back in the window, a click captures again
            }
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
        if (advertTakes(e)) continue;
        // A click into the window captures the mouse for looking; Escape lets it go, and still
        // reaches the game (the pause menu).
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
            e.button.which != SDL_TOUCH_MOUSEID && mayCapture())
            wantCapture_ = true;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE)
            wantCapture_ = false;
        // A script drives the game alone, as it would headless.
        if (!scriptPlaying_) input_->handle(e);
    }
}

bool DesktopRun::advertTakes(const SDL_Event& e) {
    if (!advertUp_ || scriptPlaying_) return false;
    int ww = 1, wh = 1;
    window_.windowSize(ww, wh);
    return engine_->service<Renderer>()->advertCard().handle(
        *engine_->service<AdsService>(), e, ww, wh, engine_->screenWidth, engine_->screenHeight);
}

bool DesktopRun::screenshotDue(long frame) const {
    if (o_.screenshot.empty()) return false;
    return frame == o_.atFrame;
}

bool DesktopRun::start() {
    game_ = std::make_unique<GameRun>(o_, stderr);
    GameRun& game = *game_;
    game.onFailure = [this](const std::string& what) { showError(what); };
    if (!game.open(interactive(), true)) return false;
    Engine& engine = game.engine();
    engine_ = &engine;

    fixedStep_ = o_.headless || !o_.script.empty() || !o_.record.empty();
    render::GlWindowOptions wo;
    wo.width = o_.width;
    wo.height = o_.height;
    wo.hidden = o_.headless;
    wo.resizable = o_.record.empty() && !o_.headless;
    wo.fullscreen = o_.fullscreen && o_.record.empty() && !o_.headless;
    wo.vsync = !o_.headless;
#ifdef __EMSCRIPTEN__
    // WebGL2 is GLES 3.0; the browser paces the frames itself.
    wo.dialect = gl::Dialect::Es30;
    wo.vsync = false;
#endif
    std::string error;
    if (!window_.open(wo, error)) {
        game.fail(error);
        return false;
    }

    // A script means the same on every machine: its run keeps the first-run preset of a
    // headless one (the lowest), whatever the device would choose; a stored choice still wins.
    if (o_.script.empty()) {
        const GLubyte* name = glGetString(GL_RENDERER);
        engine.deviceQuality =
            render::QualityForDevice(name ? reinterpret_cast<const char*>(name) : "",
                                     window_.dialect() == gl::Dialect::Es30 || engine.mobile);
    }
    engine.installServices();
    auto* inputSystem = engine.service<InputSystem>();
    renderer_ = engine.service<Renderer>();
    if (!inputSystem || !renderer_) {
        game.fail(inputSystem ? "this build has no renderer service"
                              : "this build has no input service");
        return false;
    }
    inputSystem->setTouchEmulation(o_.touch);
    // Game controllers, plugged in now or later (each arrives as a device-added event).
    pads_ = !o_.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!o_.headless && !pads_)
        engine.log().write(LogLevel::Warning,
                           std::string("no game controllers: ") + SDL_GetError());
    input_ =
        std::make_unique<render::SdlInput>(*inputSystem, o_.record.empty() ? nullptr : &recorder_);
    syncGeometry();
    renderer_->setContentDir(game.contentDir());
    renderer_->setWindow(window_.window());
    if (auto* audio = engine.service<AudioSystem>(); audio && !o_.headless) {
        std::string why;
        if (!audio->openDevice(why)) engine.log().write(LogLevel::Warning, "no sound: " + why);
    }
    // The player closes an advert, unless a script plays or a recording is made: then it
    // closes itself after its time, as in the headless replay.
    const bool playerClosesAdverts = !fixedStep_;
    if (!game.openPrefs(game.prefsFileFor(true)) || !OpenAdverts(game, o_, playerClosesAdverts) ||
        !game.installScenes() || !game.start())
        return false;
    scriptPlaying_ = game.scriptPlaying();
    if (!o_.record.empty() &&
        !recorder_.open(
            o_.record,
            replayCommand(o_, engine.scene().name(), engine.screenWidth, engine.screenHeight),
            error)) {
        game.fail(error);
        return false;
    }
    freq_ = double(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    started_ = true;
    return true;
}

bool DesktopRun::frame() {
    if (!started_ || finished_) return false;
    GameRun& game = *game_;
    Engine& engine = *engine_;
    const long frame = frame_++;
    bool quit = false;
    syncAdvert();
    pumpEvents(quit);
    if (quit) return false;
    syncGeometry();
    syncCursor();
    if (!game.beforeFrame(frame)) return false;

    Uint64 now = SDL_GetPerformanceCounter();
    float real = float(double(now - last_) / freq_);
    last_ = now;
    if (frame > 0) stats_.add(real);
    float dt = fixedStep_ || frame == 0 ? o_.dt : std::clamp(real, 0.f, kMaxStep);
    // Frame numbers count from 1, as the log's frame prefix does.
    const long number = frame + 1;
    drawn_ =
        o_.drawEvery <= 1 || number == 1 || number % o_.drawEvery == 0 || screenshotDue(number);
    renderer_->setDrawing(drawn_);
    if (drawn_) ++framesDrawn_;
    engine.step(dt);
    lastFrame_ = frame + 1;
    if (renderer_->gpuFailed()) {
        // Nothing can be shown: say so rather than play on in a black window.
        game.fail(renderer_->gpuError());
        return false;
    }

    if (screenshotDue(number)) {
        render::Picture shot = render::ReadFrame(engine.screenWidth, engine.screenHeight);
        std::string error;
        if (!render::WritePng(o_.screenshot, shot, error)) {
            game.fail(error);
            return false;
        }
        std::fprintf(stderr, "screenshot of frame %ld written to %s\n", number,
                     o_.screenshot.c_str());
        shotWritten_ = true;
        if (!game.scriptPlaying() && o_.maxFrames < 0) quit = true;  // the shot was the point
    }
    if (drawn_) window_.swap();
    recorder_.frameDone();
    return game.afterFrame(dt) && !quit;
}

int DesktopRun::finish() {
    if (finished_) return kExitFailed;
    finished_ = true;
    int exitCode = kExitOk;
    if (game_) {
        GameRun& game = *game_;
        exitCode = game.exitCode();
        // A run that got as far as its renderer: a shot never reached, the recording, the devices.
        if (renderer_) {
            Engine& engine = *engine_;
            std::string error;
            if (started_) {
                // A script that ends first leaves no picture: that is no success.
                if (!o_.screenshot.empty() && !shotWritten_ && game.exitCode() == kExitOk)
                    game.fail("no screenshot: the run ended at frame " +
                              std::to_string(lastFrame_) + ", before frame " +
                              std::to_string(o_.atFrame) + " (--at-frame)");
                if (recorder_.isOpen() && !recorder_.close(engine.scene().name(), error))
                    game.fail(error);
            }
            exitCode = game.exitCode();
            if (renderer_->frameErrors() > 0) {
                std::fprintf(stderr, "the renderer reported GL errors in %d frames (see the log)\n",
                             renderer_->frameErrors());
                exitCode = kExitFailed;
            }
            if (auto* audio = engine.service<AudioSystem>()) audio->closeDevice();
        }
        input_.reset();  // closes the controllers first
        if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        engine_ = nullptr;
        renderer_ = nullptr;
        game_.reset();
    }
    // Everything the renderer made went with the engine; anything left is a leak.
    if (gl::liveObjects().total() != 0) {
        std::fprintf(stderr, "GL objects left at exit: %s\n", gl::liveObjects().describe().c_str());
#ifndef NDEBUG
        exitCode = kExitFailed;
#endif
    }
    window_.close();
    if (started_ && o_.framesStats) std::fprintf(stdout, "%s\n", stats_.report().c_str());
    if (started_ && o_.drawEvery > 1)
        std::fprintf(stderr, "drew %ld of %ld frames (--draw-every %ld)\n", framesDrawn_,
                     lastFrame_, o_.drawEvery);
    return exitCode;
}

DesktopGame::DesktopGame(const Options& options) : run_(std::make_unique<DesktopRun>(options)) {}
DesktopGame::~DesktopGame() {
    if (run_) run_->finish();
}
bool DesktopGame::start() { return run_->start(); }
bool DesktopGame::frame() { return run_->frame(); }
int DesktopGame::finish() { return run_->finish(); }
bool DesktopGame::drewLastFrame() const { return run_->drewLastFrame(); }

int RunDesktop(const Options& options) {
    DesktopGame game(options);
    if (game.start())
        while (game.frame()) {
        }
    return game.finish();
}

}  // namespace app
