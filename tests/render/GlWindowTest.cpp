// The window's drawable size is what GL really draws into, after a resize and in fullscreen,
// so the renderer and the widgets (which follow it every frame) fill the window exactly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Gl.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Screenshot.h"
#include "tests/render/GlTestSupport.h"

namespace pf::render {
namespace {

// Lets the display catch up with a request, as frames of the game do: events pumped and
// frames swapped (the driver takes a new surface size at a swap), until the drawable size is
// the one expected or three seconds have gone (a loaded machine's display is slow).
void settle(GlWindow& w, int wantW, int wantH, int& width, int& height) {
    int steady = 0;
    for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 3000 && steady < 5;) {
        SDL_PumpEvents();
        w.keepFullscreen();
        w.swap();
        SDL_Delay(5);
        w.drawableSize(width, height);
        steady = width == wantW && height == wantH ? steady + 1 : 0;
    }
}

// True when a clear of width x height reaches every pixel read back: the size is the surface's.
bool fillsExactly(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Picture p = ReadFrame(width, height);
    const int corners[4][2] = {{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}};
    for (const auto& c : corners) {
        const uint8_t* px = p.at(c[0], c[1]);
        if (px[0] != 255 || px[1] != 0 || px[2] != 0) return false;
    }
    return true;
}

TEST(GlWindowSize, FollowsAResizeAndFullscreenWithTheSurfaceItDrawsInto) {
    // Shown, as a player's: a hidden window takes fullscreen only once it shows.
    const std::string& why = pf::testing::VirtualDisplay::get().error();
    ASSERT_EQ(why, "");
    auto window = std::make_unique<GlWindow>();
    GlWindowOptions o;
    o.width = 320;
    o.height = 180;
    o.vsync = false;
    std::string error;
    ASSERT_TRUE(window->open(o, error)) << error;
    // Resizing and fullscreen are the display's business: on a desktop with a window manager,
    // or another X server that answered, sizes are not ours to predict.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(0, &screen) != 0 || screen.w != 2400 || screen.h != 1080)
        GTEST_SKIP() << "not the private virtual display (2400x1080) but " << screen.w << "x"
                     << screen.h;
    int w = 0, h = 0;
    settle(*window, 320, 180, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    EXPECT_TRUE(fillsExactly(w, h));

    SDL_SetWindowSize(window->window(), 400, 240);
    settle(*window, 400, 240, w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(fillsExactly(w, h)) << w << "x" << h;

    // Whether a window manager carries fullscreen out or not, the size is what GL draws into.
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    window->setFullscreen(true);
    settle(*window, display.w, display.h, w, h);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_EQ(w, display.w) << "the window covers the display";
    EXPECT_EQ(h, display.h);
    EXPECT_TRUE(fillsExactly(w, h)) << w << "x" << h;
    int ww = 0, wh = 0;
    window->windowSize(ww, wh);
    EXPECT_EQ(ww, w) << "no high-density scaling here: mouse units are pixels";
    EXPECT_EQ(wh, h);

    window->setFullscreen(false);
    settle(*window, 400, 240, w, h);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(w, 400) << "back to the window it was";
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(fillsExactly(w, h)) << w << "x" << h;
}

}  // namespace
}  // namespace pf::render
