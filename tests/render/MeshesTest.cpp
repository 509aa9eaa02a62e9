#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Meshes.h"

namespace pf::render {
namespace {

using S = MeshRenderer::Shape;

Vec3 pos(const MeshVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
Vec3 nor(const MeshVertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

// Sizes agree with the colliders physics builds from the same shapes.
struct ShapeCase {
    S shape;
    Vec3 min, max;
};
const ShapeCase kShapes[] = {
    {S::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {S::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {S::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {S::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {S::Plane, {-5, 0, -5}, {5, 0, 5}},
    {S::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
};

// Where a vertex ends up for a capsule of scale 1 (the caps are placed by the vertex shader).
Vec3 placed(const MeshVertex& v) {
    Vec3 p = pos(v);
    if (v.cap != 0) p.y = v.cap * 0.5f + p.y;
    return p;
}

TEST(Meshes, ShapesHaveTheirPhysicsSizesAndCloseOnTheirBounds) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(int(c.shape));
        MeshData m = BuildShape(c.shape);
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        float reach = 0;
        for (const MeshVertex& v : m.vertices) {
            reach = std::max(reach, glm::length(placed(v)));
            lo = glm::min(lo, placed(v));
            hi = glm::max(hi, placed(v));
            EXPECT_NEAR(glm::length(nor(v)), 1, 1e-4);
            EXPECT_TRUE(v.cap == 0 || c.shape == S::Capsule);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-4);
            EXPECT_NEAR(hi[a], c.max[a], 1e-4);
        }
        for (uint16_t i : m.indices) EXPECT_LT(i, m.vertices.size());
        // The culling sphere holds the whole shape.
        EXPECT_GE(ShapeBoundRadius(c.shape) + 1e-4f, reach);
    }
}

// The world is left-handed, so a front face's right-handed edge cross product points away
// from its normal; GL then sees it counter-clockwise on screen.
TEST(Meshes, EveryTriangleFacesOutward) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(int(c.shape));
        MeshData m = BuildShape(c.shape);
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex& a = m.vertices[m.indices[t]];
            const MeshVertex& b = m.vertices[m.indices[t + 1]];
            const MeshVertex& d = m.vertices[m.indices[t + 2]];
            Vec3 edges = glm::cross(placed(b) - placed(a), placed(d) - placed(a));
            Vec3 n = nor(a) + nor(b) + nor(d);
            ASSERT_GT(glm::length(edges), 0);
            EXPECT_LT(glm::dot(edges, n), 0) << "triangle " << t / 3;
        }
    }
}

TEST(Meshes, QuadFacesAViewerLookingAlongZAndPlaneFacesUp) {
    for (const MeshVertex& v : BuildShape(S::Quad).vertices) EXPECT_EQ(nor(v), Vec3(0, 0, -1));
    for (const MeshVertex& v : BuildShape(S::Plane).vertices) EXPECT_EQ(nor(v), Vec3(0, 1, 0));
}

}  // namespace
}  // namespace pf::render
