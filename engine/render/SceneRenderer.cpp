#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Shaders.h"

namespace pf::render {

namespace {

constexpr int kInstanceAttrib = 3;  // first of the six per-instance attributes
constexpr float kTemporalBlend = 0.1f;
constexpr float kBeamStrength = 0.06f;  // of the light a fog particle sends back to the eye

std::string& debugErrors() {
    static std::string errors;
    return errors;
}

#if !defined(PF_GLES) && !defined(NDEBUG)
void APIENTRY onDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei,
                             const GLchar* message, const void*) {
    if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
    std::string& e = debugErrors();
    if (e.size() < 4096) e += std::string(e.empty() ? "" : "; ") + message;
}
#endif

bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

GLuint makeTexture(GLenum internal, GLenum format, GLenum type, int w, int h, GLenum filter) {
    GLuint t = gl::createTexture();
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// A depth texture read through a comparison sampler (hardware-filtered shadow taps).
GLuint makeShadowTexture(int size) {
    GLuint t = makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, size,
                           GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    return t;
}

bool attach(GLuint fbo, GLuint color, GLuint depth, const char* what, std::string& error) {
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

void setLinear(glm::vec3& out, const glm::vec3& srgb) {
    out = glm::pow(glm::max(srgb, glm::vec3(0)), glm::vec3(2.2f));
}

float halton(unsigned index, unsigned base) {
    float f = 1, r = 0;
    for (unsigned i = index; i > 0; i /= base) {
        f /= float(base);
        r += f * float(i % base);
    }
    return r;
}

}  // namespace

SceneRenderer::~SceneRenderer() { shutdown(); }

bool SceneRenderer::init(gl::Dialect dialect, const MaterialTable& materials, std::string& error) {
    shutdown();
    dialect_ = dialect;
#if !defined(PF_GLES) && !defined(NDEBUG)
    if (dialect == gl::Dialect::Core33 && hasExtension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(onDebugMessage, nullptr);
    }
#endif
    // Phones render light into 16-bit float only with an extension; else a 10-bit target.
    floatTargets_ = dialect == gl::Dialect::Core33 || hasExtension("GL_EXT_color_buffer_float") ||
                    hasExtension("GL_EXT_color_buffer_half_float");

    struct Want {
        Program* program;
        const char* name;
    } wants[] = {{&lit_, "lit"},
                 {&depth_, "depth"},
                 {&mask_, "mask"},
                 {&contact_, "contact"},
                 {&particles_, "particles"},
                 {&ao_, "ao"},
                 {&composite_, "composite"},
                 {&temporal_, "temporal"},
                 {&final_, "final"},
                 {&glow_, "glow"},
                 {&blur_, "blur"}};
    for (const Want& w : wants) {
        w.program->id = CompileProgram(FindShader(w.name), dialect, error);
        if (!w.program->id) {
            shutdown();
            return false;
        }
    }

    for (int s = 0; s < kShapeCount; ++s) {
        MeshData data = BuildShape(MeshRenderer::Shape(s));
        Mesh& m = meshes_[s];
        m.vao = gl::createVertexArray();
        m.vbo = gl::createBuffer();
        m.ebo = gl::createBuffer();
        m.indexCount = GLsizei(data.indices.size());
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = GLsizei(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, cap)));
        for (int a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(GLuint(kInstanceAttrib + a));
            glVertexAttribDivisor(GLuint(kInstanceAttrib + a), 1);
        }
    }
    instanceVbo_ = gl::createBuffer();

    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    particleVao_ = gl::createVertexArray();
    particleCornerVbo_ = gl::createBuffer();
    particleVbo_ = gl::createBuffer();
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(2, 1);

    emptyVao_ = gl::createVertexArray();
    glBindVertexArray(0);

    dummyShadow_ = makeShadowTexture(1);
    makeDetail(materials);
    ready_ = true;
    std::string glErrors = takeErrors();
    if (!glErrors.empty()) {
        error = "renderer set-up: " + glErrors;
        shutdown();
        return false;
    }
    return true;
}

void SceneRenderer::makeDetail(const MaterialTable& materials) {
    const std::vector<uint8_t>& layers = DetailLayers(materials);
    detailTex_ = gl::createTexture();
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTex_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kDetailSize, kDetailSize,
                 MeshRenderer::kMaterialCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, layers.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    // The looks go in once: they hold for the life of the program.
    float a[MeshRenderer::kMaterialCount * 4], gloss[MeshRenderer::kMaterialCount];
    for (int i = 0; i < MeshRenderer::kMaterialCount; ++i) {
        const MaterialLook& m = materials.looks[size_t(i)];
        a[i * 4] = 1.f / m.repeat;
        a[i * 4 + 1] = m.contrast;
        a[i * 4 + 2] = m.bump;
        a[i * 4 + 3] = m.shine;
        gloss[i] = m.gloss;
    }
    glUseProgram(lit_.id);
    glUniform4fv(lit_.loc("uMaterialA"), MeshRenderer::kMaterialCount, a);
    glUniform1fv(lit_.loc("uMaterialGloss"), MeshRenderer::kMaterialCount, gloss);
    glUseProgram(0);
}

void SceneRenderer::freeTargets() {
    for (Target* t :
         {&scene_, &maskTarget_, &aoTarget_, &ldr_, &history_[0], &history_[1], &glowA_, &glowB_}) {
        gl::destroyFramebuffer(t->fbo);
        gl::destroyTexture(t->color);
        gl::destroyTexture(t->depth);
        gl::destroyTexture(t->emission);
        t->width = t->height = 0;
    }
    gl::destroyFramebuffer(contactFbo_);
    historyValid_ = false;
}

void SceneRenderer::shutdown() {
    if (!ready_ && !lit_.id && !meshes_[0].vao) return;
    freeTargets();
    for (Program* p : {&lit_, &depth_, &mask_, &contact_, &particles_, &ao_, &composite_,
                       &temporal_, &final_, &glow_, &blur_})
        gl::destroyProgram(p->id);
    for (Mesh& m : meshes_) {
        gl::destroyVertexArray(m.vao);
        gl::destroyBuffer(m.vbo);
        gl::destroyBuffer(m.ebo);
    }
    gl::destroyBuffer(instanceVbo_);
    instanceCapacity_ = 0;
    gl::destroyVertexArray(particleVao_);
    gl::destroyBuffer(particleCornerVbo_);
    gl::destroyBuffer(particleVbo_);
    particleCapacity_ = 0;
    gl::destroyVertexArray(emptyVao_);
    gl::destroyFramebuffer(shadowFbo_);
    gl::destroyTexture(shadowTex_);
    gl::destroyTexture(dummyShadow_);
    gl::destroyTexture(detailTex_);
    shadowSize_ = 0;
    ready_ = false;
}

bool SceneRenderer::makeTargets(int w, int h, std::string& error) {
    freeTargets();
    GLenum hdr = floatTargets_ ? GL_RGBA16F : GL_RGB10_A2;
    GLenum hdrType = floatTargets_ ? GL_HALF_FLOAT : GL_UNSIGNED_INT_2_10_10_10_REV;
    scene_ = {
        gl::createFramebuffer(), makeTexture(hdr, GL_RGBA, hdrType, w, h, GL_LINEAR),
        makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h, GL_NEAREST), w,
        h};
    if (!attach(scene_.fbo, scene_.color, scene_.depth, "scene", error)) return false;
    scene_.emission = makeTexture(hdr, GL_RGBA, hdrType, w, h, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, scene_.emission, 0);
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, both);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "render target \"scene\" with its emission is incomplete";
        return false;
    }
    contactFbo_ = gl::createFramebuffer();
    if (!attach(contactFbo_, scene_.color, 0, "contact shadows", error)) return false;
    // The halo is soft: a quarter of the size is plenty.
    const int gw = std::max(1, w / 4), gh = std::max(1, h / 4);
    for (Target* t : {&glowA_, &glowB_}) {
        *t = {gl::createFramebuffer(), makeTexture(hdr, GL_RGBA, hdrType, gw, gh, GL_LINEAR), 0, gw,
              gh};
        if (!attach(t->fbo, t->color, 0, "glow", error)) return false;
    }
    // The outline mask shares the scene's depth so hidden parts leave no mark.
    maskTarget_ = {gl::createFramebuffer(),
                   makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, GL_NEAREST), 0, w, h};
    if (!attach(maskTarget_.fbo, maskTarget_.color, scene_.depth, "outline mask", error))
        return false;
    // Occlusion is soft and broad: half the size, filtered back up, costs a quarter.
    const int aw = std::max(1, w / 2), ah = std::max(1, h / 2);
    aoTarget_ = {gl::createFramebuffer(),
                 makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, aw, ah, GL_LINEAR), 0, aw, ah};
    if (!attach(aoTarget_.fbo, aoTarget_.color, 0, "ambient occlusion", error)) return false;
    Target* ldrs[] = {&ldr_, &history_[0], &history_[1]};
    for (Target* t : ldrs) {
        *t = {gl::createFramebuffer(),
              makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, GL_LINEAR), 0, w, h};
        if (!attach(t->fbo, t->color, 0, "post", error)) return false;
    }
    historyValid_ = false;
    return true;
}

Vec2 SceneRenderer::nextJitter(bool temporal) const {
    if (!temporal) return Vec2(0);
    unsigned i = (frame_ % 8) + 1;
    return {halton(i, 2) - 0.5f, halton(i, 3) - 0.5f};
}

std::string SceneRenderer::takeErrors() {
    std::string out;
    out.swap(debugErrors());
    std::string polled = gl::takeErrors("frame");
    if (!polled.empty()) out += (out.empty() ? "" : "; ") + polled;
    return out;
}

void SceneRenderer::uploadInstances(const DrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = list.instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), list.instances.data());
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches) {
    const auto stride = GLsizei(sizeof(Instance));
    for (const Batch& b : batches) {
        const Mesh& m = meshes_[int(b.shape)];
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        size_t base = size_t(b.first) * sizeof(Instance);
        for (int a = 0; a < 6; ++a)
            glVertexAttribPointer(GLuint(kInstanceAttrib + a), 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + size_t(a) * 16));
        // Mirrored shapes (negative scale) wind their front faces the other way.
        glFrontFace(b.mirrored ? GL_CW : GL_CCW);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
        ++drawCalls_;
    }
    glFrontFace(GL_CCW);
}

void SceneRenderer::shadowPass(const DrawList& list, int size) {
    if (size != shadowSize_) {
        gl::destroyFramebuffer(shadowFbo_);
        gl::destroyTexture(shadowTex_);
        shadowTex_ = makeShadowTexture(size);
        shadowFbo_ = gl::createFramebuffer();
        std::string error;
        if (!attach(shadowFbo_, 0, shadowTex_, "shadow map", error)) debugErrors() += error;
        shadowSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Quads and planes are one-sided: draw both sides into the map so they still cast.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(list.shadowViewProj));
    drawBatches(list.shadowCasters);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::contactPass(const DrawList& list) {
    // Multiplies the lit opaque scene; its own depth tells each pixel where it lies.
    glBindFramebuffer(GL_FRAMEBUFFER, contactFbo_);
    glViewport(0, 0, scene_.width, scene_.height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Back faces only: each pixel once, with the eye inside a box or not.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glUseProgram(contact_.id);
    glUniformMatrix4fv(contact_.loc("uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(list.camera.viewProj));
    glm::mat4 inv = glm::inverse(list.camera.viewProj);
    glUniformMatrix4fv(contact_.loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform2f(contact_.loc("uTexel"), 1.f / float(scene_.width), 1.f / float(scene_.height));
    glUniform1f(contact_.loc("uStrength"), kContactStrength);
    bind(contact_, 5, "uDepth", scene_.depth);  // the lit pass keeps its shadow map on 0
    drawBatches(list.contacts);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
}

void SceneRenderer::scenePass(const DrawList& list, const PostSettings& post) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.width, scene_.height);
    glm::vec3 clear;
    setLinear(clear, {list.clearColor.r, list.clearColor.g, list.clearColor.b});
    const float background[4] = {clear.x, clear.y, clear.z, 1}, nothing[4] = {0, 0, 0, 0};
    const float farthest = 1;
    glDepthMask(GL_TRUE);
    glClearBufferfv(GL_COLOR, 0, background);
    glClearBufferfv(GL_COLOR, 1, nothing);
    glClearBufferfv(GL_DEPTH, 0, &farthest);
    if (!list.hasCamera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    glUseProgram(lit_.id);
    const ViewData& v = list.camera;
    glUniformMatrix4fv(lit_.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(lit_.loc("uEye"), 1, glm::value_ptr(v.position));
    glm::vec3 ambient, fog;
    setLinear(ambient, list.ambient);
    ambient = AmbientWithFloor(ambient);
    setLinear(fog, list.fogColor);
    glUniform3fv(lit_.loc("uAmbient"), 1, glm::value_ptr(ambient));
    glUniform3fv(lit_.loc("uFogColor"), 1, glm::value_ptr(fog));
    glUniform1f(lit_.loc("uFogDensity"), list.fogDensity);

    float pos[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {}, col[kMaxLights * 4] = {},
                           cone[kMaxLights * 4] = {};
    int n = std::min(int(list.lights.size()), kMaxLights);
    for (int i = 0; i < n; ++i) {
        const LightData& l = list.lights[i];
        glm::vec3 c;
        setLinear(c, l.color);
        float type = l.type == Light::Type::Directional ? 0.f
                     : l.type == Light::Type::Point     ? 1.f
                                                        : 2.f;
        std::memcpy(&pos[i * 4], glm::value_ptr(l.position), 12);
        pos[i * 4 + 3] = type;
        std::memcpy(&dir[i * 4], glm::value_ptr(l.direction), 12);
        dir[i * 4 + 3] = l.range;
        std::memcpy(&col[i * 4], glm::value_ptr(c), 12);
        col[i * 4 + 3] = l.shadowed && shadowSize_ > 0 && i == list.shadowLight ? 1.f : 0.f;
        cone[i * 4] = l.cosOuter;
        cone[i * 4 + 1] = std::max(l.cosInner, l.cosOuter + 1e-4f);
        cone[i * 4 + 2] = l.handHeld ? 1.f : 0.f;
    }
    glUniform1i(lit_.loc("uLightCount"), n);
    glUniform4fv(lit_.loc("uLightPos"), kMaxLights, pos);
    glUniform4fv(lit_.loc("uLightDir"), kMaxLights, dir);
    glUniform4fv(lit_.loc("uLightColor"), kMaxLights, col);
    glUniform4fv(lit_.loc("uLightCone"), kMaxLights, cone);

    bool shadowed = list.shadowLight >= 0 && shadowSize_ > 0;
    bind(lit_, 0, "uShadowMap", shadowed ? shadowTex_ : dummyShadow_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTex_);
    glUniform1i(lit_.loc("uDetail"), 1);
    glUniformMatrix4fv(lit_.loc("uShadowViewProj"), 1, GL_FALSE,
                       glm::value_ptr(list.shadowViewProj));
    float texel = shadowed ? 1.f / float(shadowSize_) : 0.f;
    glUniform2f(lit_.loc("uShadowTexel"), texel, texel);
    // A texel's size in metres: grows with distance for a spot light, fixed for the sun.
    float perMetre =
        list.shadowFov > 0 ? 2.f * std::tan(glm::radians(list.shadowFov) * 0.5f) * texel : 0.f;
    float constant = list.shadowFov > 0 ? 0.f : list.shadowExtent * texel;
    glUniform2f(lit_.loc("uShadowOffset"), perMetre, constant);

    drawBatches(list.opaque);
    if (post.contactShadows && !list.contacts.empty()) {
        contactPass(list);
        glUseProgram(lit_.id);
    }

    // Blended things last, without writing depth.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (!list.particles.empty()) {
        // Particles write colour only; the emission target keeps what it has.
        const GLenum first[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
        const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, first);
        drawParticles(list);
        glDrawBuffers(2, both);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(lit_.id);
    drawBatches(list.transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawParticles(const DrawList& list) {
    if (list.particles.empty()) return;
    static_assert(sizeof(ParticleData) == 32);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    size_t bytes = list.particles.size() * sizeof(ParticleData);
    if (bytes > particleCapacity_) {
        particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), list.particles.data());
    glBindVertexArray(particleVao_);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData), nullptr);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData),
                          reinterpret_cast<void*>(16));
    glUseProgram(particles_.id);
    const ViewData& v = list.camera;
    glm::mat4 camWorld = glm::inverse(v.view);
    glm::vec3 right = glm::normalize(glm::vec3(camWorld[0])),
              up = glm::normalize(glm::vec3(camWorld[1]));
    glUniformMatrix4fv(particles_.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(particles_.loc("uEye"), 1, glm::value_ptr(v.position));
    glUniform3fv(particles_.loc("uCamRight"), 1, glm::value_ptr(right));
    glUniform3fv(particles_.loc("uCamUp"), 1, glm::value_ptr(up));
    glUniform1f(particles_.loc("uFogDensity"), list.fogDensity);
    glm::vec3 ambient;
    setLinear(ambient, list.ambient);
    glUniform3fv(particles_.loc("uAmbient"), 1, glm::value_ptr(ambient));
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(list.particles.size()));
    glEnable(GL_CULL_FACE);
    ++drawCalls_;
}

void SceneRenderer::maskPass(const DrawList& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, maskTarget_.fbo);
    glViewport(0, 0, maskTarget_.width, maskTarget_.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (list.outlined.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -1.f);
    glUseProgram(mask_.id);
    glUniformMatrix4fv(mask_.loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(list.camera.viewProj));
    drawBatches(list.outlined);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::aoPass(const DrawList& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, aoTarget_.fbo);
    glViewport(0, 0, aoTarget_.width, aoTarget_.height);
    glUseProgram(ao_.id);
    bind(ao_, 0, "uDepth", scene_.depth);
    glUniform2f(ao_.loc("uTexel"), 1.f / float(aoTarget_.width), 1.f / float(aoTarget_.height));
    const ViewData& v = list.camera;
    glUniform2f(ao_.loc("uClip"), v.nearClip, v.farClip);
    float tanHalf = std::tan(glm::radians(v.fieldOfView) * 0.5f);
    glUniform2f(ao_.loc("uTanHalf"), tanHalf * v.aspect, tanHalf);
    glUniform1f(ao_.loc("uRadius"), 0.6f);
    fullscreen();
}

void SceneRenderer::glowPass(const DrawList& list, const PostSettings& post) {
    // Down to a quarter with the torch's beam added, then blurred across and down.
    glBindFramebuffer(GL_FRAMEBUFFER, glowA_.fbo);
    glViewport(0, 0, glowA_.width, glowA_.height);
    glUseProgram(glow_.id);
    bind(glow_, 0, "uEmission", scene_.emission);
    glUniform2f(glow_.loc("uEmissionTexel"), 1.f / float(scene_.width), 1.f / float(scene_.height));
    bind(glow_, 1, "uDepth", scene_.depth);
    const LightData* torch = list.shadowLight >= 0 ? &list.lights[list.shadowLight] : nullptr;
    bool beam = post.beam && list.hasCamera && torch && torch->type == Light::Type::Spot &&
                shadowSize_ > 0 && list.fogDensity > 0;
    bind(glow_, 2, "uShadowMap", beam ? shadowTex_ : dummyShadow_);
    glUniform1i(glow_.loc("uBeamOn"), beam ? 1 : 0);
    if (beam) {
        glm::mat4 inv = glm::inverse(list.camera.viewProj);
        glUniformMatrix4fv(glow_.loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        glUniformMatrix4fv(glow_.loc("uShadowViewProj"), 1, GL_FALSE,
                           glm::value_ptr(list.shadowViewProj));
        glUniform3fv(glow_.loc("uEye"), 1, glm::value_ptr(list.camera.position));
        glUniform4f(glow_.loc("uBeamPos"), torch->position.x, torch->position.y, torch->position.z,
                    torch->range);
        glUniform3fv(glow_.loc("uBeamDir"), 1, glm::value_ptr(torch->direction));
        glm::vec3 c;
        setLinear(c, torch->color);
        glUniform3fv(glow_.loc("uBeamColor"), 1, glm::value_ptr(c));
        glUniform2f(glow_.loc("uBeamCone"), torch->cosOuter,
                    std::max(torch->cosInner, torch->cosOuter + 1e-4f));
        glUniform1f(glow_.loc("uFogDensity"), list.fogDensity);
        glUniform1f(glow_.loc("uBeamStrength"), kBeamStrength);
    }
    fullscreen();
    glUseProgram(blur_.id);
    glBindFramebuffer(GL_FRAMEBUFFER, glowB_.fbo);
    bind(blur_, 0, "uImage", glowA_.color);
    glUniform2f(blur_.loc("uStep"), 1.5f / float(glowA_.width), 0);
    fullscreen();
    glBindFramebuffer(GL_FRAMEBUFFER, glowA_.fbo);
    bind(blur_, 0, "uImage", glowB_.color);
    glUniform2f(blur_.loc("uStep"), 0, 1.5f / float(glowA_.height));
    fullscreen();
}

void SceneRenderer::bind(const Program& p, int unit, const char* sampler, GLuint texture) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(p.loc(sampler), unit);
}

void SceneRenderer::fullscreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

void SceneRenderer::postPasses(const DrawList& list, const PostSettings& post, int screenW,
                               int screenH) {
    using AA = PostProcessLayer::Antialiasing;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    bool haveView = list.hasCamera;
    bool temporal = post.antialiasing == AA::TAA && haveView;
    glm::mat4 reproject(1);
    if (haveView && historyValid_)
        reproject = prevViewProj_ * glm::inverse(list.camera.unjitteredViewProj);

    bool ao = post.ao && haveView;
    if (ao) aoPass(list);
    glowPass(list, post);

    // Colour: motion blur, occlusion, grading, tone map, outline.
    Target& out = temporal ? history_[historyIndex_] : ldr_;
    Target& graded = temporal ? ldr_ : out;
    glBindFramebuffer(GL_FRAMEBUFFER, graded.fbo);
    glViewport(0, 0, graded.width, graded.height);
    glUseProgram(composite_.id);
    bind(composite_, 0, "uScene", scene_.color);
    bind(composite_, 1, "uDepth", scene_.depth);
    bind(composite_, 2, "uAo", aoTarget_.color);
    bind(composite_, 3, "uMask", maskTarget_.color);
    bind(composite_, 4, "uGlow", glowA_.color);
    glUniform2f(composite_.loc("uTexel"), 1.f / float(scene_.width), 1.f / float(scene_.height));
    glUniform1i(composite_.loc("uAoOn"), ao ? 1 : 0);
    glUniform1f(composite_.loc("uAoIntensity"), post.aoIntensity);
    glUniform1i(composite_.loc("uBlurOn"), post.motionBlur && historyValid_ && haveView ? 1 : 0);
    glUniform1f(composite_.loc("uBlurIntensity"), post.motionBlurIntensity);
    glUniformMatrix4fv(composite_.loc("uReproject"), 1, GL_FALSE, glm::value_ptr(reproject));
    glUniform1f(composite_.loc("uGlowStrength"), 0.8f);
    glUniform1i(composite_.loc("uGradingOn"), post.grading ? 1 : 0);
    glUniform1f(composite_.loc("uExposure"), post.exposure);
    glUniform3fv(composite_.loc("uBalance"), 1, glm::value_ptr(post.balance));
    glUniform1f(composite_.loc("uSaturation"), post.saturation);
    glUniform1i(composite_.loc("uOutlineOn"), list.outlined.empty() ? 0 : 1);
    glUniform1f(composite_.loc("uOutlineWidth"),
                list.maxOutlineWidth * float(scene_.width) / float(std::max(1, screenW)));
    fullscreen();

    GLuint finalImage = graded.color;
    if (temporal) {
        Target& history = history_[1 - historyIndex_];
        glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
        glUseProgram(temporal_.id);
        bind(temporal_, 0, "uCurrent", ldr_.color);
        bind(temporal_, 1, "uHistory", history.color);
        bind(temporal_, 2, "uDepth", scene_.depth);
        glUniformMatrix4fv(temporal_.loc("uReproject"), 1, GL_FALSE, glm::value_ptr(reproject));
        glUniform2f(temporal_.loc("uTexel"), 1.f / float(out.width), 1.f / float(out.height));
        glUniform1f(temporal_.loc("uBlend"), kTemporalBlend);
        glUniform1i(temporal_.loc("uHistoryValid"), historyValid_ ? 1 : 0);
        fullscreen();
        finalImage = out.color;
        historyIndex_ = 1 - historyIndex_;
    }

    // To the window: FXAA or a plain scale.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW, screenH);
    glUseProgram(final_.id);
    bind(final_, 0, "uImage", finalImage);
    glUniform2f(final_.loc("uTexel"), 1.f / float(ldr_.width), 1.f / float(ldr_.height));
    bool fxaa = post.antialiasing == AA::FXAA;
    glUniform1i(final_.loc("uFxaa"), fxaa ? 1 : 0);
    fullscreen();

    if (haveView) {
        prevViewProj_ = list.camera.unjitteredViewProj;
        historyValid_ = true;
    } else {
        historyValid_ = false;
    }
}

void SceneRenderer::render(const DrawList& list, const RenderSettings& quality,
                           const PostSettings& post, int screenW, int screenH, int renderW,
                           int renderH) {
    if (!ready_ || screenW <= 0 || screenH <= 0) return;
    drawCalls_ = 0;
    renderW = std::max(1, renderW);
    renderH = std::max(1, renderH);
    if (renderW != scene_.width || renderH != scene_.height) {
        std::string error;
        if (!makeTargets(renderW, renderH, error)) {
            debugErrors() += error;
            freeTargets();
            return;
        }
    }
    uploadInstances(list);
    if (list.hasCamera && list.shadowLight >= 0 && quality.shadowMapSize > 0)
        shadowPass(list, quality.shadowMapSize);
    else if (quality.shadowMapSize == 0 && shadowSize_ > 0) {
        gl::destroyFramebuffer(shadowFbo_);
        gl::destroyTexture(shadowTex_);
        shadowSize_ = 0;
    }
    scenePass(list, post);
    maskPass(list);
    postPasses(list, post, screenW, screenH);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    ++frame_;
}

}  // namespace pf::render
