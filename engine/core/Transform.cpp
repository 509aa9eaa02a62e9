#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Scene.h"
#include "platform/engine.h"

namespace pf {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;
}

Quat EulerToQuat(const Vec3& d) {
    // Applied as roll about Z, then pitch about X, then yaw about Y.
    Quat y = glm::angleAxis(d.y * kDeg, Vec3(0, 1, 0));
    Quat x = glm::angleAxis(d.x * kDeg, Vec3(1, 0, 0));
    Quat z = glm::angleAxis(d.z * kDeg, Vec3(0, 0, 1));
    // The rightmost factor acts first. QuatToEuler takes its angles from a matrix built in this
    // same order, so the two must change together.
    return glm::normalize(y * x * z);
}

Vec3 QuatToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; column-major: m[col][row].
    float sx = -m[2][1];
    // Rounding can leave the entry slightly beyond 1, where asin would return NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // From about 89.2 degrees of pitch, cos x is nearly 0 and so are the four entries read here,
    // which leaves yaw and roll impossible to tell apart.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    // fmod keeps the sign of its input, so -30 needs the extra turn to become 330; 725 becomes 5.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        return deg < 0 ? deg + 360.f : deg;
    };
    return {wrap(x / kDeg), wrap(y / kDeg), wrap(z / kDeg)};
}

Quat Nlerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // b and -b are the same rotation; picking the sign nearer to a blends the shorter way round.
    Quat b = glm::dot(a, bIn) < 0 ? -bIn : bIn;
    return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t));
}

Quat Slerp(const Quat& a, const Quat& bIn, float t) {
    t = std::clamp(t, 0.f, 1.f);
    Quat b = glm::dot(a, bIn) < 0 ? -bIn : bIn;
    return glm::normalize(glm::slerp(a, b, t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float d = std::min(1.f, std::abs(glm::dot(glm::normalize(from), glm::normalize(to))));
    float angle = 2.f * std::acos(d) / kDeg;
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; a limit larger than the angle stops at
    // the target.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

void Transform::moved() {
    if (movedNoted_ || !owner_ || !owner_->alive()) return;
    movedNoted_ = true;
    owner_->scene().noteMoved(*this);
}

void Transform::setLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;  // the same value set again every frame moves nothing
    localPosition_ = p;
    moved();
}

void Transform::setLocalRotation(const Quat& q) {
    if (q == localRotation_) return;  // the same value set again every frame moves nothing
    localRotation_ = q;
    moved();
}

void Transform::setLocalScale(const Vec3& s) {
    if (s == localScale_) return;  // the same value set again every frame moves nothing
    localScale_ = s;
    moved();
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1))
                             : world);
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& world) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world)
                             : glm::normalize(world));
}

Vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { setLocalRotation(EulerToQuat(d)); }
Vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::setEulerAngles(const Vec3& d) { setRotation(EulerToQuat(d)); }

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }

void Transform::Rotate(const Vec3& axis, float degrees, bool selfSpace) {
    if (glm::length(axis) < 1e-9f) return;
    Quat r = glm::angleAxis(degrees * kDeg, glm::normalize(axis));
    if (selfSpace) {
        setLocalRotation(glm::normalize(localRotation_ * r));
    } else {
        setRotation(r * rotation());
    }
}

void Transform::Rotate(const Vec3& e) {
    setLocalRotation(glm::normalize(localRotation_ * EulerToQuat(e)));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vec3 up = std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f ? Vec3(0, 0, 1) : worldUp;
    // Basis with +Z along dir, +Y close to up, +X to the right of it.
    Vec3 right = glm::normalize(glm::cross(up, dir));
    Vec3 newUp = glm::cross(dir, right);
    setRotation(glm::quat_cast(glm::mat3(right, newUp, dir)));
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1));
}
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }

// Walks one name per step and takes the first living child that matches, without going back to try
// a later sibling of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->alive() && c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    moved();
    owner_->scene().setActive(*owner_, owner_->activeSelf());  // re-derive hierarchy activity
}

}  // namespace pf
