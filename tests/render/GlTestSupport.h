// GL test helpers: a hidden window on the display (or on a private virtual one).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GlWindow.h"
#include "tests/render/VirtualDisplay.h"

namespace pf::testing {

// A hidden window with a current context, or a failed assertion saying why there is none.
inline std::unique_ptr<render::GlWindow> OpenTestWindow(int width, int height,
                                                        gl::Dialect dialect = gl::Dialect::Core33) {
    const std::string& why = VirtualDisplay::get().error();
    EXPECT_EQ(why, "");
    if (!why.empty()) return nullptr;
    auto w = std::make_unique<render::GlWindow>();
    render::GlWindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.resizable = false;
    o.vsync = false;
    o.dialect = dialect;
    std::string error;
    if (!w->open(o, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return w;
}

}  // namespace pf::testing
