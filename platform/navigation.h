// Path-finding agents on the scene's nav mesh (built from the scene's static geometry).
#pragma once

#include "platform/engine.h"

namespace pf {

// Walks its object along the nav mesh towards a destination, steering round other agents.
// It moves only while enabled and its object is active in a scene that has a nav mesh.
class NavMeshAgent : public Component {
  public:
    // Heads for the nearest mesh point to `target`; false when the agent is off the mesh, the
    // target is not finite (a warning) or has no mesh near it. The path is found over frames.
    virtual bool SetDestination(const Vec3& target) = 0;
    virtual Vec3 destination() const = 0;  // the mesh point it heads for
    // Along the path: infinite until a new destination's path is found, 0 with no destination.
    virtual float remainingDistance() const = 0;
    virtual float stoppingDistance() const = 0;     // it stops this far short of the destination
    virtual void setStoppingDistance(float d) = 0;  // negative as 0; not finite ignored
    virtual float speed() const = 0;                // top speed, units per second
    virtual void setSpeed(float s) = 0;             // negative as 0; not finite ignored
    virtual float acceleration() const = 0;         // units per second per second
    virtual void setAcceleration(float a) = 0;      // negative as 0; not finite ignored
    virtual float angularSpeed() const = 0;         // degrees per second
    virtual void setAngularSpeed(float a) = 0;      // negative as 0; not finite ignored
    virtual bool isStopped() const = 0;             // held where it stands (top speed 0)
    virtual void setStopped(bool s) = 0;            // true holds it; false walks on
    virtual bool hasPath() const = 0;  // a destination not known to be unreachable (also pending)
    virtual bool pathPending() const = 0;  // a destination whose path is being found
    // Jumps to the mesh point nearest `position` without walking; false (and it stays put)
    // when there is no mesh near, the position is not finite or it has no mesh to be on.
    virtual bool Warp(const Vec3& position) = 0;
    virtual Vec3 velocity() const = 0;     // world units per second; 0 off the mesh
    virtual bool enabled() const = 0;      // switched on (as scene files store it)
    virtual void setEnabled(bool on) = 0;  // off: stands still and forgets its destination
};

namespace NavMesh {
// Nearest point on the nav mesh within maxDistance of `near`, in `onMesh`; false (and `onMesh`
// untouched) when none, when the scene has no nav mesh or maxDistance is not a positive number.
bool SamplePosition(const Vec3& near, Vec3& onMesh, float maxDistance);
}  // namespace NavMesh

}  // namespace pf
