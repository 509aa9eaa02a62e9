#include "engine/navigation/AimConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace pf::navigation {

namespace {

// Rotation whose +Z is `dir` and whose +Y leans toward `up` (Transform::LookAt's basis).
Quat lookRotation(Vec3 dir, Vec3 up) {
    dir = glm::normalize(dir);
    // A zero `up`, or one parallel to `dir`, would make the cross product below vanish and the
    // normalize yield NaN. For dir (0,1,0) and up (0,1,0) the dot is 1, so up becomes +Z and right
    // comes out as (-1,0,0).
    if (glm::length(up) < 1e-6f || std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        up = std::abs(dir.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    Vec3 right = glm::normalize(glm::cross(up, dir));
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir)));
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void AimConstraintImpl::onAttached() {
    attached_ = true;
    updateMembership();
}

void AimConstraintImpl::onDetached() {
    attached_ = false;
    updateMembership();
}

void AimConstraintImpl::updateMembership() {
    bool want = attached_ && alive() && gameObject().activeInHierarchy();
    if (want == joined_) return;
    AimConstraints* system = AimConstraints::current();
    // joined_ is still unchanged here, so a later call tries again.
    if (!system) return;
    joined_ = want;
    // Forgets the last write, so the first apply after joining takes the rotation it finds as the
    // rest.
    wrote_ = false;
    if (want)
        system->join(*this);
    else
        system->leave(*this);
}

void AimConstraintImpl::apply() {
    Transform& t = transform();
    if (!wrote_ || t.localRotation() != written_)
        rest_ = t.localRotation();  // posed by someone else
    float w = std::isfinite(weight_) ? std::clamp(weight_, 0.f, 1.f) : 0.f;
    Quat result = rest_;
    bool sourceLive = source_ && source_->gameObject().alive();
    if (active_ && sourceLive && w > 0 && glm::length(aimAxis_) > 1e-6f && finite(aimAxis_)) {
        Vec3 dir = source_->position() - t.position();
        if (glm::length(dir) > 1e-6f && finite(dir)) {
            Quat aimWorld =
                lookRotation(dir, worldUp_) * glm::inverse(lookRotation(aimAxis_, {0, 1, 0}));
            Quat parent = t.parent() ? t.parent()->rotation() : Quat(1, 0, 0, 0);
            Quat aimLocal = glm::normalize(glm::inverse(parent) * aimWorld);
            result = Slerp(rest_, aimLocal, w);
        }
    }
    t.setLocalRotation(result);
    written_ = result;
    wrote_ = true;
}

void AimConstraintImpl::describe(ClassBuilder<AimConstraintImpl>& c) {
    c.implements<AimConstraint>();
    c.field("source", &AimConstraintImpl::source_).optional();
    c.field("weight", &AimConstraintImpl::weight_).range(0, 1);
    c.field("active", &AimConstraintImpl::active_);
    c.field("aimAxis", &AimConstraintImpl::aimAxis_);
    c.field("worldUp", &AimConstraintImpl::worldUp_);
}

AimConstraints* AimConstraints::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<AimConstraints>() : nullptr;
}

void AimConstraints::leave(AimConstraintImpl& c) {
    constraints_.erase(std::remove(constraints_.begin(), constraints_.end(), &c),
                       constraints_.end());
}

void AimConstraints::afterRoutines() {
    for (AimConstraintImpl* c : constraints_) c->apply();
}

PF_REGISTER_AS(AimConstraintImpl, "AimConstraint", AimConstraintImpl::describe);
PF_REGISTER_SYSTEM(AimConstraints, 35);

}  // namespace pf::navigation
