// Physics as the game uses it: colliders and trigger volumes, the capsule character mover,
// and ray casts (also through camera viewport and screen points).
#pragma once

#include "platform/engine.h"
#include "platform/graphics.h"

namespace pf {

// Collider shape on the owning object; layer and active state come from the object.
class Collider : public Component {
  public:
    virtual bool isTrigger() const = 0;    // a volume that reports entries instead of blocking
    virtual void setTrigger(bool on) = 0;  // what is inside is judged again next frame
    virtual bool enabled() const = 0;      // switched on (as scene files store it)
    virtual void setEnabled(bool on) = 0;  // off: no hits, no blocking, trigger exits sent
    Transform& colliderTransform() const { return transform(); }  // its object's transform
    bool CompareTag(std::string_view t) const { return gameObject().CompareTag(t); }  // object's
};

class BoxCollider : public Collider {
  public:
    virtual Vec3 size() const = 0;    // local, before the transform's scale
    virtual Vec3 center() const = 0;  // local offset from the object's origin
};

class SphereCollider : public Collider {
  public:
    virtual float radius() const = 0;  // local, before the transform's scale
    virtual Vec3 center() const = 0;   // local offset from the object's origin
};

// Upright along the object's Y axis.
class CapsuleCollider : public Collider {
  public:
    virtual float radius() const = 0;  // local, before the transform's scale
    virtual float height() const = 0;  // end to end, caps included
    virtual Vec3 center() const = 0;   // local offset from the object's origin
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
    virtual int Move(const Vec3& motion) = 0;   // world units this frame; returns CollisionFlags
    virtual bool isGrounded() const = 0;        // the last Move touched ground below
    virtual Vec3 velocity() const = 0;          // actual motion of the last Move per second
    virtual float height() const = 0;           // end to end, caps included
    virtual void setHeight(float h) = 0;        // crouch: feet stay; not a positive size: a warning
    virtual Vec3 center() const = 0;            // local offset of the capsule centre
    virtual void setCenter(const Vec3& c) = 0;  // not finite: a warning, and it keeps its centre
    virtual float radius() const = 0;
    virtual float stepOffset() const = 0;  // the highest ledge a Move climbs without jumping
    virtual float slopeLimit() const = 0;  // degrees
};

// Where a ray met a collider: the point, the surface's outward normal, the distance along it.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    // The object hit and its transform; null when nothing was hit.
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

enum class QueryTriggers { Ignore, Collide };  // whether trigger volumes count as hits

namespace Physics {
// Nearest hit along the ray within maxDistance (at most 100000) on the masked layers. False,
// with `hit` untouched, for no hit, a zero or not finite direction or maxDistance <= 0.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e6f,
             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
// True if any collider lies on the segment (no hit details); `direction` need not be unit.
bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = 1e6f,
             LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Ignore);
// True if a sphere at `center` overlaps a collider on the masked layers; false with no world.
bool CheckSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::all(),
                 QueryTriggers triggers = QueryTriggers::Ignore);
}  // namespace Physics

}  // namespace pf
