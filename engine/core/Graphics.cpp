// Cameras, lights and greybox shapes: data for the renderer, rays for physics.
#include "platform/graphics.h"

#include <cmath>

#include "engine/core/DrawingCamera.h"
#include "engine/core/Engine.h"
#include "platform/registry.h"

namespace pf {

float Camera::aspect() const {
    const Engine& e = Engine::current();
    return e.screenHeight > 0 ? float(e.screenWidth) / float(e.screenHeight) : 1.f;
}

Ray Camera::ViewportPointToRay(const Vec3& v) const {
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    Vec3 local((v.x * 2 - 1) * tanHalf * aspect(), (v.y * 2 - 1) * tanHalf, 1);
    const Transform& t = transform();
    return {t.position(), glm::normalize(t.rotation() * local)};
}

Ray Camera::ScreenPointToRay(const Vec3& p) const {
    const Engine& e = Engine::current();
    return ViewportPointToRay(
        {p.x / float(std::max(1, e.screenWidth)), p.y / float(std::max(1, e.screenHeight)), p.z});
}

Camera* Camera::main() { return DrawingCamera(Engine::current().scene()); }

PF_REGISTER(Camera, [](ClassBuilder<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView).range(1, 179);
    c.field("nearClip", &Camera::nearClip);
    c.field("farClip", &Camera::farClip);
    c.field("depth", &Camera::depth);
    c.field("backgroundColor", &Camera::backgroundColor);
    c.field("enabled", &Camera::enabled);
});

PF_REGISTER(Light, [](ClassBuilder<Light>& c) {
    c.field("type", &Light::type).enumNames({"Directional", "Point", "Spot"});
    // Scene files spell it "lightType": their "type" key names the component's class.
    c.field("lightType", &Light::type).enumNames({"Directional", "Point", "Spot"});
    c.field("color", &Light::color);
    c.field("intensity", &Light::intensity);
    c.field("range", &Light::range);
    c.field("spotAngle", &Light::spotAngle).range(1, 179);
    c.field("shadows", &Light::shadows);
    c.field("enabled", &Light::enabled);
});

const std::vector<std::string>& MeshRenderer::MaterialNames() {
    static const std::vector<std::string> names = {
        "Plain",  "Concrete", "FloorTile", "WallTile", "Plaster", "Wood", "WornSteel",
        "Rubber", "Fabric",   "Glass",     "Neon",     "Screen",  "Skin", "Cardboard"};
    return names;
}

PF_REGISTER(MeshRenderer, [](ClassBuilder<MeshRenderer>& c) {
    c.field("shape", &MeshRenderer::shape)
        .enumNames({"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"});
    c.field("material", &MeshRenderer::material).enumNames(MeshRenderer::MaterialNames());
    c.field("color", &MeshRenderer::color);
    c.field("emission", &MeshRenderer::emission);
    c.field("enabled", &MeshRenderer::enabled);
    c.field("castShadows", &MeshRenderer::castShadows);
});

PF_REGISTER(SceneLighting, [](ClassBuilder<SceneLighting>& c) {
    c.single();
    c.field("ambient", &SceneLighting::ambient);
    c.field("fogColor", &SceneLighting::fogColor);
    c.field("fogDensity", &SceneLighting::fogDensity);
    c.field("clearColor", &SceneLighting::clearColor);
});

}  // namespace pf
