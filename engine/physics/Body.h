// The Bullet side of one collider component: its collision object and shape, kept in step
// with the scene transform, and its membership of the world (enabled and active in hierarchy).
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace pf::physics {

class PhysicsWorld;

// A collider's shape in its object's local space, before the transform's scale.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0};
    Vec3 size{1};         // Box
    float radius = 0.5f;  // Sphere, Capsule
    float height = 2;     // Capsule, along Y; below 2 x radius it is a sphere
    MeshRenderer::Shape mesh = MeshRenderer::Shape::Cube;
    // Bit for bit, so that a NaN size counts as unchanged rather than new every frame.
    bool operator==(const ShapeDesc& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(sizeof(ShapeDesc) == 40, "ShapeDesc must have no padding to compare bit for bit");

// Implemented by every collider component.
class ShapeSource {
  public:
    virtual ShapeDesc shapeDesc() const = 0;

  protected:
    ~ShapeSource() = default;
};

// The shape as Bullet holds it: world sizes after scale and clamping of bad values.
struct WorldDims {
    Vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2;
    Vec3 meshScale{1};
    bool operator==(const WorldDims&) const = default;
};

// World sizes of a shape under a transform's scale; `bad` is set when the shape's own sizes
// were not positive and had to be replaced.
WorldDims ComputeWorldDims(const ShapeDesc& d, const Vec3& scale, bool* bad = nullptr);
Vec3 LossyScale(const Transform& t);  // lengths of the world matrix's axes

class Body;

// A solid collider overlapping a body.
struct Contact {
    Body* body = nullptr;
    Vec3 normal{0};   // pushes the body out
    float depth = 0;  // > 0: overlapping by that much
};

class Body {
  public:
    Body(Collider& owner, ShapeSource& source, bool mover);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    static Body* of(const btCollisionObject* object);

    Collider& collider() const { return owner_; }
    bool trigger() const { return owner_.isTrigger(); }
    bool mover() const { return mover_; }  // a character controller: it sees triggers
    uint64_t id() const { return id_; }    // registration order, the tie-break of events
    bool inWorld() const { return world_ != nullptr; }
    PhysicsWorld* world() const { return world_; }
    int layer() const;
    btCollisionObject& object() { return object_; }
    const btCollisionShape* shape() const { return shape_.get(); }
    const WorldDims& dims() const { return dims_; }
    const ShapeDesc& desc() const { return desc_; }

    // Component hooks: join or leave the world as enabled and active say.
    void attach();
    void detach();
    void updateMembership();

    // Re-reads the transform and the shape; cheap when neither changed. True if moved.
    bool sync(bool force = false);
    // Its transform or one above it moved: the world syncs it at its next earlyUpdate (a
    // collider nobody moves is never looked at again).
    void moved();

    // World triangles of the shape (nav mesh input).
    void appendTriangles(std::vector<float>& verts, std::vector<int>& tris) const;

  private:
    friend class PhysicsWorld;
    struct Link {
        const Transform* transform;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    bool chainUnchanged() const;
    void takeSnapshot();
    void rebuildShape(const WorldDims& dims);
    WorldDims computeDims(const ShapeDesc& d, const Vec3& scale);  // warns about bad sizes

    Collider& owner_;
    ShapeSource& source_;
    bool mover_;
    bool attached_ = false;
    uint64_t id_ = 0;
    size_t index_ = 0;               // in the world's body list
    PhysicsWorld* world_ = nullptr;  // set while in the world
    btCollisionObject object_;
    std::unique_ptr<btCollisionShape> shape_;
    ShapeDesc desc_;
    WorldDims dims_;
    bool shapeBuilt_ = false;
    ShapeDesc::Kind builtKind_ = ShapeDesc::Kind::Box;  // of the shape Bullet holds
    MeshRenderer::Shape builtMesh_ = MeshRenderer::Shape::Cube;
    bool poseBad_ = false;  // a non-finite transform was refused (warned once)
    ShapeDesc warnedDesc_;  // last desc a size warning was given for
    bool warned_ = false;
    std::vector<Link> chain_;  // the transforms it was last placed from, object to root
    // A mover's overlaps from the frame's trigger test, reused by its first contact test of
    // the frame while nothing in the world has moved since (see PhysicsWorld::touching).
    std::vector<Contact> solidContacts_;
    std::vector<Body*> triggerContacts_;
    uint64_t contactsAt_ = 0;  // the world's generation they are of; 0: none
    bool queued_ = false;      // waits in the world's list of bodies to sync
};

}  // namespace pf::physics
