// What the scene shows: cameras, lights and greybox shapes. The renderer draws them; the
// game switches them on and off and aims rays through cameras.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace pf {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 200;
    float depth = 0;  // highest depth among enabled cameras draws
    Color backgroundColor{0.02f, 0.02f, 0.03f, 1};
    bool enabled = true;

    float aspect() const;                                // screen width / height
    Ray ViewportPointToRay(const Vec3& viewport) const;  // (0..1, 0..1), origin bottom-left
    Ray ScreenPointToRay(const Vec3& pixels) const;      // pixels, origin bottom-left
    static Camera* main();                               // the enabled camera that draws, or null
};

class Light : public Component {
  public:
    enum class Type : int { Directional, Point, Spot };
    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 45;  // full cone, degrees
    bool shadows = false;
    bool enabled = true;
};

// A greybox shape scaled by its transform. At scale 1: cube and quad 1 across, sphere 1 across,
// cylinder and capsule 1 across and 2 tall, plane 10 by 10 (the same meshes physics collides with).
// Its material says what the surface is made of (content/materials.json gives each its detail,
// bump and shine); `color` tints it. Plain is bare colour, for tests and tools.
class MeshRenderer : public Component {
  public:
    enum class Shape : int { Cube, Sphere, Cylinder, Capsule, Plane, Quad };
    enum class Material : int {
        Plain,
        Concrete,
        FloorTile,
        WallTile,
        Plaster,
        Wood,
        WornSteel,
        Rubber,
        Fabric,
        Glass,
        Neon,
        Screen,
        Skin,
        Cardboard,
    };
    static constexpr int kMaterialCount = 14;
    static const std::vector<std::string>& MaterialNames();  // in order, as scene files write them
    Shape shape = Shape::Cube;
    Material material = Material::Plain;
    Color color{0.7f, 0.7f, 0.7f, 1};
    Color emission{0, 0, 0, 1};  // screens, alarm lamps
    bool enabled = true;
    bool castShadows = true;
};

// Per-scene look: clear colour, fog and ambient light.
class SceneLighting : public Component {
  public:
    Color ambient{0.08f, 0.08f, 0.1f, 1};
    Color fogColor{0.01f, 0.01f, 0.02f, 1};
    float fogDensity = 0.04f;
    Color clearColor{0.0f, 0.0f, 0.0f, 1};
};

}  // namespace pf
