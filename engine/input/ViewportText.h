// Pointer and touch positions as an input script carries them: viewport units (0..1 from the
// bottom left) written as text. The desktop rounds what it feeds the game to what that text
// reads back as, so a recorded session and its headless replay see identical input.
#pragma once

#include <string>

#include "platform/types.h"

namespace pf {

// The shortest text that reads back as exactly this float (as a script's numbers are read: a
// double, then the nearest float).
std::string FloatText(float v);
// Viewport units as the script parser reads them back: the float nearest the written text.
Vec2 ToViewport(Vec2 pixels, int width, int height);
// The pixels the replay computes from those units.
Vec2 ToPixels(Vec2 viewport, int width, int height);

}  // namespace pf
