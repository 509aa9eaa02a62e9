#include "game/player/Accessibility.h"

#include <algorithm>

#include "platform/statics.h"

float Accessibility::SubtitleScale() {
    static constexpr float kScales[kSubtitleSizes] = {1, 1.25f, 1.5f};
    // Clamped so that an out-of-range size cannot read past the table: 7 gives 1.5.
    return kScales[std::clamp(subtitleSize, 0, kSubtitleSizes - 1)];
}

PF_KEEP_STATICS(Accessibility::invertLook, Accessibility::lookX, Accessibility::lookY,
                Accessibility::fieldOfView, Accessibility::subtitleSize,
                Accessibility::subtitleBackground, Accessibility::reduceFlashes,
                Accessibility::holdToCrouch, Accessibility::pressToEat, Accessibility::stayStill);
// The revision moves on rather than back, so what applied the old choices applies these.
PF_RESET_STATICS(Accessibility::Changed);
