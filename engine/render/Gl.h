// The one place that includes OpenGL: desktop GL 3.3 core, or GLES 3.0 when PF_GLES is set.
// Every GL object the renderer makes goes through GlObjects so a leak shows at exit.
#pragma once

#if defined(PF_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <string>

namespace pf::gl {

// Which dialect the shaders are compiled as; the sources are the same.
enum class Dialect { Core33, Es30 };

// Live GL objects by kind, counted by the create/destroy helpers below.
struct GlObjects {
    int buffers = 0, vertexArrays = 0, textures = 0, framebuffers = 0, programs = 0, shaders = 0;
    int total() const {
        return buffers + vertexArrays + textures + framebuffers + programs + shaders;
    }
    std::string describe() const;  // "2 buffers, 1 texture" or "none"
};
GlObjects& liveObjects();

GLuint createBuffer();
void destroyBuffer(GLuint& id);  // zeroes id; 0 is ignored
GLuint createVertexArray();
void destroyVertexArray(GLuint& id);
GLuint createTexture();
void destroyTexture(GLuint& id);
GLuint createFramebuffer();
void destroyFramebuffer(GLuint& id);
GLuint createProgram();
void destroyProgram(GLuint& id);
GLuint createShader(GLenum kind);
void destroyShader(GLuint& id);

// Drains glGetError; returns "" or the codes seen ("GL_INVALID_ENUM ...") with `where`.
std::string takeErrors(const char* where);

}  // namespace pf::gl
