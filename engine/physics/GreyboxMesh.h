// Triangles of the unit greybox shapes, as the scene's MeshRenderer shapes are sized:
// Cube 1x1x1, Sphere of diameter 1, Cylinder and Capsule of diameter 1 and height 2 (along Y),
// Plane 10x10 in XZ facing +Y, Quad 1x1 in XY facing -Z; all centred on the origin. Each
// triangle's outward side is the one cross(b - a, c - a) points to.
#pragma once

#include <vector>

#include "platform/graphics.h"

namespace pf::physics {

struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
};

const TriangleMesh& GreyboxMesh(MeshRenderer::Shape shape);

}  // namespace pf::physics
