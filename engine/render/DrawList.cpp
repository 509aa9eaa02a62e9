#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace pf::render {

namespace {

constexpr float kHandHeldReach = 1.5f;  // a spot light this close to the eye is the flashlight

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        for (int i = 0; i < 3; ++i) {
            Vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
            Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
            planes[i * 2] = w + row;
            planes[i * 2 + 1] = w - row;
        }
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    bool touches(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// A camera or light looks along its +Z; GL views look along -Z, hence the mirror.
glm::mat4 viewFrom(const Vec3& position, const Quat& rotation) {
    glm::mat4 world = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

float maxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

int shapeKey(MeshRenderer::Shape s, bool mirrored) { return int(s) * 2 + (mirrored ? 1 : 0); }

}  // namespace

int DrawList::drawCalls() const {
    return int(opaque.size() + transparent.size() + shadowCasters.size() + outlined.size()) +
           (particles.empty() ? 0 : 1);
}

void DrawList::clear() {
    hasCamera = false;
    cameraComponent = nullptr;
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    outlined.clear();
    lights.clear();
    particles.clear();
    shadowLight = -1;
    maxOutlineWidth = 0;
    stats = {};
}

DrawListBuilder::Kind DrawListBuilder::kindOf(const Component& c) {
    const ClassInfo* info = c.classInfo();
    auto it = kinds_.find(info);
    if (it != kinds_.end()) return it->second;
    Kind k = Kind::Other;
    if (dynamic_cast<const MeshRenderer*>(&c))
        k = Kind::Shape;
    else if (dynamic_cast<const Light*>(&c))
        k = Kind::Lamp;
    else if (dynamic_cast<const Outline*>(&c))
        k = Kind::Outliner;
    else if (dynamic_cast<const Camera*>(&c))
        k = Kind::Eye;
    else if (dynamic_cast<const SceneLighting*>(&c))
        k = Kind::Lighting;
    // Components made without the class table have no info; never cache those.
    if (info) kinds_.emplace(info, k);
    return k;
}

void DrawListBuilder::build(const Scene& scene, const BuildOptions& opt, DrawList& out) {
    out.clear();
    visible_.clear();
    casters_.clear();
    lightCandidates_.clear();
    outlines_.clear();

    const Camera* camera = nullptr;
    const SceneLighting* lighting = nullptr;
    for (const GameObject* o : scene.objects()) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        for (const auto& holder : o->components()) {
            const Component& c = *holder;
            if (!c.alive()) continue;
            switch (kindOf(c)) {
                case Kind::Shape: {
                    auto& r = static_cast<const MeshRenderer&>(c);
                    if (!r.enabled) break;
                    ++out.stats.renderers;
                    glm::mat4 m = o->transform().localToWorld();
                    visible_.push_back({&r, m, 0, glm::determinant(glm::mat3(m)) < 0, nullptr});
                    break;
                }
                case Kind::Lamp: {
                    auto& l = static_cast<const Light&>(c);
                    if (!l.enabled || l.intensity <= 0) break;
                    ++out.stats.lightsSeen;
                    lightCandidates_.push_back(
                        {&l, o->transform().position(), o->transform().rotation(), 0});
                    break;
                }
                case Kind::Outliner: {
                    auto& ol = static_cast<const Outline&>(c);
                    if (ol.enabled) outlines_.push_back(&ol);
                    break;
                }
                case Kind::Eye: {
                    // Same choice as Camera::main(): the enabled camera of highest depth,
                    // the first one in scene order on a tie.
                    auto& cam = static_cast<const Camera&>(c);
                    if (cam.enabled && (!camera || cam.depth > camera->depth)) camera = &cam;
                    break;
                }
                case Kind::Lighting:
                    if (!lighting) lighting = static_cast<const SceneLighting*>(&c);
                    break;
                case Kind::Other:
                    break;
            }
        }
    }

    if (lighting) {
        out.clearColor = lighting->clearColor;
        out.ambient = rgb(lighting->ambient);
        out.fogColor = rgb(lighting->fogColor);
        out.fogDensity = std::max(0.f, lighting->fogDensity);
    } else {
        SceneLighting defaults;
        out.ambient = rgb(defaults.ambient);
        out.fogColor = rgb(defaults.fogColor);
        out.fogDensity = defaults.fogDensity;
        out.clearColor = camera ? camera->backgroundColor : defaults.clearColor;
    }
    if (!camera) return;

    // The view.
    ViewData& v = out.camera;
    out.hasCamera = true;
    out.cameraComponent = camera;
    const Transform& ct = camera->transform();
    v.position = ct.position();
    Quat camRot = ct.rotation();
    v.forward = camRot * Vec3(0, 0, 1);
    v.nearClip = std::max(1e-3f, camera->nearClip);
    v.farClip = std::max(v.nearClip * 2, camera->farClip);
    v.fieldOfView = std::clamp(camera->fieldOfView, 1.f, 179.f);
    v.aspect = opt.height > 0 ? float(opt.width) / float(opt.height) : 1.f;
    v.view = viewFrom(v.position, camRot);
    v.proj = glm::perspective(glm::radians(v.fieldOfView), v.aspect, v.nearClip, v.farClip);
    v.unjitteredViewProj = v.proj * v.view;
    if (opt.jitter != Vec2(0) && opt.width > 0 && opt.height > 0) {
        // Clip w is minus the view depth, hence the minus: the picture moves by +jitter.
        v.proj[2][0] -= opt.jitter.x * 2.f / float(opt.width);
        v.proj[2][1] -= opt.jitter.y * 2.f / float(opt.height);
    }
    v.viewProj = v.proj * v.view;
    Frustum frustum(v.unjitteredViewProj);

    // Lights worth shading with: every directional light, then the nearest and strongest
    // lights whose reach touches the view.
    for (LightCandidate& lc : lightCandidates_) {
        const Light& l = *lc.light;
        if (l.type == Light::Type::Directional) {
            lc.score = 1e9f * l.intensity;
            continue;
        }
        float range = std::max(0.01f, l.range);
        if (!frustum.touches(lc.position, range)) {
            lc.score = -1;
            continue;
        }
        Vec3 d = lc.position - v.position;
        lc.score = l.intensity * range * range / (range * range + glm::dot(d, d));
    }
    std::sort(lightCandidates_.begin(), lightCandidates_.end(),
              [](const LightCandidate& a, const LightCandidate& b) { return a.score > b.score; });
    int wanted = std::clamp(opt.maxLights, 0, kMaxLights);
    for (const LightCandidate& lc : lightCandidates_) {
        if (int(out.lights.size()) >= wanted || lc.score < 0) break;
        const Light& l = *lc.light;
        LightData d;
        d.type = l.type;
        d.position = lc.position;
        d.rotation = glm::normalize(lc.rotation);
        d.direction = d.rotation * Vec3(0, 0, 1);
        d.color = rgb(l.color) * l.intensity;
        d.range = std::max(0.01f, l.range);
        float half = glm::radians(std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f);
        d.cosOuter = std::cos(half);
        // The inner cone is a little over half the outer one: a soft rim like a real torch.
        d.cosInner = std::cos(half * 0.55f);
        d.shadowed = l.shadows;
        out.lights.push_back(d);
    }

    // One shadow map: a flagged spot light nearest the eye, else a flagged directional
    // light, else the hand-held spot light (the flashlight) when the scene flags none.
    if (opt.shadows) {
        float best = 1e30f;
        for (int i = 0; i < int(out.lights.size()); ++i) {
            const LightData& l = out.lights[i];
            float dist = glm::length(l.position - v.position);
            float rank = -1;
            if (l.type == Light::Type::Spot && l.shadowed)
                rank = dist;
            else if (l.type == Light::Type::Directional && l.shadowed)
                rank = 1e6f;
            else if (l.type == Light::Type::Spot && dist < kHandHeldReach)
                rank = 1e7f + dist;
            if (rank >= 0 && rank < best) best = rank, out.shadowLight = i;
        }
    }
    for (int i = 0; i < int(out.lights.size()); ++i) out.lights[i].shadowed = i == out.shadowLight;

    // Cull, then sort opaque shapes by batch and front to back, transparent ones back to front.
    std::vector<Pending>& all = visible_;
    order_.clear();
    for (int i = 0; i < int(all.size()); ++i) {
        Pending& p = all[i];
        Vec3 centre(p.model[3]);
        float radius = ShapeBoundRadius(p.renderer->shape) * maxScale(p.model);
        p.depth = glm::dot(centre - v.position, v.forward);
        if (p.renderer->castShadows && p.renderer->color.a >= 0.999f) casters_.push_back(p);
        if (!frustum.touches(centre, radius)) {
            ++out.stats.culled;
            continue;
        }
        order_.push_back(i);
    }
    auto transparent = [&](int i) { return all[i].renderer->color.a < 0.999f; };
    auto split =
        std::stable_partition(order_.begin(), order_.end(), [&](int i) { return !transparent(i); });
    std::sort(order_.begin(), split, [&](int a, int b) {
        int ka = shapeKey(all[a].renderer->shape, all[a].mirrored);
        int kb = shapeKey(all[b].renderer->shape, all[b].mirrored);
        return ka != kb ? ka < kb : all[a].depth < all[b].depth;
    });
    std::sort(split, order_.end(), [&](int a, int b) { return all[a].depth > all[b].depth; });

    auto emit = [&out](std::vector<Batch>& batches, const Pending& p, const float color[4],
                       const float emission[4]) {
        Instance inst;
        std::memcpy(inst.model, &p.model[0][0], sizeof inst.model);
        std::memcpy(inst.color, color, sizeof inst.color);
        std::memcpy(inst.emission, emission, sizeof inst.emission);
        int index = int(out.instances.size());
        out.instances.push_back(inst);
        MeshRenderer::Shape shape = p.renderer->shape;
        if (!batches.empty() && batches.back().shape == shape &&
            batches.back().mirrored == p.mirrored &&
            batches.back().first + batches.back().count == index) {
            ++batches.back().count;
        } else {
            batches.push_back({shape, p.mirrored, index, 1});
        }
    };
    auto emitShape = [&](std::vector<Batch>& batches, const Pending& p) {
        const MeshRenderer& r = *p.renderer;
        float color[4] = {r.color.r, r.color.g, r.color.b, std::clamp(r.color.a, 0.f, 1.f)};
        float emission[4] = {r.emission.r, r.emission.g, r.emission.b, 0};
        emit(batches, p, color, emission);
    };
    for (auto it = order_.begin(); it != split; ++it) emitShape(out.opaque, all[*it]);
    for (auto it = split; it != order_.end(); ++it) emitShape(out.transparent, all[*it]);

    // Outlined shapes: an enabled outline marks its own object's shapes and its children's.
    if (!outlines_.empty()) {
        for (int i : order_) {
            const Pending& p = all[i];
            const Outline* found = nullptr;
            for (const Transform* t = &p.renderer->transform(); t && !found; t = t->parent())
                for (const Outline* ol : outlines_)
                    if (&ol->gameObject() == &t->gameObject()) found = ol;
            if (!found) continue;
            float width = std::clamp(found->width, 0.f, 32.f);
            if (width <= 0 || found->color.a <= 0) continue;
            float color[4] = {found->color.r, found->color.g, found->color.b, found->color.a};
            float extra[4] = {0, 0, 0, width};
            emit(out.outlined, p, color, extra);
            out.maxOutlineWidth = std::max(out.maxOutlineWidth, width);
        }
    }

    // Shadow casters near the shadowed light, grouped by shape.
    if (out.shadowLight >= 0) {
        const LightData& l = out.lights[out.shadowLight];
        if (l.type == Light::Type::Directional) {
            out.shadowExtent = std::max(2.f, opt.shadowDistance);
            Vec3 centre = v.position + v.forward * (out.shadowExtent * 0.3f);
            glm::mat4 view = viewFrom(centre - l.direction * 60.f, l.rotation);
            float half = out.shadowExtent * 0.5f;
            out.shadowViewProj = glm::ortho(-half, half, -half, half, 0.5f, 120.f) * view;
            out.shadowFov = 0;
        } else {
            float fov = std::min(170.f, glm::degrees(std::acos(l.cosOuter)) * 2.f + 4.f);
            out.shadowFov = fov;
            out.shadowViewProj = glm::perspective(glm::radians(fov), 1.f, 0.05f, l.range) *
                                 viewFrom(l.position, l.rotation);
        }
        Frustum lightView(out.shadowViewProj);
        std::sort(casters_.begin(), casters_.end(), [](const Pending& a, const Pending& b) {
            return shapeKey(a.renderer->shape, a.mirrored) <
                   shapeKey(b.renderer->shape, b.mirrored);
        });
        const float none[4] = {0, 0, 0, 0};
        for (const Pending& p : casters_)
            if (lightView.touches(Vec3(p.model[3]),
                                  ShapeBoundRadius(p.renderer->shape) * maxScale(p.model)))
                emit(out.shadowCasters, p, none, none);
    }
}

}  // namespace pf::render
