// The game's ray and overlap calls, answered by the running engine's physics world.
#include "engine/physics/PhysicsWorld.h"

namespace pf {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    // Without a running engine there is no world, and the query reports no hit instead of failing.
    // The hit record is written only when something is struck.
    auto* w = physics::PhysicsWorld::current();
    return w && w->raycast(ray.origin, ray.direction, maxDistance, mask, triggers, &hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
    // The null hit pointer asks for the yes-or-no answer alone, so no hit details are filled in.
    auto* w = physics::PhysicsWorld::current();
    return w && w->raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

bool Physics::CheckSphere(const Vec3& center, float radius, LayerMask mask,
                          QueryTriggers triggers) {
    // Same rule: no world means nothing overlaps.
    auto* w = physics::PhysicsWorld::current();
    return w && w->checkSphere(center, radius, mask, triggers);
}

}  // namespace pf
