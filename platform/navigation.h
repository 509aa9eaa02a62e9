// Path-finding agents on the scene's nav mesh.
#pragma once

#include "platform/engine.h"

namespace pf {

class NavMeshAgent : public Component {
  public:
    virtual bool SetDestination(const Vec3& target) = 0;  // false if no path can start
    virtual Vec3 destination() const = 0;
    virtual float remainingDistance() const = 0;  // along the path; 0 with no path
    virtual float stoppingDistance() const = 0;
    virtual void setStoppingDistance(float d) = 0;
    virtual float speed() const = 0;
    virtual void setSpeed(float s) = 0;
    virtual float acceleration() const = 0;
    virtual void setAcceleration(float a) = 0;
    virtual float angularSpeed() const = 0;  // degrees per second
    virtual void setAngularSpeed(float a) = 0;
    virtual bool isStopped() const = 0;
    virtual void setStopped(bool s) = 0;
    virtual bool hasPath() const = 0;
    virtual bool pathPending() const = 0;
    virtual bool Warp(const Vec3& position) = 0;  // jump there without walking
    virtual Vec3 velocity() const = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
};

namespace NavMesh {
// Nearest point on the nav mesh within maxDistance; false when none.
bool SamplePosition(const Vec3& near, Vec3& onMesh, float maxDistance);
}  // namespace NavMesh

}  // namespace pf
