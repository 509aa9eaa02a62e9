// An SDL window with an OpenGL context: GL 3.3 core on the desktop, or GLES 3.0 (the phones'
// dialect, also used to check the shaders compile for them). Hidden windows serve tests and
// headless screenshots under a virtual display.
#pragma once

#include <string>

#include "engine/render/Gl.h"

struct SDL_Window;

namespace pf::render {

struct GlWindowOptions {
    std::string title = "Hollow Shift";
    // The window's class (X11) and app id (Wayland): the name of the installed menu entry, so
    // the desktop shows the window under that entry's name and icon.
    std::string desktopId = "io.hollowshift.HollowShift";
    int width = 1280, height = 720;
    bool hidden = false;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    gl::Dialect dialect = gl::Dialect::Core33;
};

class GlWindow {
  public:
    GlWindow() = default;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    ~GlWindow();

    // False with a message when there is no display or no such GL version.
    bool open(const GlWindowOptions& options, std::string& error);
    void close();  // the context goes: free GL objects before this
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* window() const { return window_; }
    void* context() const { return context_; }
    gl::Dialect dialect() const { return dialect_; }
    // Pixels GL draws into, as the surface measures them (with its context current).
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;  // in the units of mouse events
    void swap();
    void setFullscreen(bool on);  // desktop-sized borderless fullscreen
    bool fullscreen() const;
    // Once a frame: a fullscreen request nobody carries out (X without a window manager) is
    // done by hand, a borderless window the size of the display.
    void keepFullscreen();

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    gl::Dialect dialect_ = gl::Dialect::Core33;
    bool videoStarted_ = false;
    bool askedFullscreen_ = false;
    bool covering_ = false;  // fullscreen by hand: borderless over the display
    int unheeded_ = 0;       // frames the fullscreen request has gone unheeded
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } restore_;  // ever, in or out: SDL's size may no longer be the surface's
};

}  // namespace pf::render
