/*
 * Pairs the making and deleting of OpenGL objects with a running count by kind. Each create
 * function adds one to a shared tally when GL hands back a name, and its destroy twin takes one
 * off through destroyOne. The tally stays right as long as both ends of an object's life go
 * through these pairs; a direct glDelete call would leave it too high. Error reporting stands
 * apart and touches none of these counts.
 */
#include "engine/render/Gl.h"

namespace pf::gl {

namespace {
// The caller's id is zeroed, so a second call with the same variable neither deletes nor counts
// again. A copy of the id held elsewhere keeps its value and would lower the count twice.
template <class Del>
void destroyOne(GLuint& id, int& count, Del del) {
    if (!id) return;
    del(id);
    id = 0;
    --count;
}
}  // namespace

std::string GlObjects::describe() const {
    std::string out;
    auto add = [&](int n, const char* one, const char* many) {
        // Kinds with a count of zero are left out, so the separator depends on what is already in
        // the text.
        if (!n) return;
        if (!out.empty()) out += ", ";
        out += std::to_string(n) + " " + (n == 1 ? one : many);
    };
    add(buffers, "buffer", "buffers");
    add(vertexArrays, "vertex array", "vertex arrays");
    add(textures, "texture", "textures");
    add(framebuffers, "framebuffer", "framebuffers");
    add(programs, "program", "programs");
    add(shaders, "shader", "shaders");
    return out.empty() ? "none" : out;
}

GlObjects& liveObjects() {
    // Built on first use, so it is ready even for callers in static initialisation. The counts are
    // plain ints without a lock.
    static GlObjects live;
    return live;
}

GLuint createBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    // Name 0 means nothing was made; counting it would leave a surplus, since destroyOne skips 0.
    if (id) ++liveObjects().buffers;
    return id;
}
void destroyBuffer(GLuint& id) {
    destroyOne(id, liveObjects().buffers, [](GLuint i) { glDeleteBuffers(1, &i); });
}

GLuint createVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    if (id) ++liveObjects().vertexArrays;
    return id;
}
void destroyVertexArray(GLuint& id) {
    destroyOne(id, liveObjects().vertexArrays, [](GLuint i) { glDeleteVertexArrays(1, &i); });
}

GLuint createTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    if (id) ++liveObjects().textures;
    return id;
}
void destroyTexture(GLuint& id) {
    destroyOne(id, liveObjects().textures, [](GLuint i) { glDeleteTextures(1, &i); });
}

GLuint createFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    if (id) ++liveObjects().framebuffers;
    return id;
}
void destroyFramebuffer(GLuint& id) {
    destroyOne(id, liveObjects().framebuffers, [](GLuint i) { glDeleteFramebuffers(1, &i); });
}

GLuint createProgram() {
    GLuint id = glCreateProgram();
    if (id) ++liveObjects().programs;
    return id;
}
void destroyProgram(GLuint& id) {
    destroyOne(id, liveObjects().programs, [](GLuint i) { glDeleteProgram(i); });
}

GLuint createShader(GLenum kind) {
    GLuint id = glCreateShader(kind);
    if (id) ++liveObjects().shaders;
    return id;
}
void destroyShader(GLuint& id) {
    destroyOne(id, liveObjects().shaders, [](GLuint i) { glDeleteShader(i); });
}

std::string takeErrors(const char* where) {
    std::string out;
    // Capped at 16 reads because glGetError can go on reporting an error, for instance without a
    // current context, and the loop would not end.
    for (int guard = 0; guard < 16; ++guard) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        const char* name = "GL error";
        switch (e) {
            case GL_INVALID_ENUM:
                name = "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                name = "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                name = "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                name = "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                name = "GL_OUT_OF_MEMORY";
                break;
            default:
                break;
        }
        out += out.empty() ? std::string(name) : std::string(" ") + name;
    }
    return out.empty() ? out : out + " at " + where;
}

}  // namespace pf::gl
