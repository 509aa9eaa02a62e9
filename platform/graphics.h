// What the scene shows: cameras, lights and greybox shapes. The renderer draws them; the
// game switches them on and off and aims rays through cameras.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace pf {

// A half-line from `origin` along `direction`.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};                                                       // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }  // along it
};

// Views the scene from its object, looking along +Z.
class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees (scene files: 1..179)
    float nearClip = 0.05f;  // nothing nearer is drawn, world units
    float farClip = 200;     // nor anything farther
    float depth = 0;         // highest depth among enabled cameras draws
    Color backgroundColor{0.02f, 0.02f, 0.03f, 1};
    bool enabled = true;  // a disabled camera never draws

    float aspect() const;  // screen width / height
    // From the camera through a point of its view, (0..1, 0..1) from the bottom-left; z unused.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& pixels) const;  // the same in screen pixels
    static Camera* main();                           // the enabled camera that draws, or null
};

// Lights the greybox shapes from its object; a spot or directional light shines along its +Z.
// Only the strongest few in view are drawn each frame (the quality level says how many).
class Light : public Component {
  public:
    enum class Type : int { Directional, Point, Spot };
    Type type = Type::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;   // a multiplier of color
    float range = 10;      // world units a point or spot light reaches
    float spotAngle = 45;  // full cone, degrees
    bool shadows = false;  // casts shadows where the quality level draws them
    bool enabled = true;   // a disabled light sheds nothing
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
    static constexpr int kMaterialCount = 14;                // the values of Material
    static const std::vector<std::string>& MaterialNames();  // in order, as scene files write them
    Shape shape = Shape::Cube;
    Material material = Material::Plain;
    Color color{0.7f, 0.7f, 0.7f, 1};  // tints the material
    Color emission{0, 0, 0, 1};        // its own glow, unlit: screens, alarm lamps
    bool enabled = true;               // a disabled shape is not drawn
    bool castShadows = true;           // opaque shapes only
};

// Per-scene look: clear colour, fog and ambient light.
class SceneLighting : public Component {
  public:
    Color ambient{0.08f, 0.08f, 0.1f, 1};    // light everywhere, from no direction
    Color fogColor{0.01f, 0.01f, 0.02f, 1};  // what the distance fades to
    float fogDensity = 0.04f;                // per world unit; 0 is no fog
    Color clearColor{0.0f, 0.0f, 0.0f, 1};   // behind everything
};

}  // namespace pf
