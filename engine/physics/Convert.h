// Conversions between the game's glm types and Bullet's, and small checks shared by the
// physics files.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/types.h"

namespace pf::physics {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
// The casts matter when Bullet is built with double-precision scalars.
inline Vec3 toVec(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
// Copies by component name because the argument orders differ: btQuaternion takes w last, while
// glm's constructor takes it first.
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(const Vec3& v) { return finite(v.x) && finite(v.y) && finite(v.z); }
inline bool finite(const Quat& q) {
    return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w);
}

// %g keeps six significant digits, so 1234567 prints as 1.23457e+06; good for messages, not for
// storing values.
inline std::string text(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
    return buf;
}
inline std::string text(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(f));
    return buf;
}

}  // namespace pf::physics
