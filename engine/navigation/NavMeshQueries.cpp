// The game's nav mesh query, answered by the running engine's navigation world.
#include <cmath>

#include "engine/navigation/NavigationWorld.h"
#include "platform/navigation.h"

namespace pf {

bool NavMesh::SamplePosition(const Vec3& near, Vec3& onMesh, float maxDistance) {
    auto* w = navigation::NavigationWorld::current();
    if (!w || !std::isfinite(maxDistance) || maxDistance <= 0) return false;
    Vec3 found;
    if (!w->nearest(near, Vec3(maxDistance), found) || glm::length(found - near) > maxDistance)
        return false;
    onMesh = found;
    return true;
}

}  // namespace pf
