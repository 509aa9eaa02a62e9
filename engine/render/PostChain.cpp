#include "engine/render/PostChain.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace pf::render {

namespace {

constexpr float kTemporalBlend = 0.1f;
constexpr float kBeamStrength = 0.06f;  // of the light a fog particle sends back to the eye

float halton(unsigned index, unsigned base) {
    float f = 1, r = 0;
    for (unsigned i = index; i > 0; i /= base) {
        f /= float(base);
        r += f * float(i % base);
    }
    return r;
}

}  // namespace

bool PostChain::init(gl::Dialect dialect, std::string& error) {
    shutdown();
    struct Want {
        GlProgram* program;
        const char* name;
    } wants[] = {{&ao_, "ao"},
                 {&temporal_, "temporal"},
                 {&glow_, "glow"},
                 {&blur_, "blur"},
                 {&fxaa_, "fxaa"}};
    for (const Want& w : wants) {
        if (!w.program->build(w.name, dialect, error)) {
            shutdown();
            return false;
        }
    }
    if (!composite_.build("composite", dialect, error) || !final_.build("final", dialect, error)) {
        shutdown();
        return false;
    }
    emptyVao_ = gl::createVertexArray();
    return true;
}

void PostChain::shutdown() {
    freeTargets();
    for (GlProgram* p : {&ao_, &temporal_, &glow_, &blur_, &fxaa_}) p->destroy();
    composite_.destroy();
    final_.destroy();
    gl::destroyVertexArray(emptyVao_);
}

bool PostChain::makeTargets(int w, int h, GLenum hdr, GLenum hdrType, std::string& error) {
    freeTargets();
    // The halo is soft: a quarter of the size is plenty.
    const int gw = std::max(1, w / 4), gh = std::max(1, h / 4);
    for (GlTarget* t : {&glowA_, &glowB_})
        if (!MakeColorTarget(*t, hdr, GL_RGBA, hdrType, gw, gh, GL_LINEAR, "glow", error))
            return false;
    // Occlusion is soft and broad: half the size, filtered back up, costs a quarter.
    const int aw = std::max(1, w / 2), ah = std::max(1, h / 2);
    if (!MakeColorTarget(aoTarget_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, aw, ah, GL_LINEAR,
                         "ambient occlusion", error))
        return false;
    for (GlTarget* t : {&ldr_, &history_[0], &history_[1], &smoothed_})
        if (!MakeColorTarget(*t, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, GL_LINEAR, "post",
                             error))
            return false;
    historyValid_ = false;
    return true;
}

void PostChain::freeTargets() {
    for (GlTarget* t :
         {&aoTarget_, &ldr_, &history_[0], &history_[1], &smoothed_, &glowA_, &glowB_})
        DestroyTarget(*t);
    historyValid_ = false;
}

Vec2 PostChain::nextJitter(bool temporal) const {
    if (!temporal) return Vec2(0);
    unsigned i = (frame_ % 8) + 1;
    return {halton(i, 2) - 0.5f, halton(i, 3) - 0.5f};
}

int PostChain::run(const DrawList& list, const PostSettings& post, const SceneImages& in,
                   int screenW, int screenH) {
    using AA = PostProcessLayer::Antialiasing;
    drawCalls_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    bool haveView = list.hasCamera;
    bool temporalAA = post.antialiasing == AA::TAA && haveView;
    glm::mat4 reproject(1);
    if (haveView && historyValid_)
        reproject = prevViewProj_ * glm::inverse(list.camera.unjitteredViewProj);

    bool ao = post.ao && haveView;
    if (ao) occlusion(list, in);
    glow(list, post, in);

    // With temporal AA the graded picture is blended into this frame's history.
    GlTarget& out = temporalAA ? history_[historyIndex_] : ldr_;
    GlTarget& graded = temporalAA ? ldr_ : out;
    composite(list, post, in, graded, reproject, ao, screenW);
    GLuint finalImage = graded.color;
    if (temporalAA) {
        temporal(in, out, reproject);
        finalImage = out.color;
        historyIndex_ = 1 - historyIndex_;
    }
    toWindow(post, finalImage, screenW, screenH);

    if (haveView) {
        prevViewProj_ = list.camera.unjitteredViewProj;
        historyValid_ = true;
    } else {
        historyValid_ = false;
    }
    ++frame_;
    return drawCalls_;
}

void PostChain::occlusion(const DrawList& list, const SceneImages& in) {
    using U = Uniform;
    glBindFramebuffer(GL_FRAMEBUFFER, aoTarget_.fbo);
    glViewport(0, 0, aoTarget_.width, aoTarget_.height);
    glUseProgram(ao_.id);
    ao_.bindTexture(0, U::Depth, in.scene.depth);
    glUniform2f(ao_.loc(U::Texel), 1.f / float(aoTarget_.width), 1.f / float(aoTarget_.height));
    const ViewData& v = list.camera;
    glUniform2f(ao_.loc(U::Clip), v.nearClip, v.farClip);
    float tanHalf = std::tan(glm::radians(v.fieldOfView) * 0.5f);
    glUniform2f(ao_.loc(U::TanHalf), tanHalf * v.aspect, tanHalf);
    glUniform1f(ao_.loc(U::Radius), 0.6f);
    fullscreen();
}

void PostChain::glow(const DrawList& list, const PostSettings& post, const SceneImages& in) {
    using U = Uniform;
    // Down to a quarter with the torch's beam added, then blurred across and down.
    glBindFramebuffer(GL_FRAMEBUFFER, glowA_.fbo);
    glViewport(0, 0, glowA_.width, glowA_.height);
    glUseProgram(glow_.id);
    glow_.bindTexture(0, U::Emission, in.scene.emission);
    glUniform2f(glow_.loc(U::EmissionTexel), 1.f / float(in.scene.width),
                1.f / float(in.scene.height));
    glow_.bindTexture(1, U::Depth, in.scene.depth);
    const LightData* torch = list.shadow.light >= 0 ? &list.lights[list.shadow.light] : nullptr;
    bool beam = post.beam && list.hasCamera && torch && torch->type == Light::Type::Spot &&
                in.torchShadow != 0 && list.fogDensity > 0;
    glow_.bindTexture(2, U::ShadowMap, beam ? in.torchShadow : in.noShadow);
    glUniform1i(glow_.loc(U::BeamOn), beam ? 1 : 0);
    if (beam) {
        glm::mat4 inv = glm::inverse(list.camera.viewProj);
        glUniformMatrix4fv(glow_.loc(U::InvViewProj), 1, GL_FALSE, glm::value_ptr(inv));
        glUniformMatrix4fv(glow_.loc(U::ShadowViewProj), 1, GL_FALSE,
                           glm::value_ptr(list.shadow.viewProj));
        glUniform3fv(glow_.loc(U::Eye), 1, glm::value_ptr(list.camera.position));
        glUniform4f(glow_.loc(U::BeamPos), torch->position.x, torch->position.y, torch->position.z,
                    torch->range);
        glUniform3fv(glow_.loc(U::BeamDir), 1, glm::value_ptr(torch->direction));
        Vec3 c = LinearColor(torch->color);
        glUniform3fv(glow_.loc(U::BeamColor), 1, glm::value_ptr(c));
        glUniform2f(glow_.loc(U::BeamCone), torch->cosOuter,
                    std::max(torch->cosInner, torch->cosOuter + 1e-4f));
        glUniform1f(glow_.loc(U::FogDensity), list.fogDensity);
        glUniform1f(glow_.loc(U::BeamStrength), kBeamStrength);
    }
    fullscreen();
    glUseProgram(blur_.id);
    glBindFramebuffer(GL_FRAMEBUFFER, glowB_.fbo);
    blur_.bindTexture(0, U::Image, glowA_.color);
    glUniform2f(blur_.loc(U::Step), 1.5f / float(glowA_.width), 0);
    fullscreen();
    glBindFramebuffer(GL_FRAMEBUFFER, glowA_.fbo);
    blur_.bindTexture(0, U::Image, glowB_.color);
    glUniform2f(blur_.loc(U::Step), 0, 1.5f / float(glowA_.height));
    fullscreen();
}

void PostChain::composite(const DrawList& list, const PostSettings& post, const SceneImages& in,
                          const GlTarget& graded, const glm::mat4& reproject, bool ao,
                          int screenW) {
    using U = Uniform;
    // Colour: motion blur, occlusion, grading, tone map, outline.
    const GlTarget& scene = in.scene;
    const bool blur = post.motionBlur && historyValid_ && list.hasCamera;
    const GlProgram& p =
        composite_[(blur ? 1u : 0u) | (ao ? 2u : 0u) | (list.outlined.empty() ? 0u : 4u)];
    glBindFramebuffer(GL_FRAMEBUFFER, graded.fbo);
    glViewport(0, 0, graded.width, graded.height);
    glUseProgram(p.id);
    p.bindTexture(0, U::Scene, scene.color);
    p.bindTexture(1, U::Depth, scene.depth);
    p.bindTexture(2, U::Ao, aoTarget_.color);
    p.bindTexture(3, U::Mask, in.outlineMask);
    p.bindTexture(4, U::Glow, glowA_.color);
    glUniform2f(p.loc(U::Texel), 1.f / float(scene.width), 1.f / float(scene.height));
    glUniform1f(p.loc(U::AoIntensity), post.aoIntensity);
    glUniform1f(p.loc(U::BlurIntensity), post.motionBlurIntensity);
    glUniformMatrix4fv(p.loc(U::Reproject), 1, GL_FALSE, glm::value_ptr(reproject));
    glUniform1f(p.loc(U::GlowStrength), 0.8f);
    glUniform1i(p.loc(U::GradingOn), post.grading ? 1 : 0);
    glUniform1f(p.loc(U::Exposure), post.exposure);
    glUniform3fv(p.loc(U::Balance), 1, glm::value_ptr(post.balance));
    glUniform1f(p.loc(U::Saturation), post.saturation);
    glUniform1f(p.loc(U::OutlineWidth),
                list.maxOutlineWidth * float(scene.width) / float(std::max(1, screenW)));
    fullscreen();
}

void PostChain::temporal(const SceneImages& in, const GlTarget& out, const glm::mat4& reproject) {
    using U = Uniform;
    const GlTarget& history = history_[1 - historyIndex_];
    glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
    glUseProgram(temporal_.id);
    temporal_.bindTexture(0, U::Current, ldr_.color);
    temporal_.bindTexture(1, U::History, history.color);
    temporal_.bindTexture(2, U::Depth, in.scene.depth);
    glUniformMatrix4fv(temporal_.loc(U::Reproject), 1, GL_FALSE, glm::value_ptr(reproject));
    glUniform2f(temporal_.loc(U::Texel), 1.f / float(out.width), 1.f / float(out.height));
    glUniform1f(temporal_.loc(U::Blend), kTemporalBlend);
    glUniform1i(temporal_.loc(U::HistoryValid), historyValid_ ? 1 : 0);
    fullscreen();
}

void PostChain::toWindow(const PostSettings& post, GLuint image, int screenW, int screenH) {
    using U = Uniform;
    // FXAA or a plain scale.
    bool fxaa = post.antialiasing == PostProcessLayer::Antialiasing::FXAA;
    if (fxaa && (ldr_.width != screenW || ldr_.height != screenH)) {
        // Smoothed at the 3D view's own size, then scaled: at half size a quarter of the work.
        glBindFramebuffer(GL_FRAMEBUFFER, smoothed_.fbo);
        glViewport(0, 0, smoothed_.width, smoothed_.height);
        glUseProgram(fxaa_.id);
        fxaa_.bindTexture(0, U::Image, image);
        glUniform2f(fxaa_.loc(U::Texel), 1.f / float(ldr_.width), 1.f / float(ldr_.height));
        fullscreen();
        image = smoothed_.color;
        fxaa = false;
    }
    const GlProgram& p = final_[(fxaa ? 1u : 0u) | (post.brightness != 1.f ? 2u : 0u)];
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW, screenH);
    glUseProgram(p.id);
    p.bindTexture(0, U::Image, image);
    glUniform2f(p.loc(U::Texel), 1.f / float(ldr_.width), 1.f / float(ldr_.height));
    glUniform1f(p.loc(U::Brightness), post.brightness);
    fullscreen();
}

void PostChain::fullscreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

}  // namespace pf::render
