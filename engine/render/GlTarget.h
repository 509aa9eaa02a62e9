// An off-screen picture the renderer draws into and reads back, and the texture and
// framebuffer helpers that make one.
#pragma once

#include <string>

#include "engine/render/Gl.h"

namespace pf::render {

struct GlTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    GLuint emission = 0;  // the scene target's second colour: emitted light only
};

// A 2D texture clamped at its edges; no pixels yet.
GLuint MakeTexture(GLenum internal, GLenum format, GLenum type, int w, int h, GLenum filter);
// A depth texture read through a comparison sampler (hardware-filtered shadow taps).
GLuint MakeShadowTexture(int size);
// Attaches `color` (0: depth only) and `depth` (0: none) to `fbo`; false and `error` naming
// `what` when the driver will not draw into the result.
bool AttachTarget(GLuint fbo, GLuint color, GLuint depth, const char* what, std::string& error);
// A colour-only target of w x h.
bool MakeColorTarget(GlTarget& t, GLenum internal, GLenum format, GLenum type, int w, int h,
                     GLenum filter, const char* what, std::string& error);
void DestroyTarget(GlTarget& t);  // frees what it holds and zeroes its size

}  // namespace pf::render
