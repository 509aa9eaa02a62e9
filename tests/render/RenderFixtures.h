// Scenes built in code for the renderer's tests and benchmark: a dark room seen by a player
// camera that carries a flashlight, plus helpers to add shapes and lights.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ClassTable.h"
#include "engine/core/Scene.h"
#include "platform/graphics.h"
#include "platform/registry.h"

namespace pf::testing {

template <class T>
T* Add(Scene& scene, GameObject* object) {
    const ClassInfo* info = Registry::find(typeid(T));
    return info ? dynamic_cast<T*>(scene.addComponent(*object, *info)) : nullptr;
}

inline GameObject* Shape(Scene& scene, const std::string& name, MeshRenderer::Shape shape,
                         Vec3 position, Vec3 scale, Color color, Transform* parent = nullptr) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    auto* r = Add<MeshRenderer>(scene, o);
    r->shape = shape;
    r->color = color;
    return o;
}

struct DarkRoom {
    GameObject* camera = nullptr;      // "Player/CameraHolder"
    GameObject* flashlight = nullptr;  // "Player/CameraHolder/Flashlight"
    GameObject* screen = nullptr;      // an emissive quad on the far wall
    GameObject* crate = nullptr;       // a box in the flashlight's cone
    SceneLighting* lighting = nullptr;
};

// A 8 x 3 x 10 m room, dark but for a dim lamp and a glowing screen; the player stands near
// the south wall looking north (+Z) with the flashlight on.
inline DarkRoom BuildDarkRoom(Scene& s, bool flashlightOn = true) {
    using S = MeshRenderer::Shape;
    DarkRoom room;
    GameObject* look = s.createObject("Look");
    room.lighting = Add<SceneLighting>(s, look);
    room.lighting->ambient = {0.05f, 0.05f, 0.07f, 1};
    room.lighting->fogColor = {0.02f, 0.02f, 0.03f, 1};
    room.lighting->fogDensity = 0.06f;
    room.lighting->clearColor = {0, 0, 0, 1};

    const Color wall{0.45f, 0.43f, 0.4f, 1};
    Shape(s, "Floor", S::Cube, {0, -0.1f, 0}, {8, 0.2f, 10}, {0.35f, 0.33f, 0.3f, 1});
    Shape(s, "Ceiling", S::Cube, {0, 3.1f, 0}, {8, 0.2f, 10}, {0.3f, 0.3f, 0.3f, 1});
    Shape(s, "WallNorth", S::Cube, {0, 1.5f, 5.1f}, {8, 3, 0.2f}, wall);
    Shape(s, "WallSouth", S::Cube, {0, 1.5f, -5.1f}, {8, 3, 0.2f}, wall);
    Shape(s, "WallEast", S::Cube, {4.1f, 1.5f, 0}, {0.2f, 3, 10}, wall);
    Shape(s, "WallWest", S::Cube, {-4.1f, 1.5f, 0}, {0.2f, 3, 10}, wall);
    Shape(s, "Counter", S::Cube, {-2, 0.5f, 3}, {3, 1, 0.8f}, {0.5f, 0.2f, 0.15f, 1});
    room.crate =
        Shape(s, "Crate", S::Cube, {0.3f, 0.4f, 1.5f}, {0.8f, 0.8f, 0.8f}, {0.6f, 0.5f, 0.3f, 1});
    Shape(s, "Barrel", S::Cylinder, {2.5f, 0.6f, 2}, {0.7f, 0.6f, 0.7f}, {0.3f, 0.4f, 0.35f, 1});
    Shape(s, "Ball", S::Sphere, {-1, 0.25f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.1f, 0.1f, 1});
    Shape(s, "Figure", S::Capsule, {-2.5f, 0.9f, 3.8f}, {0.5f, 0.9f, 0.5f}, {0.2f, 0.2f, 0.22f, 1});
    Shape(s, "Rug", S::Plane, {1, 0.01f, -1}, {0.2f, 1, 0.15f}, {0.25f, 0.1f, 0.1f, 1});
    room.screen =
        Shape(s, "Screen", S::Quad, {2, 1.6f, 4.99f}, {1.2f, 0.7f, 1}, {0.05f, 0.05f, 0.05f, 1});
    room.screen->GetComponent<MeshRenderer>()->emission = {0.3f, 0.9f, 0.6f, 1};
    // The quad faces -Z: toward the player.

    GameObject* lamp = s.createObject("Lamp");
    lamp->transform().setLocalPosition({-3, 2.6f, 4});
    auto* l = Add<Light>(s, lamp);
    l->type = Light::Type::Point;
    l->color = {1, 0.35f, 0.2f, 1};
    l->intensity = 1.2f;
    l->range = 5;

    GameObject* player = s.createObject("Player");
    player->transform().setLocalPosition({0, 0, -3.5f});
    room.camera = s.createObject("CameraHolder", &player->transform());
    room.camera->transform().setLocalPosition({0, 1.6f, 0});
    room.camera->transform().setLocalEulerAngles({12, 0, 0});  // a little down
    auto* cam = Add<Camera>(s, room.camera);
    cam->fieldOfView = 60;
    room.flashlight = s.createObject("Flashlight", &room.camera->transform());
    room.flashlight->transform().setLocalPosition({0.2f, -0.2f, 0.1f});
    auto* torch = Add<Light>(s, room.flashlight);
    torch->type = Light::Type::Spot;
    torch->color = {1, 0.95f, 0.85f, 1};
    torch->intensity = 3;
    torch->range = 14;
    torch->spotAngle = 45;
    torch->shadows = true;
    torch->enabled = flashlightOn;
    return room;
}

}  // namespace pf::testing
