#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ClassTable.h"
#include "engine/core/DrawingCamera.h"

namespace pf::render {

namespace {

constexpr float kHandHeldReach = 1.5f;  // a spot light this close to the eye is the flashlight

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

uint64_t shapeKey(MeshRenderer::Shape s, bool mirrored) {
    return uint64_t(int(s) * 2 + (mirrored ? 1 : 0));
}

// Sort keys: batch in the top bits, then depth, then the shape's index (24 bits).
constexpr int kIndexBits = 24;
constexpr uint64_t kIndexMask = (uint64_t(1) << kIndexBits) - 1;
uint64_t depthBits(float depth) {
    // Non-negative floats order like their bit patterns.
    uint32_t bits;
    float d = std::max(depth, 0.f);
    std::memcpy(&bits, &d, 4);
    return bits;
}

// Object to parent: rotation and scale in the columns, position in the last one.
glm::mat4 localMatrix(const Transform& t) {
    glm::mat3 r = glm::mat3_cast(t.localRotation());
    glm::mat4 m(1);
    m[0] = Vec4(r[0] * t.localScale().x, 0);
    m[1] = Vec4(r[1] * t.localScale().y, 0);
    m[2] = Vec4(r[2] * t.localScale().z, 0);
    m[3] = Vec4(t.localPosition(), 1);
    return m;
}

// Of several components, the one whose object comes first in scene order.
template <class T>
const T* firstInSceneOrder(const Scene& scene, const std::vector<const T*>& candidates) {
    if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();
    for (const GameObject* o : scene.objects())
        for (const T* c : candidates)
            if (&c->gameObject() == o) return c;
    return candidates.front();
}

// Emits one instance of `p` into `batches`, joining the last batch when it is of the same
// shape and winding and ends where this one starts.
void emit(DrawList& out, std::vector<Batch>& batches, const glm::mat4& model,
          MeshRenderer::Shape shape, bool mirrored, const float color[4], const float emission[4]) {
    Instance inst;
    std::memcpy(inst.model, &model[0][0], sizeof inst.model);
    std::memcpy(inst.color, color, sizeof inst.color);
    std::memcpy(inst.emission, emission, sizeof inst.emission);
    int index = int(out.instances.size());
    out.instances.push_back(inst);
    if (!batches.empty() && batches.back().shape == shape && batches.back().mirrored == mirrored &&
        batches.back().first + batches.back().count == index) {
        ++batches.back().count;
    } else {
        batches.push_back({shape, mirrored, index, 1});
    }
}

}  // namespace

Frustum::Frustum(const glm::mat4& m) {
    for (int i = 0; i < 3; ++i) {
        Vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
        Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[i * 2] = w + row;
        planes[i * 2 + 1] = w - row;
    }
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
}

bool Frustum::touches(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

int DrawList::drawCalls() const {
    return int(opaque.size() + transparent.size() + shadow.casters.size() +
               lampShadow.casters.size() + outlined.size() + contacts.size()) +
           (particles.empty() ? 0 : 1);
}

void DrawList::clear() {
    hasCamera = false;
    cameraComponent = nullptr;
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadow.light = lampShadow.light = -1;
    shadow.casters.clear();
    lampShadow.casters.clear();
    outlined.clear();
    contacts.clear();
    lights.clear();
    particles.clear();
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

void DrawListBuilder::visit(const GameObject& o, const glm::mat4& parentWorld,
                            const Outline* outline, DrawList& out) {
    if (!o.alive() || !o.activeInHierarchy()) return;  // and so is everything below it
    const glm::mat4 world = parentWorld * localMatrix(o.transform());
    const size_t firstShape = shapes_.size();
    const Outline* own = nullptr;
    for (const auto& holder : o.components()) {
        const Component& c = *holder;
        if (!c.alive()) continue;
        switch (kindOf(c)) {
            case Kind::Shape: {
                auto& r = static_cast<const MeshRenderer&>(c);
                if (!r.enabled) break;
                ++out.stats.renderers;
                shapes_.push_back({&r, outline, world, 0, glm::determinant(glm::mat3(world)) < 0});
                break;
            }
            case Kind::Lamp: {
                auto& l = static_cast<const Light&>(c);
                if (!l.enabled || l.intensity <= 0) break;
                ++out.stats.lightsSeen;
                lightCandidates_.push_back({&l, Vec3(world[3]), o.transform().rotation(), 0});
                break;
            }
            case Kind::Outliner: {
                auto& ol = static_cast<const Outline&>(c);
                if (!ol.enabled) break;
                if (ol.target)
                    targeted_.push_back(&ol);
                else  // of two on one object, the later one speaks
                    own = &ol;
                break;
            }
            case Kind::Eye:  // which camera draws is DrawingCamera's choice
                break;
            case Kind::Lighting:
                lightings_.push_back(static_cast<const SceneLighting*>(&c));
                break;
            case Kind::Other:
                break;
        }
    }
    // An outline marks its own object's shapes and everything below, unless a nearer one does.
    if (own) {
        outline = own;
        for (size_t i = firstShape; i < shapes_.size(); ++i) shapes_[i].outline = own;
    }
    for (const Transform* child : o.transform().children())
        visit(child->gameObject(), world, outline, out);
}

void DrawListBuilder::gather(const Scene& scene, DrawList& out) {
    shapes_.clear();
    lightCandidates_.clear();
    lightings_.clear();
    targeted_.clear();
    const glm::mat4 identity(1);
    for (const GameObject* o : scene.objects())
        if (!o->transform().parent()) visit(*o, identity, nullptr, out);
}

void DrawListBuilder::takeEnvironment(const Scene& scene, const Camera* camera, DrawList& out) {
    const SceneLighting* lighting = firstInSceneOrder(scene, lightings_);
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
}

void DrawListBuilder::setUpView(const Camera& camera, const BuildOptions& opt, DrawList& out) {
    ViewData& v = out.camera;
    out.hasCamera = true;
    out.cameraComponent = &camera;
    const Transform& ct = camera.transform();
    v.position = ct.position();
    Quat camRot = ct.rotation();
    v.forward = camRot * Vec3(0, 0, 1);
    v.nearClip = std::max(1e-3f, camera.nearClip);
    v.farClip = std::max(v.nearClip * 2, camera.farClip);
    v.fieldOfView = std::clamp(camera.fieldOfView, 1.f, 179.f);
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
}

// Every directional light, then the nearest and strongest lights whose reach touches the view.
void DrawListBuilder::chooseLights(const Frustum& view, const BuildOptions& opt, DrawList& out) {
    const ViewData& v = out.camera;
    for (LightCandidate& lc : lightCandidates_) {
        const Light& l = *lc.light;
        if (l.type == Light::Type::Directional) {
            lc.score = 1e9f * l.intensity;
            continue;
        }
        float range = std::max(0.01f, l.range);
        if (!view.touches(lc.position, range)) {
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
        d.handHeld =
            l.type == Light::Type::Spot && glm::distance(lc.position, v.position) < kHandHeldReach;
        out.lights.push_back(d);
    }
}

// One shadow map: a flagged spot light nearest the eye, else a flagged directional light,
// else the hand-held spot light (the flashlight) when the scene flags none.
void DrawListBuilder::chooseShadowLight(const BuildOptions& opt, DrawList& out) {
    if (opt.shadows) {
        float best = 1e30f;
        for (int i = 0; i < int(out.lights.size()); ++i) {
            const LightData& l = out.lights[i];
            float dist = glm::length(l.position - out.camera.position);
            float rank = -1;
            if (l.type == Light::Type::Spot && l.shadowed)
                rank = dist;
            else if (l.type == Light::Type::Directional && l.shadowed)
                rank = 1e6f;
            else if (l.type == Light::Type::Spot && dist < kHandHeldReach)
                rank = 1e7f + dist;
            if (rank >= 0 && rank < best) best = rank, out.shadow.light = i;
        }
    }
}

// The second map: of the lamps that ask for shadows (not the torch, not the sun), the one that
// matters most to this view, which is the first of them in the lights' order. The lamp that
// had it last frame keeps it until another matters half as much again, so walking between two
// lamps does not make their shadows pop from one to the other.
void DrawListBuilder::chooseLampShadow(const BuildOptions& opt, DrawList& out) {
    constexpr float kTakeOver = 1.5f;  // how much more another lamp must matter to take it
    int best = -1, kept = -1;
    if (opt.shadows && opt.lampShadows)
        for (int i = 0; i < int(out.lights.size()); ++i) {
            const LightData& l = out.lights[i];
            if (i == out.shadow.light || !l.shadowed || l.handHeld ||
                l.type == Light::Type::Directional)
                continue;
            if (best < 0) best = i;
            if (hadLamp_ && glm::distance(l.position, lampAt_) < 0.01f) kept = i;
        }
    // The lights are in the candidates' order, most important first.
    if (kept >= 0 &&
        lightCandidates_[size_t(kept)].score * kTakeOver >= lightCandidates_[size_t(best)].score)
        best = kept;
    out.lampShadow.light = best;
    hadLamp_ = best >= 0;
    if (hadLamp_) lampAt_ = out.lights[size_t(best)].position;
    for (int i = 0; i < int(out.lights.size()); ++i)
        out.lights[i].shadowed = i == out.shadow.light || i == out.lampShadow.light;
}

void DrawListBuilder::markTargets() {
    for (const Outline* ol : targeted_) {
        const Transform* target = &ol->target->transform();
        for (Shape& p : shapes_)
            for (const Transform* t = &p.renderer->transform(); t; t = t->parent())
                if (t == target) {
                    p.outline = ol;
                    break;
                }
    }
}

// Cull, then order opaque shapes by batch and front to back, transparent ones back to front,
// through one sort of packed keys. keys_ keeps the visible shapes in drawing order.
void DrawListBuilder::emitVisibleShapes(const Frustum& view, DrawList& out) {
    const ViewData& v = out.camera;
    keys_.clear();
    size_t transparentCount = 0;
    for (size_t i = 0; i < shapes_.size() && i <= kIndexMask; ++i) {
        Shape& p = shapes_[i];
        Vec3 centre(p.model[3]);
        p.depth = glm::dot(centre - v.position, v.forward);
        if (!view.touches(centre, ShapeBoundRadius(p.renderer->shape) * maxScale(p.model))) {
            ++out.stats.culled;
            continue;
        }
        if (p.renderer->color.a < 0.999f) {
            // After every opaque key; farthest first.
            keys_.push_back((uint64_t(1) << 63) |
                            ((0xffffffffull - depthBits(p.depth)) << kIndexBits) | i);
            ++transparentCount;
        } else {
            keys_.push_back((shapeKey(p.renderer->shape, p.mirrored) << 56) |
                            (depthBits(p.depth) << kIndexBits) | i);
        }
    }
    std::sort(keys_.begin(), keys_.end());
    const size_t opaqueCount = keys_.size() - transparentCount;
    for (size_t k = 0; k < keys_.size(); ++k) {
        const Shape& p = shapes_[keys_[k] & kIndexMask];
        const MeshRenderer& r = *p.renderer;
        float color[4] = {r.color.r, r.color.g, r.color.b, std::clamp(r.color.a, 0.f, 1.f)};
        // The lit pass reads the material from the emission's fourth place.
        float emission[4] = {r.emission.r, r.emission.g, r.emission.b, float(int(r.material))};
        emit(out, k < opaqueCount ? out.opaque : out.transparent, p.model, r.shape, p.mirrored,
             color, emission);
    }
}

// The visible shapes under an outline, in drawing order, with the outline's colour and width.
void DrawListBuilder::emitOutlines(DrawList& out) {
    for (uint64_t key : keys_) {
        const Shape& p = shapes_[key & kIndexMask];
        const Outline* ol = p.outline;
        if (!ol) continue;
        float width = std::clamp(ol->width, 0.f, 32.f);
        if (width <= 0 || ol->color.a <= 0) continue;
        float color[4] = {ol->color.r, ol->color.g, ol->color.b, ol->color.a};
        float extra[4] = {0, 0, 0, width};
        emit(out, out.outlined, p.model, p.renderer->shape, p.mirrored, color, extra);
        out.maxOutlineWidth = std::max(out.maxOutlineWidth, width);
    }
}

// Where a shadow map looks from: a sun's box round the eye, a spot light's cone, and for a
// lamp that shines all round, the wide cone under it (lamps hang from ceilings; what they
// light and shade is below them).
void DrawListBuilder::aimShadow(const BuildOptions& opt, const ViewData& v, const LightData& l,
                                ShadowView& shadow) {
    constexpr float kUnderLampFov = 130.f;
    if (l.type == Light::Type::Directional) {
        shadow.extent = std::max(2.f, opt.shadowDistance);
        Vec3 centre = v.position + v.forward * (shadow.extent * 0.3f);
        glm::mat4 view = viewFrom(centre - l.direction * 60.f, l.rotation);
        float half = shadow.extent * 0.5f;
        shadow.viewProj = glm::ortho(-half, half, -half, half, 0.5f, 120.f) * view;
        shadow.fov = 0;
    } else if (l.type == Light::Type::Point) {
        shadow.fov = kUnderLampFov;
        // Looking straight down, its up along the world's north.
        const Quat down = glm::angleAxis(glm::radians(90.f), Vec3(1, 0, 0));
        shadow.viewProj = glm::perspective(glm::radians(shadow.fov), 1.f, 0.05f, l.range) *
                          viewFrom(l.position, down);
    } else {
        shadow.fov = std::min(170.f, glm::degrees(std::acos(l.cosOuter)) * 2.f + 4.f);
        shadow.viewProj = glm::perspective(glm::radians(shadow.fov), 1.f, 0.05f, l.range) *
                          viewFrom(l.position, l.rotation);
    }
}

// Shadow casters in the shadowed light's view (in the camera's or not), grouped by shape.
void DrawListBuilder::emitShadowCasters(ShadowView& shadow, DrawList& out) {
    if (shadow.light < 0) return;
    Frustum lightView(shadow.viewProj);
    keys_.clear();
    for (size_t i = 0; i < shapes_.size() && i <= kIndexMask; ++i) {
        const Shape& p = shapes_[i];
        if (!p.renderer->castShadows || p.renderer->color.a < 0.999f) continue;
        if (lightView.touches(Vec3(p.model[3]),
                              ShapeBoundRadius(p.renderer->shape) * maxScale(p.model)))
            keys_.push_back((shapeKey(p.renderer->shape, p.mirrored) << 56) | i);
    }
    std::sort(keys_.begin(), keys_.end());
    const float none[4] = {0, 0, 0, 0};
    for (uint64_t key : keys_) {
        const Shape& p = shapes_[key & kIndexMask];
        emit(out, shadow.casters, p.model, p.renderer->shape, p.mirrored, none, none);
    }
}

namespace {
// Half extents of a unit shape in its own space; zero height for the flat ones.
Vec3 shapeHalfExtents(MeshRenderer::Shape s) {
    switch (s) {
        case MeshRenderer::Shape::Cylinder:
        case MeshRenderer::Shape::Capsule:
            return {0.5f, 1.f, 0.5f};
        case MeshRenderer::Shape::Plane:
            return {5.f, 0.f, 5.f};
        case MeshRenderer::Shape::Quad:
            return {0.5f, 0.5f, 0.f};
        default:
            return Vec3(0.5f);
    }
}
}  // namespace

// Under every solid shape of furniture size, a box reaching down from its underside: what lies
// in it darkens, most right under the shape and close to it. Floors, ceilings and long walls
// (over a few square metres, or over 4 m long) and flat shapes cast none.
void DrawListBuilder::emitContactShadows(const Frustum& view, DrawList& out) {
    constexpr float kMaxFootprint = 4.f;  // square metres
    constexpr float kMaxSpan = 2.f;       // metres from the middle to an end
    const float none[4] = {0, 0, 0, 0};
    for (const Shape& p : shapes_) {
        const MeshRenderer& r = *p.renderer;
        if (!r.castShadows || r.color.a < 0.999f || r.shape == MeshRenderer::Shape::Plane ||
            r.shape == MeshRenderer::Shape::Quad)
            continue;
        // The world box around the shape: |M| times its half extents.
        const Vec3 local = shapeHalfExtents(r.shape);
        const glm::mat3 m(p.model);
        const Vec3 half =
            glm::abs(m[0]) * local.x + glm::abs(m[1]) * local.y + glm::abs(m[2]) * local.z;
        if (half.x * half.z * 4.f > kMaxFootprint || std::max(half.x, half.z) > kMaxSpan ||
            half.x <= 0 || half.z <= 0)
            continue;
        const Vec3 centre(p.model[3]);
        const float underside = centre.y - half.y;
        // Wider things shade further down (a table top reaches the floor, a leg its foot).
        const float reach = std::clamp(3.2f * std::sqrt(half.x * half.z), 0.15f, 1.5f);
        const float soft = 0.04f + 0.5f * reach;  // the blur at the far end of the reach
        const Vec3 boxHalf(half.x + soft, reach * 0.5f + 0.01f, half.z + soft);
        const Vec3 boxCentre(centre.x, underside - reach * 0.5f + 0.01f, centre.z);
        if (!view.touches(boxCentre, glm::length(boxHalf))) continue;
        glm::mat4 box(1);
        box[0][0] = boxHalf.x * 2.f;
        box[1][1] = boxHalf.y * 2.f;
        box[2][2] = boxHalf.z * 2.f;
        box[3] = Vec4(boxCentre, 1);
        const float blob[4] = {half.x, half.z, underside, reach};
        emit(out, out.contacts, box, MeshRenderer::Shape::Cube, false, blob, none);
    }
}

void DrawListBuilder::build(const Scene& scene, const BuildOptions& opt, DrawList& out) {
    out.clear();
    gather(scene, out);
    const Camera* camera = DrawingCamera(scene);
    takeEnvironment(scene, camera, out);
    if (!camera) return;
    setUpView(*camera, opt, out);
    const Frustum view(out.camera.unjitteredViewProj);
    chooseLights(view, opt, out);
    chooseShadowLight(opt, out);
    chooseLampShadow(opt, out);
    markTargets();
    emitVisibleShapes(view, out);
    emitOutlines(out);
    for (ShadowView* shadow : {&out.shadow, &out.lampShadow})
        if (shadow->light >= 0) {
            aimShadow(opt, out.camera, out.lights[shadow->light], *shadow);
            emitShadowCasters(*shadow, out);
        }
    if (opt.contactShadows) emitContactShadows(view, out);
}

}  // namespace pf::render
