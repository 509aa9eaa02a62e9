#include "engine/render/GlProgram.h"

#include "engine/render/Shaders.h"

namespace pf::render {

namespace {

#define PF_UNIFORM_NAME(name) "u" #name,
constexpr const char* kNames[kUniformCount] = {PF_UNIFORMS(PF_UNIFORM_NAME)};
#undef PF_UNIFORM_NAME

}  // namespace

const char* UniformName(Uniform u) { return kNames[size_t(u)]; }

bool GlProgram::build(const char* shader, gl::Dialect dialect, std::string& error) {
    destroy();
    id = CompileProgram(FindShader(shader), dialect, error);
    if (!id) return false;
    for (size_t u = 0; u < kUniformCount; ++u) locations[u] = glGetUniformLocation(id, kNames[u]);
    return true;
}

void GlProgram::destroy() {
    gl::destroyProgram(id);
    for (GLint& l : locations) l = -1;
}

void GlProgram::bindTexture(int unit, Uniform sampler, GLuint texture) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(loc(sampler), unit);
}

bool GlVariants::build(const char* shader, gl::Dialect dialect, std::string& error) {
    destroy();
    programs.resize(size_t(1) << ShaderSwitchCount(shader));
    for (unsigned mix = 0; mix < programs.size(); ++mix)
        if (!programs[mix].build(ShaderVariant(shader, mix).c_str(), dialect, error)) {
            destroy();
            return false;
        }
    return true;
}

void GlVariants::destroy() {
    for (GlProgram& p : programs) p.destroy();
    programs.clear();
}

}  // namespace pf::render
