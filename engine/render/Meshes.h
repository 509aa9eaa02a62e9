// The greybox shapes as triangle meshes, sized as physics sizes their colliders: cube 1x1x1,
// sphere of diameter 1, cylinder and capsule of diameter 1 and height 2 (along Y), plane
// 10x10 in XZ facing +Y, quad 1x1 in XY facing -Z (toward a viewer who looks along +Z); all
// centred on the object.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace pf::render {

constexpr int kShapeCount = 6;  // MeshRenderer::Shape values

struct MeshVertex {
    float position[3];
    float normal[3];
    // Capsules only: -1 bottom cap, +1 top cap, 0 elsewhere. Cap vertices hold a point of a
    // hemisphere; the vertex shader keeps the caps round under a non-uniform scale.
    float cap;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles, front faces counter-clockwise on screen
};

MeshData BuildShape(MeshRenderer::Shape shape);

// Radius of the sphere around each shape, in object units (for culling).
float ShapeBoundRadius(MeshRenderer::Shape shape);

}  // namespace pf::render
