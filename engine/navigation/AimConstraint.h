// "AimConstraint": turns its object so that its aim axis points at the source, blended with
// the rotation it would otherwise have (its rest) by the weight, clamped to 0..1. Applied in
// afterRoutines after the animators (the AimConstraints service runs at order 35), so a head
// turned by it wins over the pose of its clip; whatever else sets the rotation becomes the
// new rest.
#pragma once

#include "engine/core/EngineComponent.h"
#include "engine/core/System.h"
#include "platform/animation.h"
#include "platform/registry.h"

namespace pf::navigation {

class AimConstraintImpl final : public AimConstraint, public EngineComponent {
  public:
    Transform* source_ = nullptr;
    float weight_ = 1;
    bool active_ = true;
    Vec3 aimAxis_{0, 0, 1};  // local axis that points at the source
    Vec3 worldUp_{0, 1, 0};  // kept as upright as the aim allows

    float weight() const override { return weight_; }
    void setWeight(float w) override { weight_ = w; }
    Transform* source() const override { return source_; }
    void setSource(Transform* t) override { source_ = t; }
    bool constraintActive() const override { return active_; }
    void setConstraintActive(bool on) override { active_ = on; }

    void apply();
    static void describe(ClassBuilder<AimConstraintImpl>& c);

  private:
    void onAttached() override;
    void onActivation(bool) override { updateMembership(); }
    void onDetached() override;
    void updateMembership();

    bool attached_ = false;
    bool joined_ = false;
    bool wrote_ = false;
    Quat rest_{1, 0, 0, 0};
    Quat written_{1, 0, 0, 0};
};

class AimConstraints final : public System {
  public:
    static AimConstraints* current();
    void afterRoutines() override;
    void join(AimConstraintImpl& c) { constraints_.push_back(&c); }
    void leave(AimConstraintImpl& c);

  private:
    std::vector<AimConstraintImpl*> constraints_;
};

}  // namespace pf::navigation
