// "NavMeshAgent": an object walked over the nav mesh by DetourCrowd. It is placed on the mesh
// where its transform stands when it becomes active, heads for its destination (re-planned
// when the destination moves), slows down to stop at its stopping distance, and writes its
// position (following the ground) and its turn into the transform every frame.
#pragma once

#include "engine/core/EngineComponent.h"
#include "engine/navigation/NavigationWorld.h"
#include "platform/navigation.h"

namespace pf::navigation {

class NavMeshAgentImpl final : public NavMeshAgent, public EngineComponent {
  public:
    float speed_ = 3.5f;
    float angularSpeed_ = 120;
    float acceleration_ = 8;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    float baseOffset_ = 0;  // how far the object's origin sits above the ground
    bool autoBraking_ = true;
    bool updateRotation_ = true;
    bool enabled_ = true;

    bool SetDestination(const Vec3& target) override;
    Vec3 destination() const override { return target_; }
    float remainingDistance() const override { return remaining_; }
    float stoppingDistance() const override { return stoppingDistance_; }
    void setStoppingDistance(float d) override;
    float speed() const override { return speed_; }
    void setSpeed(float s) override;
    float acceleration() const override { return acceleration_; }
    void setAcceleration(float a) override;
    float angularSpeed() const override { return angularSpeed_; }
    void setAngularSpeed(float a) override;
    bool isStopped() const override { return stopped_; }
    void setStopped(bool s) override { stopped_ = s; }
    bool hasPath() const override;
    bool pathPending() const override;
    bool Warp(const Vec3& position) override;
    Vec3 velocity() const override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool on) override;

    bool placed() const { return index_ >= 0; }
    static void describe(ClassBuilder<NavMeshAgentImpl>& c);

    // From NavigationWorld.
    void place(NavigationWorld& world);
    void unplace();
    void beforeCrowd();
    void afterCrowd(float dt);

  private:
    void onAttached() override;
    void onActivation(bool) override { updateMembership(); }
    void onDetached() override;
    void updateMembership();
    void validate();
    dtCrowdAgentParams params(float maxSpeed) const;
    const dtCrowdAgent* agent() const;
    float pathLength(const dtCrowdAgent& agent) const;
    bool slideTarget(const Vec3& onMesh);
    Vec3 searchBox() const;
    void warn(const std::string& what);

    NavigationWorld* world_ = nullptr;  // joined
    bool attached_ = false;
    int index_ = -1;  // in the crowd
    bool hasDestination_ = false;
    Vec3 target_{0};  // on the mesh
    float remaining_ = 0;
    bool stopped_ = false;
    dtCrowdAgentParams applied_{};  // as the crowd last heard them
    Vec3 written_{0};               // where it last put the transform
    std::string lastWarning_;
};

}  // namespace pf::navigation
