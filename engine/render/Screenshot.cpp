/*
 * Reads the window's finished frame back into memory and saves pictures as PNG; a size of zero or
 * less gives an empty picture, which the writer refuses.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "engine/render/Gl.h"

namespace pf::render {

Picture ReadFrame(int width, int height) {
    Picture img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.rgba.resize(size_t(width) * size_t(height) * 4);
    std::vector<uint8_t> flipped(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are copied as tightly packed bytes; an alignment of 8 left set elsewhere would pad rows
    // of odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL rows start at the bottom; pictures start at the top.
    const size_t row = size_t(width) * 4;
    // With a height of 3, picture row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[size_t(y) * row], &flipped[size_t(height - 1 - y) * row], row);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the window is opaque
    return img;
}

bool WritePng(const std::string& path, const Picture& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "screenshot \"" + path + "\": no picture to write";
        return false;
    }
    // Cleared first so that an old, unrelated error is not quoted in the message below.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "cannot write the screenshot \"" + path + "\"" +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace pf::render
