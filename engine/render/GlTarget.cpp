#include "engine/render/GlTarget.h"

namespace pf::render {

GLuint MakeTexture(GLenum internal, GLenum format, GLenum type, int w, int h, GLenum filter) {
    GLuint t = gl::createTexture();
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint MakeShadowTexture(int size) {
    GLuint t = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, size,
                           GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

bool AttachTarget(GLuint fbo, GLuint color, GLuint depth, const char* what, std::string& error) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (color) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    } else {
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    if (depth) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = std::string("render target \"") + what + "\" is incomplete (status " +
                std::to_string(status) + ")";
        return false;
    }
    return true;
}

bool MakeColorTarget(GlTarget& t, GLenum internal, GLenum format, GLenum type, int w, int h,
                     GLenum filter, const char* what, std::string& error) {
    t = {gl::createFramebuffer(), MakeTexture(internal, format, type, w, h, filter), 0, w, h};
    return AttachTarget(t.fbo, t.color, 0, what, error);
}

void DestroyTarget(GlTarget& t) {
    gl::destroyFramebuffer(t.fbo);
    gl::destroyTexture(t.color);
    gl::destroyTexture(t.depth);
    gl::destroyTexture(t.emission);
    t.width = t.height = 0;
}

}  // namespace pf::render
