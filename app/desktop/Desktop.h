// The windowed game: SDL window and GL context, the renderer and widgets, the sound device,
// keyboard, mouse and touch, and optionally an input script played or a session recorded.
#pragma once

#include <memory>

#include "app/runner/Options.h"

namespace app {

class DesktopRun;

// One windowed run in three steps, so that a host which owns the loop (the browser calls one
// frame at a time) plays it as the desktop's own loop does.
class DesktopGame {
  public:
    explicit DesktopGame(const Options& options);  // `options` outlives the game
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // The window, the services, the preferences, the scenes and the first scene. False when
    // the run cannot begin (already reported); finish() then gives the exit code.
    bool start();
    // One frame: input, the game's step, the picture. False once the run is over.
    bool frame();
    // The last frame() drew a picture (with --draw-every most frames are only stepped).
    bool drewLastFrame() const;
    // Ends the run: the last screenshot, the recording, the devices and the window go. The
    // exit code of the process; called once (the destructor calls it if nobody did).
    int finish();

  private:
    std::unique_ptr<DesktopRun> run_;
};

// Runs until the game quits or the window closes; returns the process exit code. With
// --headless (asked for a screenshot) the window stays hidden and the clock is fixed.
int RunDesktop(const Options& options);

}  // namespace app
