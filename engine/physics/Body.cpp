#include "engine/physics/Body.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/Convert.h"
#include "engine/physics/GreyboxMesh.h"
#include "engine/physics/PhysicsWorld.h"

namespace pf::physics {

namespace {

constexpr float kMinSize = 0.001f;  // what a zero or negative size becomes

// One shared BVH per greybox shape; each mesh collider scales it.
struct UnitMesh {
    // Bullet's mesh shape refers to this array without owning it, so the array is declared first
    // and is destroyed after the shape.
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Builds the tree on first use and keeps it in a static, because scaled shapes hold a pointer to
// it and must not outlive it.
btBvhTriangleMeshShape& unitMesh(MeshRenderer::Shape s) {
    static std::array<UnitMesh, 6> meshes;
    int i = std::clamp(int(s), 0, 5);
    UnitMesh& m = meshes[i];
    if (!m.shape) {
        const TriangleMesh& tm = GreyboxMesh(MeshRenderer::Shape(i));
        // Bullet keeps pointers to these vertices and indices instead of copying them, so the mesh
        // data has to stay in place as long as the cached shape.
        m.array = std::make_unique<btTriangleIndexVertexArray>(
            int(tm.indices.size() / 3), const_cast<int*>(tm.indices.data()), int(3 * sizeof(int)),
            int(tm.vertices.size()), const_cast<float*>(&tm.vertices[0].x), int(sizeof(Vec3)));
        m.shape = std::make_unique<btBvhTriangleMeshShape>(m.array.get(), true);
    }
    return *m.shape;
}

bool positive(float f) { return finite(f) && f > 0; }

// The world scale read back from a turning transform wobbles in its last bits; a shape
// rebuilt for that would cost an allocation a frame while turning and change nothing.
bool sameSize(float a, float b) {
    // The tolerance is relative: 2 and 2.00001 count as equal, since the gap of 0.00001 is under
    // 0.00002. Two zeros match, and a NaN matches nothing.
    return std::fabs(a - b) <= 1e-5f * std::max(std::fabs(a), std::fabs(b));
}
bool sameSize(const Vec3& a, const Vec3& b) {
    return sameSize(a.x, b.x) && sameSize(a.y, b.y) && sameSize(a.z, b.z);
}
bool sameSize(const WorldDims& a, const WorldDims& b) {
    return sameSize(a.halfExtents, b.halfExtents) && sameSize(a.radius, b.radius) &&
           sameSize(a.height, b.height) && sameSize(a.meshScale, b.meshScale);
}

// Gives a usable size for a bad one: -2 becomes 2, while 0, NaN and infinity become 0.001. A tiny
// positive size passes unchanged.
float fixSize(float f) {
    return positive(f) ? f : (finite(f) && f < 0 ? std::max(-f, kMinSize) : kMinSize);
}

// Appends to what the lists already hold, so indices are shifted by the vertices present: with 24
// floats stored, the new mesh's index 0 becomes 8.
void appendMesh(const TriangleMesh& mesh, const Vec3& scale, const btTransform& pose,
                std::vector<float>& verts, std::vector<int>& tris) {
    int base = int(verts.size() / 3);
    for (const Vec3& v : mesh.vertices) {
        btVector3 w = pose * toBt(v * scale);
        verts.insert(verts.end(), {float(w.x()), float(w.y()), float(w.z())});
    }
    for (int i : mesh.indices) tris.push_back(base + i);
}

}  // namespace

Body::Body(Collider& owner, ShapeSource& source, bool mover)
    : owner_(owner), source_(source), mover_(mover) {
    // Body::of casts this pointer back, so objects passed to it must carry a Body or null here.
    object_.setUserPointer(this);
}

Body::~Body() {
    if (world_) world_->remove(*this);
}

Body* Body::of(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

int Body::layer() const { return owner_.gameObject().layer; }

void Body::attach() {
    attached_ = true;
    updateMembership();
}

void Body::detach() {
    attached_ = false;
    updateMembership();
}

// Compares the wanted state with world_, so repeated calls do nothing. If no world exists yet the
// body stays out until a later call.
void Body::updateMembership() {
    bool want =
        attached_ && owner_.alive() && owner_.enabled() && owner_.gameObject().activeInHierarchy();
    if (want && !world_) {
        if (PhysicsWorld* w = PhysicsWorld::current()) w->add(*this);
    } else if (!want && world_) {
        world_->remove(*this);
    }
}

void Body::moved() {
    if (world_) world_->queueSync(*this);
}

bool Body::chainUnchanged() const {
    const Transform* t = &owner_.transform();
    for (const Link& l : chain_) {
        if (l.transform != t || t->localPosition() != l.position ||
            t->localRotation() != l.rotation || t->localScale() != l.scale)
            return false;
        t = t->parent();
    }
    return t == nullptr && !chain_.empty();
}

void Body::takeSnapshot() {
    chain_.clear();
    for (const Transform* t = &owner_.transform(); t; t = t->parent())
        chain_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

// Mirrored scales count by magnitude. A capsule takes its radius from the wider of x and z and its
// height from y, never below two radii: radius 0.5 and height 2 under scale (3, 1, 1) give radius
// 1.5 and height 3. That clamp does not set the bad flag, which concerns the unscaled sizes.
WorldDims ComputeWorldDims(const ShapeDesc& d, const Vec3& scaleIn, bool* badOut) {
    Vec3 s = glm::abs(scaleIn);
    bool bad = false;
    WorldDims w;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            Vec3 size(fixSize(d.size.x), fixSize(d.size.y), fixSize(d.size.z));
            bad = size != d.size;
            w.halfExtents = glm::max(size * s * 0.5f, Vec3(kMinSize * 0.5f));
            break;
        }
        case ShapeDesc::Kind::Sphere:
            bad = !positive(d.radius);
            w.radius = std::max(fixSize(d.radius) * std::max({s.x, s.y, s.z}), kMinSize);
            break;
        case ShapeDesc::Kind::Capsule:
            bad = !positive(d.radius) || !positive(d.height);
            w.radius = std::max(fixSize(d.radius) * std::max(s.x, s.z), kMinSize);
            w.height = std::max(fixSize(d.height) * s.y, 2 * w.radius);
            break;
        case ShapeDesc::Kind::Mesh:
            w.meshScale = glm::max(s, Vec3(kMinSize));
            break;
    }
    if (badOut) *badOut = bad;
    return w;
}

Vec3 LossyScale(const Transform& t) {
    glm::mat4 m = t.localToWorld();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

// Warns once per bad description rather than on each sync; the bitwise comparison makes this hold
// for NaN sizes too.
WorldDims Body::computeDims(const ShapeDesc& d, const Vec3& scale) {
    bool bad = false;
    WorldDims w = ComputeWorldDims(d, scale, &bad);
    if (bad && !(warned_ && warnedDesc_ == d)) {
        warned_ = true;
        warnedDesc_ = d;
        std::string what =
            d.kind == ShapeDesc::Kind::Box
                ? "size " + text(d.size)
                : "radius " + text(d.radius) +
                      (d.kind == ShapeDesc::Kind::Capsule ? ", height " + text(d.height) : "");
        Debug::LogWarning(owner_.className() + " on \"" + owner_.gameObject().path() +
                          "\": " + what + " is not a positive size; using the nearest valid one");
    }
    return w;
}

void Body::rebuildShape(const WorldDims& w) {
    std::unique_ptr<btCollisionShape> next;
    switch (desc_.kind) {
        case ShapeDesc::Kind::Box:
            next = std::make_unique<btBoxShape>(toBt(w.halfExtents));
            break;
        case ShapeDesc::Kind::Sphere:
            next = std::make_unique<btSphereShape>(w.radius);
            break;
        case ShapeDesc::Kind::Capsule:
            // Bullet measures a capsule between its cap centres, so both radii come off: radius
            // 0.5 and height 2 pass 1. The clamp in ComputeWorldDims keeps this from going
            // negative.
            next = std::make_unique<btCapsuleShape>(w.radius, w.height - 2 * w.radius);
            break;
        case ShapeDesc::Kind::Mesh:
            next = std::make_unique<btScaledBvhTriangleMeshShape>(&unitMesh(desc_.mesh),
                                                                  toBt(w.meshScale));
            break;
    }
    // The object gets the new shape before the assignment below frees the old one, so it never
    // points at a deleted shape.
    object_.setCollisionShape(next.get());
    shape_ = std::move(next);
    dims_ = w;
    builtKind_ = desc_.kind;
    builtMesh_ = desc_.mesh;
    shapeBuilt_ = true;
}

bool Body::sync(bool force) {
    if (!force && shapeBuilt_ && chainUnchanged() && source_.shapeDesc() == desc_) return false;
    const Transform& t = owner_.transform();
    glm::mat4 m = t.localToWorld();
    Quat rot = t.rotation();
    Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
    ShapeDesc d = source_.shapeDesc();
    // The centre goes through the full matrix, so parents' scale and rotation move it too. Mesh
    // colliders ignore it.
    Vec3 origin = Vec3(m * Vec4(d.kind == ShapeDesc::Kind::Mesh ? Vec3(0) : d.center, 1));
    if (!finite(origin) || !finite(rot) || !finite(scale)) {
        // Bullet's trees cannot hold a NaN box; keep the last good pose.
        if (!poseBad_)
            Debug::LogWarning(owner_.className() + " on \"" + owner_.gameObject().path() +
                              "\": its transform is not finite; the collider stays where it was");
        poseBad_ = true;
        // desc_ is left alone here, so a shape change made while the transform is bad is still
        // noticed once it recovers.
        if (shapeBuilt_) {
            takeSnapshot();
            return false;
        }
        // With no earlier pose to keep, a first sync falls back to the origin at unit scale so
        // that the object still gets a shape.
        origin = Vec3(0), rot = Quat(1, 0, 0, 0), scale = Vec3(1);
    } else {
        poseBad_ = false;
    }
    desc_ = d;
    WorldDims w = computeDims(d, scale);
    // desc_ already holds the new description, so the comparison uses the kind and mesh recorded
    // at the last build.
    bool sameShape = desc_.kind == builtKind_ &&
                     (desc_.kind != ShapeDesc::Kind::Mesh || desc_.mesh == builtMesh_);
    // dims_ changes only on a rebuild, so slow scale drift adds up against the built size and
    // finally triggers one.
    bool rebuilt = !shapeBuilt_ || !sameShape || !sameSize(w, dims_);
    if (rebuilt) rebuildShape(w);
    btTransform pose(toBt(glm::normalize(rot)), toBt(origin));
    // A capsule turned about its own upright axis is the same solid where it was: the world
    // has not changed for anyone's contact test (the player turning every frame).
    const btTransform& was = object_.getWorldTransform();
    // Has to be worked out before setWorldTransform, because `was` refers to the object's own
    // transform. Column 1 is the capsule's upright axis, allowed to shift by less than 1e-6.
    bool turnedInPlace =
        !rebuilt && d.kind == ShapeDesc::Kind::Capsule && pose.getOrigin() == was.getOrigin() &&
        (pose.getBasis().getColumn(1) - was.getBasis().getColumn(1)).length2() < 1e-12f;
    object_.setWorldTransform(pose);
    takeSnapshot();
    if (world_) world_->placed(*this, !turnedInPlace);
    return true;
}

// Scales the greybox meshes from the clamped world sizes. The factors take the cylinder as 1 wide
// and 2 tall, so radius 0.5 and height 2 give scale (1, 1, 1).
void Body::appendTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
    const btTransform& pose = object_.getWorldTransform();
    switch (desc_.kind) {
        case ShapeDesc::Kind::Box:
            appendMesh(GreyboxMesh(MeshRenderer::Shape::Cube), dims_.halfExtents * 2.f, pose, verts,
                       tris);
            break;
        case ShapeDesc::Kind::Sphere:
            appendMesh(GreyboxMesh(MeshRenderer::Shape::Sphere), Vec3(dims_.radius * 2), pose,
                       verts, tris);
            break;
        case ShapeDesc::Kind::Capsule:
            // A cylinder of the same extent is close enough for walkable ground.
            appendMesh(GreyboxMesh(MeshRenderer::Shape::Cylinder),
                       {dims_.radius * 2, dims_.height * 0.5f, dims_.radius * 2}, pose, verts,
                       tris);
            break;
        case ShapeDesc::Kind::Mesh:
            appendMesh(GreyboxMesh(desc_.mesh), dims_.meshScale, pose, verts, tris);
            break;
    }
}

}  // namespace pf::physics
