// A linked shader program whose uniform locations are asked of the driver once, when it is
// built: a frame then sets its uniforms without a single lookup by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Gl.h"

namespace pf::render {

// Every uniform the scene's shaders read, as the shaders spell it without its "u". A misspelt
// one fails to compile.
// clang-format off
#define PF_UNIFORMS(X)                                                                         \
    X(Ambient) X(Ao) X(AoIntensity) X(Balance) X(BeamColor) X(Brightness) X(BeamCone)          \
    X(BeamDir) X(BeamOn) X(BeamPos) X(BeamStrength) X(Blend) X(BlurIntensity) X(CamRight)      \
    X(CamUp) X(Clip) X(Current) X(Depth) X(Detail) X(Emission) X(EmissionTexel) X(Exposure)    \
    X(Eye) X(FogColor) X(FogDensity) X(Glow) X(GlowStrength) X(GradingOn) X(History)           \
    X(HistoryValid) X(Image) X(InvViewProj) X(LampShadowLight) X(LampShadowMap)                \
    X(LampShadowOffset) X(LampShadowTexel) X(LampShadowViewProj) X(LightColor) X(LightCone)    \
    X(LightCount) X(LightDir) X(LightPos) X(Mask) X(MaterialA) X(MaterialGloss)                \
    X(OutlineWidth) X(Radius) X(Reproject) X(Saturation) X(Scene) X(ShadowLight)               \
    X(ShadowMap) X(ShadowOffset) X(ShadowTexel) X(ShadowViewProj) X(Step) X(Strength)          \
    X(TanHalf) X(Texel) X(ViewProj)
// clang-format on

#define PF_UNIFORM_ENUM(name) name,
enum class Uniform : uint8_t { PF_UNIFORMS(PF_UNIFORM_ENUM) Count };
#undef PF_UNIFORM_ENUM
constexpr size_t kUniformCount = size_t(Uniform::Count);

const char* UniformName(Uniform u);  // as the shaders spell it: "uViewProj"

struct GlProgram {
    GlProgram() { destroy(); }

    GLuint id = 0;
    GLint locations[kUniformCount];  // -1 where the program does not read it (or is not built)

    // Compiles and links the named shader and looks up every uniform; false and `error` if not.
    bool build(const char* shader, gl::Dialect dialect, std::string& error);
    void destroy();  // the context must still be current
    GLint loc(Uniform u) const { return locations[size_t(u)]; }
    // `texture` on `unit`, read through the sampler uniform `sampler`.
    void bindTexture(int unit, Uniform sampler, GLuint texture) const;
};

// A shader built once for every mix of its switches (Shaders.h), picked per frame by mix.
struct GlVariants {
    std::vector<GlProgram> programs;  // by mix: bit 0 the shader's first switch

    bool build(const char* shader, gl::Dialect dialect, std::string& error);
    void destroy();
    const GlProgram& operator[](unsigned mix) const { return programs[mix]; }
};

}  // namespace pf::render
