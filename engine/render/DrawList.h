// One frame as the GPU will draw it, built on the CPU from the scene: the view, the lights
// worth shading with, and every visible shape as an instance, batched so one draw call draws
// all shapes of a kind (their colours and emission ride along per instance).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Meshes.h"
#include "platform/components.h"
#include "platform/graphics.h"

namespace pf::render {

constexpr int kMaxLights = 8;

// Per-instance data exactly as the vertex shader reads it.
struct Instance {
    float model[16];  // object to world, column-major
    float color[4];   // albedo and opacity (outline pass: outline colour)
    float
        emission[4];  // emitted light rgb; w: the material (lit), outline width in pixels (outline)
};
static_assert(sizeof(Instance) == 96);

struct Batch {
    MeshRenderer::Shape shape = MeshRenderer::Shape::Cube;
    bool mirrored = false;     // negative scale: front faces wind the other way round
    int first = 0, count = 0;  // range of DrawList::instances
};

struct LightData {
    Light::Type type = Light::Type::Point;
    Vec3 position{0};
    Vec3 direction{0, 0, 1};  // where it shines
    Quat rotation{1, 0, 0, 0};
    Vec3 color{1};  // colour times intensity
    float range = 10;
    float cosOuter = 0, cosInner = 0;  // spot cone edges; between them the light fades out
    bool shadowed = false;
    bool handHeld = false;  // the player's torch: falls off like a real lamp, never blinds
};

struct ViewData {
    glm::mat4 view{1}, proj{1}, viewProj{1};
    glm::mat4 unjitteredViewProj{1};  // for reprojection (motion blur, temporal AA)
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    float nearClip = 0.05f, farClip = 200, fieldOfView = 60, aspect = 1;
};

struct ParticleData {
    Vec3 position{0};
    float size = 1;  // metres across; negative for a soft puff (see ParticleSystemImpl::Look)
    Color color;
};

// One shadow map as the frame draws it: the light it is seen from and what casts into it.
struct ShadowView {
    int light = -1;  // index into DrawList::lights, or -1: no map this frame
    glm::mat4 viewProj{1};
    float fov = 0;      // degrees of the frustum; 0 when orthographic
    float extent = 40;  // metres across an orthographic map
    std::vector<Batch> casters;
};

struct DrawStats {
    int renderers = 0;  // enabled shapes in active objects
    int culled = 0;     // of those, outside the view
    int lightsSeen = 0;
};

struct DrawList {
    bool hasCamera = false;
    const Camera* cameraComponent = nullptr;  // the camera that draws (its effect layer)
    ViewData camera;
    Color clearColor{0, 0, 0, 1};
    Vec3 ambient{0.08f, 0.08f, 0.1f};
    Vec3 fogColor{0.01f, 0.01f, 0.02f};
    float fogDensity = 0;

    std::vector<Instance> instances;
    std::vector<Batch> opaque;       // by shape, front to back inside a batch
    std::vector<Batch> transparent;  // back to front; neighbours of one shape merged
    std::vector<Batch> outlined;     // mask of outlined shapes, outline colour per instance
    // Boxes under shapes in which what lies below darkens (contact shadows): cubes placed in
    // the world; colour holds the shape's footprint half-width and half-depth, the height of
    // its underside and how far down its shadow reaches.
    std::vector<Batch> contacts;
    std::vector<LightData> lights;  // at most kMaxLights, most important first
    std::vector<ParticleData> particles;
    ShadowView shadow;      // the torch's map (or a flagged spot light's, or the sun's)
    ShadowView lampShadow;  // a flagged lamp of the scene, beside the torch (higher presets)
    float maxOutlineWidth = 0;
    DrawStats stats;

    // Draw calls of the scene passes (shapes, shadow map, outline mask, particles).
    int drawCalls() const;
    void clear();
};

// The six planes of a view volume, for culling spheres.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const glm::mat4& viewProj);
    bool touches(const Vec3& centre, float radius) const;
};

struct BuildOptions {
    int width = 1280, height = 720;  // render target size in pixels
    int maxLights = kMaxLights;
    bool shadows = true;
    bool lampShadows = false;   // a second map, for the most important flagged lamp
    float shadowDistance = 40;  // metres: a sun's shadow map covers this much around the eye
    Vec2 jitter{0};             // sub-pixel offset of the projection, in pixels (temporal AA)
    bool contactShadows = true;
};

// Builds draw lists; keeps its buffers between frames so a steady frame allocates nothing.
class DrawListBuilder {
  public:
    void build(const Scene& scene, const BuildOptions& options, DrawList& out);

  private:
    enum class Kind : uint8_t { Other, Shape, Lamp, Outliner, Eye, Lighting };
    struct Shape {
        const MeshRenderer* renderer;
        const Outline* outline;  // the nearest enabled one on its object or above; may be null
        glm::mat4 model;
        float depth;  // along the view
        bool mirrored;
    };
    struct LightCandidate {
        const Light* light;
        Vec3 position;
        Quat rotation;
        float score;
    };

    Kind kindOf(const Component& c);
    // Depth first from each root, world matrices and the outline in force passed down: each
    // is found once per object.
    void visit(const GameObject& object, const glm::mat4& parentWorld, const Outline* outline,
               DrawList& out);
    // The phases of a build, in order.
    void gather(const Scene& scene, DrawList& out);
    void takeEnvironment(const Scene& scene, const Camera* camera, DrawList& out);
    void setUpView(const Camera& camera, const BuildOptions& opt, DrawList& out);
    void chooseLights(const Frustum& view, const BuildOptions& opt, DrawList& out);
    void chooseShadowLight(const BuildOptions& opt, DrawList& out);
    void chooseLampShadow(const BuildOptions& opt, DrawList& out);
    void markTargets();  // the shapes under an outline's target wear that outline
    void emitVisibleShapes(const Frustum& view, DrawList& out);
    void emitOutlines(DrawList& out);
    void aimShadow(const BuildOptions& opt, const ViewData& eye, const LightData& light,
                   ShadowView& shadow);
    void emitShadowCasters(ShadowView& shadow, DrawList& out);
    void emitContactShadows(const Frustum& view, DrawList& out);

    std::unordered_map<const ClassInfo*, Kind> kinds_;
    std::vector<Shape> shapes_;
    std::vector<LightCandidate> lightCandidates_;
    std::vector<const SceneLighting*> lightings_;
    std::vector<const Outline*> targeted_;  // enabled outlines with a target, active objects
    std::vector<uint64_t> keys_;            // sort keys: batch, depth, shape index
    // Where last frame's lamp map came from: a lamp is known by where it hangs, which holds
    // across frames where a pointer to a light that has gone may not.
    bool hadLamp_ = false;
    Vec3 lampAt_{0};
};

}  // namespace pf::render
