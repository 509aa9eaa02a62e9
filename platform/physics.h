// Physics as the game uses it: colliders and trigger volumes, the capsule character mover,
// and ray casts (also through camera viewport and screen points).
#pragma once

#include "platform/engine.h"
#include "platform/graphics.h"

namespace pf {

// Collider shape on the owning object; layer and active state come from the object.
class Collider : public Component {
  public:
    virtual bool isTrigger() const = 0;
    virtual void setTrigger(bool on) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
    Transform& colliderTransform() const { return transform(); }
    bool CompareTag(std::string_view t) const { return gameObject().CompareTag(t); }
};

class BoxCollider : public Collider {
  public:
    virtual Vec3 size() const = 0;  // local, before the transform's scale
    virtual Vec3 center() const = 0;
};

class SphereCollider : public Collider {
  public:
    virtual float radius() const = 0;
    virtual Vec3 center() const = 0;
};

class CapsuleCollider : public Collider {
  public:
    virtual float radius() const = 0;
    virtual float height() const = 0;
    virtual Vec3 center() const = 0;
};

// Static triangles of the object's greybox shape (its MeshRenderer), scaled with the object.
class MeshCollider : public Collider {};

// Bits of what the last Move touched.
enum CollisionFlags : int {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4
};

// Capsule that moves by collide-and-slide; it is also a collider (enters triggers).
class CharacterController : public Collider {
  public:
    virtual int Move(const Vec3& motion) = 0;  // world units this frame; returns CollisionFlags
    virtual bool isGrounded() const = 0;       // the last Move touched ground below
    virtual Vec3 velocity() const = 0;         // actual motion of the last Move per second
    virtual float height() const = 0;
    virtual void setHeight(float h) = 0;  // crouch: feet stay where they are
    virtual Vec3 center() const = 0;      // local offset of the capsule centre
    virtual void setCenter(const Vec3& c) = 0;
    virtual float radius() const = 0;
    virtual float stepOffset() const = 0;
    virtual float slopeLimit() const = 0;  // degrees
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

enum class QueryTriggers { Ignore, Collide };

namespace Physics {
// Nearest hit along the ray within maxDistance on the masked layers.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e6f,
             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
// True if any collider lies on the segment (no hit details).
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e6f,
             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
// True if a sphere at `center` overlaps a collider on the masked layers.
bool CheckSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::all(),
                 QueryTriggers triggers = QueryTriggers::Ignore);
}  // namespace Physics

}  // namespace pf
