#include "engine/input/ViewportText.h"

#include <cstdio>
#include <cstdlib>

namespace pf {

std::string FloatText(float v) {
    char buf[32];
    for (int digits = 4; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (float(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}

Vec2 ToViewport(Vec2 pixels, int width, int height) {
    auto unit = [](float p, int size) {
        float v = size > 0 ? p / float(size) : 0.f;
        return float(std::strtod(FloatText(v).c_str(), nullptr));
    };
    return {unit(pixels.x, width), unit(pixels.y, height)};
}

Vec2 ToPixels(Vec2 viewport, int width, int height) {
    return {viewport.x * float(width), viewport.y * float(height)};
}

}  // namespace pf
