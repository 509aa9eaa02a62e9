/*
 * Turns the chosen subtitle size into a text scale and restores the defaults.
 */
#include "game/player/Accessibility.h"

#include <algorithm>

float Accessibility::SubtitleScale() {
    static constexpr float kScales[kSubtitleSizes] = {1, 1.25f, 1.5f};
    // Clamped so that an out-of-range size cannot read past the table: 7 gives 1.5.
    return kScales[std::clamp(subtitleSize, 0, kSubtitleSizes - 1)];
}

void Accessibility::ResetStatics() {
    invertLook = false;
    lookX = lookY = 1;
    fieldOfView = 0;
    subtitleSize = 0;
    subtitleBackground = -1;
    reduceFlashes = false;
    holdToCrouch = false;
    pressToEat = false;
    stayStill = false;
    // Counted up, not zeroed, so the reset itself registers as a change.
    ++revision;
}
