#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystemImpl.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UiSystem.h"
#include "platform/postfx.h"

namespace pf {

namespace {
constexpr int kErrorsLogged = 10;  // after that only counted, so a broken driver cannot flood
}

Renderer::Renderer() = default;

Renderer::~Renderer() { releaseGpu(); }

void Renderer::releaseGpu() {
    // No context means nothing was started, so a repeated call does nothing.
    if (!context_) return;
    // The widgets' layout stops measuring with a font that is going.
    if (Engine* e = Engine::currentOrNull())
        if (auto* ui = e->service<UiSystem>(); ui && &ui->fontMetrics() == &widgets_)
            ui->setFontMetrics(nullptr);
    widgets_.breakLinesWith(nullptr);
    // Deleting in another (or no) context would free someone else's names.
    if (SDL_GL_GetCurrentContext() == context_) {
        widgets_.shutdown();
        scene_.shutdown();
    }
    context_ = nullptr;
}

render::RenderSettings Renderer::quality() const {
    return render::SettingsFromPreset(CurrentQualityPreset());
}

render::PostSettings Renderer::post(const render::RenderSettings& q) const {
    render::PostSettings p = render::ResolvePost(ActivePostProfile(), ActiveAntialiasing(), q);
    p.brightness = brightness();
    return p;
}

// Read again only when the preferences change; a stored value out of range is held to it.
float Renderer::brightness() const {
    const PrefsStore& store = Prefs::store();
    if (store.revision() != brightnessRevision_) {
        brightnessRevision_ = store.revision();
        const float b = store.getFloat(Brightness::kKey, Brightness::kDefault);
        brightness_ = std::isfinite(b) ? std::clamp(b, Brightness::kMin, Brightness::kMax)
                                       : Brightness::kDefault;
    }
    return brightness_;
}

render::BuildOptions Renderer::options(const render::RenderSettings& q, int width, int height) {
    render::BuildOptions opt;
    opt.width = width;
    opt.height = height;
    opt.maxLights = q.maxLights;
    opt.shadows = q.shadowMapSize > 0;
    opt.lampShadows = q.lampShadowMapSize > 0;
    opt.shadowDistance = q.shadowDistance;
    opt.contactShadows = q.contactShadows;
    return opt;
}

void Renderer::buildDrawList(Scene& scene, int renderWidth, int renderHeight) {
    // Builds without jitter and without particles; endOfFrame adds both.
    builder_.build(scene, options(quality(), renderWidth, renderHeight), list_);
}

void Renderer::gatherParticles() {
    // Cleared before the early return, so a frame without emitters or camera does not show the
    // last frame's particles. Call this after the build, which settles hasCamera.
    list_.particles.clear();
    ParticleSystems* ps = ParticleSystems::current();
    if (!ps || !list_.hasCamera) return;
    for (const ParticleSystemImpl* e : ps->emitters()) {
        if (!e->alive() || !e->gameObject().activeInHierarchy()) continue;
        const Particle* p = e->particles();
        // The sign of the size carries the look: a soft particle of size 0.5 is stored as -0.5,
        // any other look as +0.5.
        const float look = e->look == ParticleSystemImpl::Look::Soft ? -1.f : 1.f;
        for (int i = 0, n = e->particleCount(); i < n; ++i)
            list_.particles.push_back({e->worldPosition(p[i]), look * p[i].size, p[i].color});
    }
}

bool Renderer::startGpu() {
    void* current = SDL_GL_GetCurrentContext();
    if (!current) return false;
    if (context_ == current && scene_.ready()) return true;
    if (failed_) return false;
    releaseGpu();
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    gl::Dialect dialect =
        profile == SDL_GL_CONTEXT_PROFILE_ES ? gl::Dialect::Es30 : gl::Dialect::Core33;
    std::string error;
    render::MaterialTable materials;
    if (!render::LoadMaterials(contentDir_ + "/materials.json", materials, error) ||
        !scene_.init(dialect, materials, error) ||
        !widgets_.init(window_, dialect, contentDir_, error)) {
        gpuError_ = "renderer: " + error;
        Debug::LogError(gpuError_);
        scene_.shutdown();
        failed_ = true;
        return false;
    }
    context_ = current;
    if (!loggedDriver_) {
        // Once per run: which driver a player's report came from.
        loggedDriver_ = true;
        auto text = [](GLenum name) {
            const GLubyte* s = glGetString(name);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("unknown");
        };
        Debug::Log("renderer: " + text(GL_RENDERER) + ", " + text(GL_VERSION));
    }
    return true;
}

void Renderer::endOfFrame() {
    Engine* engine = Engine::currentOrNull();
    if (!drawing_ || !engine || engine->skipping() || !startGpu()) return;  // a skip is not shown
    const int w = std::max(1, engine->screenWidth), h = std::max(1, engine->screenHeight);

    render::RenderSettings q = quality();
    int rw = std::max(1, int(std::lround(float(w) * q.resolutionScale)));
    int rh = std::max(1, int(std::lround(float(h) * q.resolutionScale)));
    render::PostSettings p = post(q);
    render::BuildOptions opt = options(q, rw, rh);
    opt.jitter = scene_.nextJitter(p.antialiasing == PostProcessLayer::Antialiasing::TAA);
    builder_.build(engine->scene(), opt, list_);
    gatherParticles();

    scene_.render(list_, q, p, w, h, rw, rh);
    const float dt = float(engine->time().unscaledDeltaTime);
    auto* ui = engine->service<UiSystem>();
    // Boxes fit the glyphs that are drawn in them: the estimate of the system font measures
    // as in a headless run; any other font measures for itself from the next frame on.
    if (ui) {
        ui->setFontMetrics(widgets_.measuresAsEstimated() ? nullptr : &widgets_);
        widgets_.breakLinesWith(&ui->fontMetrics());
    }
    auto* ads = engine->service<AdsService>();
    static const std::vector<ui::DrawItem> kNoAdvert;
    const std::vector<ui::DrawItem>& card = ads ? advert_.build(*ads, w, h) : kNoAdvert;
    if (card.empty()) {
        if (ui) widgets_.draw(ui->drawList(), w, h, dt);
    } else {
        withAdvert_.clear();
        if (ui) withAdvert_.insert(withAdvert_.end(), ui->drawList().begin(), ui->drawList().end());
        withAdvert_.insert(withAdvert_.end(), card.begin(), card.end());
        widgets_.draw(withAdvert_, w, h, dt);
    }

    std::string errors = scene_.takeErrors();
    if (!errors.empty()) {
        if (errorCount_ < kErrorsLogged) Debug::LogError("renderer: " + errors);
        ++errorCount_;
    }
}

PF_REGISTER_SYSTEM(Renderer, 90);

}  // namespace pf
