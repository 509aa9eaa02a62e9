/*
 * Generates the vertex and index data of the built-in shapes, along with the radius of a sphere
 * that encloses each one. BuildShape picks a generator, which feeds points and normals to a
 * Builder; the Builder hands out indices and fixes the winding of each triangle from its normals,
 * so generators need not care about corner direction. The bounding radii are written out by hand,
 * so a change to a shape's size must be carried over to ShapeBoundRadius.
 */
#include "engine/render/Meshes.h"

#include <cmath>

namespace pf::render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the round shapes
// Capsule caps get half of these each, so an even number keeps the capsule as finely divided as
// the sphere.
constexpr int kRings = 16;     // pole to pole on the sphere

class Builder {
  public:
    // Normals are scaled to length 1 here, so callers may pass any nonzero direction; the sphere
    // passes its positions. Indices are 16 bits wide, which limits a mesh to 65536 vertices; the
    // capsule, the largest, has 450.
    uint16_t vertex(Vec3 p, Vec3 n, float cap = 0) {
        n = glm::normalize(n);
        mesh_.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, cap});
        return uint16_t(mesh_.vertices.size() - 1);
    }
    // Winds every triangle so its front faces the way its normals point. The world is
    // left-handed (+Z forward), so a front face's right-handed edge cross product points
    // inward.
    void triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& va = mesh_.vertices[a];
        const auto& vb = mesh_.vertices[b];
        const auto& vc = mesh_.vertices[c];
        // Capsule caps are tested as placed for a 1:2 capsule; the winding holds for any.
        Vec3 pa(va.position[0], va.position[1] + va.cap * 0.5f, va.position[2]);
        Vec3 pb(vb.position[0], vb.position[1] + vb.cap * 0.5f, vb.position[2]);
        Vec3 pc(vc.position[0], vc.position[1] + vc.cap * 0.5f, vc.position[2]);
        // The sum of the three normals stands for the triangle's facing; its length does not
        // matter, as only the sign of the dot product is used.
        Vec3 n = Vec3(va.normal[0], va.normal[1], va.normal[2]) +
                 Vec3(vb.normal[0], vb.normal[1], vb.normal[2]) +
                 Vec3(vc.normal[0], vc.normal[1], vc.normal[2]);
        Vec3 edges = glm::cross(pb - pa, pc - pa);
        if (glm::dot(edges, edges) < 1e-12f) return;  // degenerate at a pole
        // On the cube's top face the edges' cross product is (0, 1, 0) and the normals add up to
        // (0, 3, 0), so the dot product is 3 and two corners are swapped. On the bottom face it is
        // -3 and the order stays.
        if (glm::dot(edges, n) > 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // Corners go round the outline in either direction; the two triangles share the diagonal from
    // a to c.
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    MeshData take() { return std::move(mesh_); }

  private:
    MeshData mesh_;
};

void addFace(Builder& b, Vec3 normal, Vec3 u, Vec3 v, float size) {
    Vec3 c = normal * (size * 0.5f);
    u *= size * 0.5f;
    v *= size * 0.5f;
    // C++ does not fix the order in which these vertex calls run. The corners still match up
    // because quad works with the returned indices.
    b.quad(b.vertex(c - u - v, normal), b.vertex(c + u - v, normal), b.vertex(c + u + v, normal),
           b.vertex(c - u + v, normal));
}

MeshData cube() {
    Builder b;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Every face adds four vertices of its own, 24 in all, because a corner shared between faces
    // could carry just one normal. The remainder picks the other two axes: for Z (i = 2) they are
    // X and Y.
    for (int i = 0; i < 3; ++i)
        for (float s : {1.f, -1.f})
            addFace(b, axes[i] * s, axes[(i + 1) % 3], axes[(i + 2) % 3], 1);
    return b.take();
}

Vec3 around(int i, float radius, float y) {
    // Step 6 of 24 is a quarter turn and lands on +Z; step 24 comes back to step 0.
    float a = 2 * kPi * float(i) / kSegments;
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

MeshData sphere() {
    Builder b;
    for (int r = 0; r <= kRings; ++r) {
        float lat = kPi * (float(r) / kRings - 0.5f);
        // One extra column repeats the first, so the i + 1 below needs no wrap at the seam. That
        // makes 17 rows of 25, or 425 vertices.
        for (int s = 0; s <= kSegments; ++s) {
            Vec3 p = around(s, std::cos(lat) * 0.5f, std::sin(lat) * 0.5f);
            b.vertex(p, p);
        }
    }
    const int row = kSegments + 1;
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            auto i = uint16_t(r * row + s);
            // In the rows that touch a pole two corners coincide, and triangle() drops the empty
            // half of the quad.
            b.quad(i, uint16_t(i + 1), uint16_t(i + row + 1), uint16_t(i + row));
        }
    return b.take();
}

MeshData cylinder() {
    Builder b;
    for (int s = 0; s < kSegments; ++s) {
        Vec3 n0 = around(s, 1, 0), n1 = around(s + 1, 1, 0);
        // The sides use flat outward normals and the end discs below add their own rim vertices,
        // which keeps the edge between them sharp in the lighting.
        b.quad(b.vertex(around(s, 0.5f, -1), n0), b.vertex(around(s + 1, 0.5f, -1), n1),
               b.vertex(around(s + 1, 0.5f, 1), n1), b.vertex(around(s, 0.5f, 1), n0));
    }
    for (float y : {1.f, -1.f}) {
        Vec3 n(0, y, 0);
        uint16_t centre = b.vertex({0, y, 0}, n);
        for (int s = 0; s < kSegments; ++s)
            b.triangle(centre, b.vertex(around(s, 0.5f, y), n),
                       b.vertex(around(s + 1, 0.5f, y), n));
    }
    return b.take();
}

// Two hemispheres joined at their equators; the vertex shader places them along the height.
MeshData capsule() {
    const int half = kRings / 2;
    const int row = kSegments + 1;
    uint16_t firstRing[2] = {0, 0};  // equator ring of each cap
    Builder m;
    for (int c = 0; c < 2; ++c) {
        float cap = c == 0 ? -1.f : 1.f;
        // Each cap takes 9 rings of 25 vertices, so the second one starts at index 225. This must
        // match the number of vertices added below.
        firstRing[c] = uint16_t(c * (half + 1) * row);
        for (int r = 0; r <= half; ++r) {
            float lat = 0.5f * kPi * float(r) / half * cap;  // 0 at the equator
            for (int s = 0; s <= kSegments; ++s) {
                Vec3 p = around(s, std::cos(lat) * 0.5f, std::sin(lat) * 0.5f);
                m.vertex(p, p, cap);
            }
        }
        for (int r = 0; r < half; ++r)
            for (int s = 0; s < kSegments; ++s) {
                auto i = uint16_t(firstRing[c] + r * row + s);
                m.quad(i, uint16_t(i + 1), uint16_t(i + row + 1), uint16_t(i + row));
            }
    }
    for (int s = 0; s < kSegments; ++s) {
        auto lo = uint16_t(firstRing[0] + s), hi = uint16_t(firstRing[1] + s);
        // Both equators have the same stored positions and differ in cap alone. The shift by cap
        // in triangle() pulls them apart to -0.5 and 0.5; without it these quads would have no
        // area and be dropped.
        m.quad(lo, uint16_t(lo + 1), uint16_t(hi + 1), hi);
    }
    return m.take();
}

MeshData plane() {
    Builder b;
    addFace(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1);
    MeshData m = b.take();
    // Stretching after the build leaves the normals at unit length and gives a 10 by 10 plane,
    // centred on the origin.
    for (auto& v : m.vertices) {
        v.position[0] *= 10;
        v.position[1] = 0;  // the plane lies in the object's XZ plane
        v.position[2] *= 10;
    }
    return m;
}

MeshData quad() {
    Builder b;
    addFace(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 1);
    MeshData m = b.take();
    // addFace puts the face half a unit out along its normal, at z = -0.5; this brings it back to
    // the origin without changing its winding.
    for (auto& v : m.vertices) v.position[2] = 0;
    return m;
}

}  // namespace

float ShapeBoundRadius(MeshRenderer::Shape shape) {
    switch (shape) {
        case MeshRenderer::Shape::Cube:
            return 0.8660254f;
        case MeshRenderer::Shape::Sphere:
            return 0.5f;
        case MeshRenderer::Shape::Cylinder:
        case MeshRenderer::Shape::Capsule:
            // Half the diagonal of a 1 by 2 by 1 box, sqrt(0.25 + 1 + 0.25), which leaves some
            // room round both shapes.
            return 1.2247449f;
        case MeshRenderer::Shape::Plane:
            // Half the diagonal of the 10 by 10 plane: sqrt(25 + 25).
            return 7.0710678f;
        case MeshRenderer::Shape::Quad:
            return 0.7071068f;
    }
    // Large enough for the cube that BuildShape falls back to, whose corners lie 0.866 from the
    // centre.
    return 1;
}

MeshData BuildShape(MeshRenderer::Shape shape) {
    switch (shape) {
        case MeshRenderer::Shape::Cube:
            return cube();
        case MeshRenderer::Shape::Sphere:
            return sphere();
        case MeshRenderer::Shape::Cylinder:
            return cylinder();
        case MeshRenderer::Shape::Capsule:
            return capsule();
        case MeshRenderer::Shape::Plane:
            return plane();
        case MeshRenderer::Shape::Quad:
            return quad();
    }
    return cube();
}

}  // namespace pf::render
