// Cameras, lights and greybox shapes: data for the renderer, rays for physics.
#include "platform/graphics.h"

#include <cmath>

#include "engine/core/DrawingCamera.h"
#include "engine/core/Engine.h"
#include "platform/registry.h"

namespace pf {

// A height of zero or less gives 1, which keeps the division defined and the rays finite.
float Camera::aspect() const {
    const Engine& e = Engine::current();
    return e.screenHeight > 0 ? float(e.screenWidth) / float(e.screenHeight) : 1.f;
}

// Viewport points run from (0, 0) to (1, 1), with (0.5, 0.5) on the view axis. The point becomes a
// direction to the plane one unit ahead, which is then turned by the camera's rotation. With a
// field of view of 90 and an aspect of 2, (1, 1) gives (2, 1, 1) before rotation. v.z has no
// effect.
Ray Camera::ViewportPointToRay(const Vec3& v) const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // fieldOfView is the vertical angle, so only x is scaled by the aspect.
    Vec3 local((v.x * 2 - 1) * tanHalf * aspect(), (v.y * 2 - 1) * tanHalf, 1);
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.rotation() * local)};
}

// On an 800 by 600 screen, (400, 300) becomes the viewport centre (0.5, 0.5). y grows along the
// camera's local up axis, so a position measured from the top edge must be flipped first.
Ray Camera::ScreenPointToRay(const Vec3& p) const {
    const Engine& e = Engine::current();
    return ViewportPointToRay(
        {p.x / float(std::max(1, e.screenWidth)), p.y / float(std::max(1, e.screenHeight)), p.z});
}

Camera* Camera::main() { return DrawingCamera(Engine::current().scene()); }

PF_REGISTER(Camera, [](ClassBuilder<Camera>& c) {
    c.field(PF_MEMBER(Camera::fieldOfView)).range(1, 179);
    c.field(PF_MEMBER(Camera::nearClip));
    c.field(PF_MEMBER(Camera::farClip));
    c.field(PF_MEMBER(Camera::depth));
    c.field(PF_MEMBER(Camera::backgroundColor));
    c.field(PF_MEMBER(Camera::enabled));
});

PF_REGISTER(Light, [](ClassBuilder<Light>& c) {
    c.field(PF_MEMBER(Light::type)).enumNames({"Directional", "Point", "Spot"});
    // Scene files spell it "lightType": their "type" key names the component's class.
    c.field("lightType", &Light::type).enumNames({"Directional", "Point", "Spot"});
    c.field(PF_MEMBER(Light::color));
    c.field(PF_MEMBER(Light::intensity));
    c.field(PF_MEMBER(Light::range));
    c.field(PF_MEMBER(Light::spotAngle)).range(1, 179);
    c.field(PF_MEMBER(Light::shadows));
    c.field(PF_MEMBER(Light::enabled));
});

const std::vector<std::string>& MeshRenderer::MaterialNames() {
    static const std::vector<std::string> names = {
        "Plain",  "Concrete", "FloorTile", "WallTile", "Plaster", "Wood", "WornSteel",
        "Rubber", "Fabric",   "Glass",     "Neon",     "Screen",  "Skin", "Cardboard"};
    return names;
}

PF_REGISTER(MeshRenderer, [](ClassBuilder<MeshRenderer>& c) {
    c.field(PF_MEMBER(MeshRenderer::shape))
        .enumNames({"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"});
    c.field(PF_MEMBER(MeshRenderer::material)).enumNames(MeshRenderer::MaterialNames());
    c.field(PF_MEMBER(MeshRenderer::color));
    c.field(PF_MEMBER(MeshRenderer::emission));
    c.field(PF_MEMBER(MeshRenderer::enabled));
    c.field(PF_MEMBER(MeshRenderer::castShadows));
});

PF_REGISTER(SceneLighting, [](ClassBuilder<SceneLighting>& c) {
    c.single();
    c.field(PF_MEMBER(SceneLighting::ambient));
    c.field(PF_MEMBER(SceneLighting::fogColor));
    c.field(PF_MEMBER(SceneLighting::fogDensity));
    c.field(PF_MEMBER(SceneLighting::clearColor));
});

}  // namespace pf
