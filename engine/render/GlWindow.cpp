#include "engine/render/GlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace pf::render {

namespace {

// What the GL surface itself measures. Under X without a window manager (a kiosk, a virtual
// display) a fullscreen request leaves the window as it was while SDL reports the desktop's
// size; the surface is what we draw into. False when the context is not GLX's.
bool glxSurfaceSize(int& width, int& height) {
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable =
        reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!display || !drawable || !query) return false;
    void* d = display();
    unsigned long surface = drawable();
    if (!d || !surface) return false;
    unsigned int w = 0, h = 0;
    query(d, surface, kGlxWidth, &w);
    query(d, surface, kGlxHeight, &h);
    if (w == 0 || h == 0) return false;
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace

GlWindow::~GlWindow() { close(); }

bool GlWindow::open(const GlWindowOptions& o, std::string& error) {
    close();
    // SDL reads these from the environment, not as hints; a value the player set stays.
    ::setenv("SDL_VIDEO_X11_WMCLASS", o.desktopId.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.desktopId.c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    dialect_ = o.dialect;
    SDL_GL_ResetAttributes();
    if (o.dialect == gl::Dialect::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
#ifndef NDEBUG
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene has its own depth target
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    askedFullscreen_ = o.fullscreen;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL ") +
                (o.dialect == gl::Dialect::Es30 ? "ES 3.0" : "3.3 core") +
                " context: " + SDL_GetError();
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Late swaps tear rather than halve the frame rate; plain vsync when that is missing.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    gl::takeErrors("context creation");  // drivers may leave a stale error behind
    return true;
}

void GlWindow::close() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

void GlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // Only fullscreen requests leave SDL's figure behind; other windows need not ask.
    int w = 0, h = 0;
    if (askedFullscreen_ && SDL_GL_GetCurrentWindow() == window_ && glxSurfaceSize(w, h))
        width = w, height = h;
}

void GlWindow::windowSize(int& width, int& height) const {
    width = height = 0;
    if (!window_) return;
    SDL_GetWindowSize(window_, &width, &height);
    // When the surface is not what SDL thinks, the window is not either: same ratio of pixels.
    int sw = 0, sh = 0, pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(window_, &sw, &sh);
    drawableSize(pw, ph);
    if (sw > 0 && sh > 0 && (pw != sw || ph != sh)) {
        width = width * pw / sw;
        height = height * ph / sh;
    }
}

void GlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void GlWindow::setFullscreen(bool on) {
    if (!window_) return;
    askedFullscreen_ = true;
    unheeded_ = 0;
    if (covering_) {
        if (on) return;
        // Back to the window it was before it covered the display.
        covering_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, restore_.w, restore_.h);
        SDL_SetWindowPosition(window_, restore_.x, restore_.y);
        return;
    }
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::keepFullscreen() {
    constexpr int kFramesToWait = 30;  // a window manager takes a few frames to carry it out
    if (!window_ || covering_ ||
        (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        unheeded_ = 0;
        return;
    }
    int sw = 0, sh = 0, pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(window_, &sw, &sh);
    drawableSize(pw, ph);
    if (pw == sw && ph == sh) {
        unheeded_ = 0;
        return;
    }
    if (++unheeded_ < kFramesToWait) return;
    // No one carried the request out (X without a window manager): cover the display with a
    // borderless window of its size instead.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0)
        return;
    SDL_SetWindowFullscreen(window_, 0);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    restore_ = {x, y, pw, ph};
    covering_ = true;
    unheeded_ = 0;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

bool GlWindow::fullscreen() const {
    return window_ &&
           (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

}  // namespace pf::render
