#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace pf::render {

namespace {

constexpr int kInstanceAttrib = 3;  // first of the six per-instance attributes

// One string for the whole process, filled by the driver callback and by failures inside a frame,
// and emptied by takeErrors. As a local static it exists from its first use on.
std::string& debugErrors() {
    static std::string errors;
    return errors;
}

#if !defined(PF_GLES) && !defined(NDEBUG)
void APIENTRY onDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei,
                             const GLchar* message, const void*) {
    // Lets through real errors and anything of high severity; hints and performance notes are
    // dropped.
    if (type != GL_DEBUG_TYPE_ERROR && severity != GL_DEBUG_SEVERITY_HIGH) return;
    std::string& e = debugErrors();
    // The limit is tested before appending, so the text can pass 4096 by one message but cannot
    // grow without end when a driver repeats itself.
    if (e.size() < 4096) e += std::string(e.empty() ? "" : "; ") + message;
}
#endif

// Asks for the extensions one by one, because a core profile no longer offers them as a single
// string.
bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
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
        GlProgram* program;
        const char* name;
    } wants[] = {
        {&depth_, "depth"}, {&mask_, "mask"}, {&contact_, "contact"}, {&particles_, "particles"}};
    for (const Want& w : wants) {
        if (!w.program->build(w.name, dialect, error)) {
            shutdown();
            return false;
        }
    }
    if (!litVariants_.build("lit", dialect, error) || !post_.init(dialect, error)) {
        shutdown();
        return false;
    }
    makeMeshes();
    makeParticleQuad();
    glBindVertexArray(0);

    dummyShadow_ = MakeShadowTexture(1);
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

void SceneRenderer::makeMeshes() {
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
}

void SceneRenderer::makeParticleQuad() {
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
    for (const GlProgram& lit : litVariants_.programs) {
        glUseProgram(lit.id);
        glUniform4fv(lit.loc(Uniform::MaterialA), MeshRenderer::kMaterialCount, a);
        glUniform1fv(lit.loc(Uniform::MaterialGloss), MeshRenderer::kMaterialCount, gloss);
    }
    glUseProgram(0);
}

void SceneRenderer::freeTargets() {
    for (GlTarget* t : {&scene_, &maskTarget_}) DestroyTarget(*t);
    gl::destroyFramebuffer(contactFbo_);
    post_.freeTargets();
}

void SceneRenderer::shutdown() {
    if (!ready_ && litVariants_.programs.empty() && !meshes_[0].vao) return;
    freeTargets();
    litVariants_.destroy();
    for (GlProgram* p : {&depth_, &mask_, &contact_, &particles_}) p->destroy();
    post_.shutdown();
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
    torchShadow_.free();
    lampShadow_.free();
    gl::destroyTexture(dummyShadow_);
    gl::destroyTexture(detailTex_);
    ready_ = false;
}

bool SceneRenderer::makeTargets(int w, int h, std::string& error) {
    freeTargets();
    GLenum hdr = floatTargets_ ? GL_RGBA16F : GL_RGB10_A2;
    GLenum hdrType = floatTargets_ ? GL_HALF_FLOAT : GL_UNSIGNED_INT_2_10_10_10_REV;
    scene_ = {
        gl::createFramebuffer(), MakeTexture(hdr, GL_RGBA, hdrType, w, h, GL_LINEAR),
        MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, w, h, GL_NEAREST), w,
        h};
    if (!AttachTarget(scene_.fbo, scene_.color, scene_.depth, "scene", error)) return false;
    scene_.emission = MakeTexture(hdr, GL_RGBA, hdrType, w, h, GL_LINEAR);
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
    if (!AttachTarget(contactFbo_, scene_.color, 0, "contact shadows", error)) return false;
    // The outline mask shares the scene's depth so hidden parts leave no mark.
    maskTarget_ = {gl::createFramebuffer(),
                   MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, GL_NEAREST), 0, w, h};
    if (!AttachTarget(maskTarget_.fbo, maskTarget_.color, scene_.depth, "outline mask", error))
        return false;
    return post_.makeTargets(w, h, hdr, hdrType, error);
}

std::string SceneRenderer::takeErrors() {
    std::string out;
    // Swapping takes the text and leaves the shared string empty, so each message is handed over
    // once.
    out.swap(debugErrors());
    std::string polled = gl::takeErrors("frame");
    if (!polled.empty()) out += (out.empty() ? "" : "; ") + polled;
    return out;
}

// Puts the instances of all batches into one buffer, once per frame; shadow, scene, contact and
// outline batches then pick their ranges from it. It has to run before the first drawBatches.
void SceneRenderer::uploadInstances(const DrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = list.instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) {
        // At least doubles, so a slowly growing scene does not reallocate every frame: with room
        // for 1000 bytes and 1100 needed, it makes 2000.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), list.instances.data());
}

// Draws each batch with one instanced call. The caller has already bound the target, chosen the
// program, set its matrix and set depth, culling and blending.
void SceneRenderer::drawBatches(const std::vector<Batch>& batches) {
    const auto stride = GLsizei(sizeof(Instance));
    for (const Batch& b : batches) {
        const Mesh& m = meshes_[int(b.shape)];
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The GL versions used here have no draw call that starts at a later instance, so the
        // attribute pointers are moved instead. For a batch starting at instance 10, the third
        // attribute begins at 10 * sizeof(Instance) + 32 bytes.
        size_t base = size_t(b.first) * sizeof(Instance);
        for (int a = 0; a < 6; ++a)
            glVertexAttribPointer(GLuint(kInstanceAttrib + a), 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + size_t(a) * 16));
        // Mirrored shapes (negative scale) wind their front faces the other way.
        glFrontFace(b.mirrored ? GL_CW : GL_CCW);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, b.count);
        ++drawCalls_;
    }
    // Back to the usual winding, or a mirrored last batch would turn culling around in the next
    // pass.
    glFrontFace(GL_CCW);
}

void SceneRenderer::ShadowTarget::resize(int wanted) {
    if (wanted == size) return;
    free();
    if (wanted <= 0) return;
    texture = MakeShadowTexture(wanted);
    fbo = gl::createFramebuffer();
    std::string error;
    if (!AttachTarget(fbo, 0, texture, "shadow map", error)) debugErrors() += error;
    size = wanted;
}

void SceneRenderer::ShadowTarget::free() {
    gl::destroyFramebuffer(fbo);
    gl::destroyTexture(texture);
    size = 0;
}

void SceneRenderer::updateShadowMaps(const DrawList& list, const RenderSettings& quality) {
    const struct {
        const ShadowView& view;
        ShadowTarget& target;
        int size;
    } maps[] = {{list.shadow, torchShadow_, quality.shadowMapSize},
                {list.lampShadow, lampShadow_, quality.lampShadowMapSize}};
    for (const auto& m : maps) {
        // A preset without the map lets its memory go; a frame without the light keeps it.
        if (m.size <= 0)
            m.target.free();
        else if (list.hasCamera && m.view.light >= 0)
            shadowPass(m.view, m.target, m.size);
    }
}

void SceneRenderer::shadowPass(const ShadowView& view, ShadowTarget& target, int size) {
    target.resize(size);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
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
    glUniformMatrix4fv(depth_.loc(Uniform::ViewProj), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    drawBatches(view.casters);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::scenePass(const DrawList& list, const PostSettings& post) {
    clearScene(list);
    if (!list.hasCamera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // The lamps' maps this frame pick the program: one without a map reads none.
    const int torch = shadowedLight(list, list.shadow, torchShadow_);
    const int lamp = shadowedLight(list, list.lampShadow, lampShadow_);
    lit_ = &litVariants_[(torch >= 0 ? 1u : 0u) | (lamp >= 0 ? 2u : 0u)];
    glUseProgram(lit_->id);
    glUniform1i(lit_->loc(Uniform::ShadowLight), torch);
    glUniform1i(lit_->loc(Uniform::LampShadowLight), lamp);
    setView(list);
    setLights(list);
    setShadowing(list);
    drawOpaque(list, post);
    drawBlended(list);
}

void SceneRenderer::clearScene(const DrawList& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.width, scene_.height);
    Vec3 clear = LinearColor({list.clearColor.r, list.clearColor.g, list.clearColor.b});
    const float background[4] = {clear.x, clear.y, clear.z, 1}, nothing[4] = {0, 0, 0, 0};
    const float farthest = 1;
    glDepthMask(GL_TRUE);
    glClearBufferfv(GL_COLOR, 0, background);
    glClearBufferfv(GL_COLOR, 1, nothing);
    glClearBufferfv(GL_DEPTH, 0, &farthest);
}

void SceneRenderer::setView(const DrawList& list) {
    using U = Uniform;
    const ViewData& v = list.camera;
    glUniformMatrix4fv(lit_->loc(U::ViewProj), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(lit_->loc(U::Eye), 1, glm::value_ptr(v.position));
    Vec3 ambient = AmbientWithFloor(LinearColor(list.ambient));
    Vec3 fog = LinearColor(list.fogColor);
    glUniform3fv(lit_->loc(U::Ambient), 1, glm::value_ptr(ambient));
    glUniform3fv(lit_->loc(U::FogColor), 1, glm::value_ptr(fog));
    glUniform1f(lit_->loc(U::FogDensity), list.fogDensity);
}

void SceneRenderer::setLights(const DrawList& list) {
    using U = Uniform;
    float pos[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {}, col[kMaxLights * 4] = {},
                           cone[kMaxLights * 4] = {};
    int n = std::min(int(list.lights.size()), kMaxLights);
    for (int i = 0; i < n; ++i) {
        const LightData& l = list.lights[i];
        Vec3 c = LinearColor(l.color);
        float type = l.type == Light::Type::Directional ? 0.f
                     : l.type == Light::Type::Point     ? 1.f
                                                        : 2.f;
        std::memcpy(&pos[i * 4], glm::value_ptr(l.position), 12);
        pos[i * 4 + 3] = type;
        std::memcpy(&dir[i * 4], glm::value_ptr(l.direction), 12);
        dir[i * 4 + 3] = l.range;
        std::memcpy(&col[i * 4], glm::value_ptr(c), 12);
        cone[i * 4] = l.cosOuter;
        cone[i * 4 + 1] = std::max(l.cosInner, l.cosOuter + 1e-4f);
        cone[i * 4 + 2] = l.handHeld ? 1.f : 0.f;
    }
    glUniform1i(lit_->loc(U::LightCount), n);
    glUniform4fv(lit_->loc(U::LightPos), kMaxLights, pos);
    glUniform4fv(lit_->loc(U::LightDir), kMaxLights, dir);
    glUniform4fv(lit_->loc(U::LightColor), kMaxLights, col);
    glUniform4fv(lit_->loc(U::LightCone), kMaxLights, cone);
}

int SceneRenderer::shadowedLight(const DrawList& list, const ShadowView& view,
                                 const ShadowTarget& target) {
    const int i = view.light;
    if (i < 0 || i >= std::min(int(list.lights.size()), kMaxLights) || target.size <= 0) return -1;
    return list.lights[size_t(i)].shadowed ? i : -1;
}

void SceneRenderer::setShadowing(const DrawList& list) {
    using U = Uniform;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTex_);
    glUniform1i(lit_->loc(U::Detail), 1);
    setShadow(list.shadow, torchShadow_, 0, U::ShadowMap, U::ShadowViewProj, U::ShadowTexel,
              U::ShadowOffset);
    setShadow(list.lampShadow, lampShadow_, 2, U::LampShadowMap, U::LampShadowViewProj,
              U::LampShadowTexel, U::LampShadowOffset);
}

void SceneRenderer::setShadow(const ShadowView& view, const ShadowTarget& target, int unit,
                              Uniform map, Uniform viewProj, Uniform texel, Uniform offset) {
    bool shadowed = view.light >= 0 && target.size > 0;
    lit_->bindTexture(unit, map, shadowed ? target.texture : dummyShadow_);
    glUniformMatrix4fv(lit_->loc(viewProj), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    float step = shadowed ? 1.f / float(target.size) : 0.f;
    glUniform2f(lit_->loc(texel), step, step);
    // A texel's size in metres: grows with distance for a spot light, fixed for the sun.
    float perMetre = view.fov > 0 ? 2.f * std::tan(glm::radians(view.fov) * 0.5f) * step : 0.f;
    float constant = view.fov > 0 ? 0.f : view.extent * step;
    glUniform2f(lit_->loc(offset), perMetre, constant);
}

void SceneRenderer::drawOpaque(const DrawList& list, const PostSettings& post) {
    drawBatches(list.opaque);
    if (post.contactShadows && !list.contacts.empty()) {
        contactPass(list);
        glUseProgram(lit_->id);
    }
}

void SceneRenderer::contactPass(const DrawList& list) {
    using U = Uniform;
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
    glUniformMatrix4fv(contact_.loc(U::ViewProj), 1, GL_FALSE,
                       glm::value_ptr(list.camera.viewProj));
    glm::mat4 inv = glm::inverse(list.camera.viewProj);
    glUniformMatrix4fv(contact_.loc(U::InvViewProj), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform2f(contact_.loc(U::Texel), 1.f / float(scene_.width), 1.f / float(scene_.height));
    glUniform1f(contact_.loc(U::Strength), kContactStrength);
    contact_.bindTexture(5, U::Depth, scene_.depth);  // the lit pass keeps its shadow map on 0
    drawBatches(list.contacts);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
}

void SceneRenderer::drawBlended(const DrawList& list) {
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
    glUseProgram(lit_->id);
    drawBatches(list.transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::drawParticles(const DrawList& list) {
    using U = Uniform;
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
    glUniformMatrix4fv(particles_.loc(U::ViewProj), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glUniform3fv(particles_.loc(U::Eye), 1, glm::value_ptr(v.position));
    glUniform3fv(particles_.loc(U::CamRight), 1, glm::value_ptr(right));
    glUniform3fv(particles_.loc(U::CamUp), 1, glm::value_ptr(up));
    glUniform1f(particles_.loc(U::FogDensity), list.fogDensity);
    Vec3 ambient = LinearColor(list.ambient);
    glUniform3fv(particles_.loc(U::Ambient), 1, glm::value_ptr(ambient));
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
    glUniformMatrix4fv(mask_.loc(Uniform::ViewProj), 1, GL_FALSE,
                       glm::value_ptr(list.camera.viewProj));
    drawBatches(list.outlined);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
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
    updateShadowMaps(list, quality);
    scenePass(list, post);
    maskPass(list);
    const SceneImages images{scene_, maskTarget_.color,
                             torchShadow_.size > 0 ? torchShadow_.texture : 0, dummyShadow_};
    drawCalls_ += post_.run(list, post, images, screenW, screenH);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace pf::render
