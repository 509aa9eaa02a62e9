/*
 * Builds the triangle meshes of the greybox shapes from two primitives: flat faces spanned by two
 * half-edges, and lathes that turn a profile about Y. Both append vertices to the mesh and then
 * index them through addTriangle, which drops triangles without area. The winding decides which
 * side is solid, so the order of a face's half-edges and the bottom-to-top order of a profile must
 * be kept. All shapes are built together on the first request and shared from then on.
 */
#include "engine/physics/GreyboxMesh.h"

#include <array>
#include <cmath>

namespace pf::physics {

namespace {

constexpr int kSegments = 16;  // around Y; enough that a capsule rolls smoothly along it

void addTriangle(TriangleMesh& m, int a, int b, int c) {
    Vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // The cross product is twice the triangle's area, so this drops areas below about 5e-7. A
    // lathe ring of radius 0 puts all its vertices on one point, and half of the triangles next to
    // it collapse.
    if (glm::dot(n, n) < 1e-12f) return;  // the pole of a lathe
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat face with outward normal cross(u, v), spanning centre +- u +- v.
void addFace(TriangleMesh& m, Vec3 centre, Vec3 u, Vec3 v) {
    int base = int(m.vertices.size());
    m.vertices.insert(m.vertices.end(),
                      {centre - u - v, centre + u - v, centre + u + v, centre - u + v});
    addTriangle(m, base, base + 1, base + 2);
    addTriangle(m, base, base + 2, base + 3);
}

// A surface of revolution about Y through profile points (radius, y), bottom to top.
void addLathe(TriangleMesh& m, const std::vector<Vec2>& profile) {
    int base = int(m.vertices.size());
    for (const Vec2& p : profile)
        for (int j = 0; j < kSegments; ++j) {
            float a = 2 * 3.14159265358979f * float(j) / kSegments;
            m.vertices.push_back({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    for (int i = 0; i + 1 < int(profile.size()); ++i)
        for (int j = 0; j < kSegments; ++j) {
            // The modulo closes the ring: with base 0, i = 0 and j = 15, a is 15 and c wraps to 0,
            // while b and d are 31 and 16 on the ring above.
            int a = base + i * kSegments + j, c = base + i * kSegments + (j + 1) % kSegments;
            int b = a + kSegments, d = c + kSegments;
            addTriangle(m, a, b, c);
            addTriangle(m, b, d, c);
        }
}

std::vector<Vec2> arc(float radius, float centreY, float fromDeg, float toDeg, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        float a = glm::radians(fromDeg + (toDeg - fromDeg) * float(i) / float(steps));
        out.push_back({radius * std::cos(a), centreY + radius * std::sin(a)});
    }
    return out;
}

TriangleMesh build(MeshRenderer::Shape shape) {
    TriangleMesh m;
    switch (shape) {
        case MeshRenderer::Shape::Cube:
            addFace(m, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f});
            addFace(m, {-0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0});
            addFace(m, {0, 0.5f, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
            addFace(m, {0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
            addFace(m, {0, 0, 0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0});
            addFace(m, {0, 0, -0.5f}, {0, 0.5f, 0}, {0.5f, 0, 0});
            break;
        case MeshRenderer::Shape::Sphere:
            addLathe(m, arc(0.5f, 0, -90, 90, 8));
            break;
        case MeshRenderer::Shape::Cylinder:
            addLathe(m, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}});
            break;
        case MeshRenderer::Shape::Capsule: {
            std::vector<Vec2> p = arc(0.5f, -0.5f, -90, 0, 4);
            std::vector<Vec2> top = arc(0.5f, 0.5f, 0, 90, 4);
            // The lower arc ends at y = -0.5 and the upper one starts at y = 0.5, both at radius
            // 0.5, so joining them also makes the straight side.
            p.insert(p.end(), top.begin(), top.end());
            addLathe(m, p);
            break;
        }
        case MeshRenderer::Shape::Plane:
            addFace(m, {0, 0, 0}, {0, 0, 5}, {5, 0, 0});
            break;
        case MeshRenderer::Shape::Quad:
            addFace(m, {0, 0, 0}, {0, 0.5f, 0}, {0.5f, 0, 0});
            break;
    }
    return m;
}

}  // namespace

const TriangleMesh& GreyboxMesh(MeshRenderer::Shape shape) {
    // Built once, on first use, so the returned references stay valid until the program's static
    // objects are destroyed.
    static const std::array<TriangleMesh, 6> meshes = [] {
        std::array<TriangleMesh, 6> all;
        for (int i = 0; i < 6; ++i) all[i] = build(MeshRenderer::Shape(i));
        return all;
    }();
    int i = int(shape);
    // A value outside the six shapes gets the mesh at index 0.
    return meshes[i >= 0 && i < 6 ? i : 0];
}

}  // namespace pf::physics
