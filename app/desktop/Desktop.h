// The windowed game: SDL window and GL context, the renderer and widgets, the sound device,
// keyboard, mouse and touch, and optionally an input script played or a session recorded.
#pragma once

#include "app/runner/Options.h"

namespace app {

// Runs until the game quits or the window closes; returns the process exit code. With
// --headless (asked for a screenshot) the window stays hidden and the clock is fixed.
int RunDesktop(const Options& options);

}  // namespace app
