// Reading the finished frame back and writing it as a PNG (screenshots, image tests).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf::render {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    // Channel values of one pixel, x from the left, y from the top.
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// The default framebuffer's back buffer as it is now (call before the swap).
Picture ReadFrame(int width, int height);

// False with a message naming the file when it cannot be written.
bool WritePng(const std::string& path, const Picture& image, std::string& error);

}  // namespace pf::render
