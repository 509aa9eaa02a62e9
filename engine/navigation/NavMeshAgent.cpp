/*
 * Moves an object over the nav mesh as an agent of a Detour crowd. While it is attached, enabled
 * and active it belongs to a NavigationWorld, and place puts it in the crowd at the nearest point
 * of the mesh; an index_ below 0 means it has no agent there. beforeCrowd hands the crowd the
 * object's outside moves and changed parameters, and afterCrowd copies the agent's position back
 * to the object. The remaining distance measured in afterCrowd sets the braking speed in the next
 * beforeCrowd.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

namespace pf::navigation {

namespace {

constexpr int kMaxCorners = 256;
constexpr float kSameDestination = 0.01f;  // a destination moved less than this keeps its path
// A destination moved less than this (a quarry walking on) drags the path's end along the
// ground instead of planning anew: a chase re-aimed every frame stays cheap.
constexpr float kSlideDestination = 1.0f;

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The states between a move request and its outcome, a valid or a failed path.
bool pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavMeshAgentImpl::warn(const std::string& what) {
    // Only the latest text is remembered, so two alternating warnings are both logged again each
    // time.
    if (what == lastWarning_) return;  // once, not once a frame
    lastWarning_ = what;
    Debug::LogWarning("NavMeshAgent on \"" + gameObject().path() + "\": " + what);
}

void NavMeshAgentImpl::validate() {
    // A bad value is replaced by the fallback, not clamped to the limit: a speed of -1 becomes 3.5
    // here, while setSpeed(-1) gives 0.
    auto fix = [&](float& v, float lo, float fallback, const char* name) {
        if (std::isfinite(v) && v >= lo) return;
        warn(std::string(name) + " " + std::to_string(v) + " is not valid; using " +
             std::to_string(fallback));
        v = fallback;
    };
    fix(speed_, 0, 3.5f, "speed");
    fix(angularSpeed_, 0, 120, "angularSpeed");
    fix(acceleration_, 0, 8, "acceleration");
    fix(stoppingDistance_, 0, 0, "stoppingDistance");
    fix(radius_, 0.01f, 0.5f, "radius");
    fix(height_, 0.01f, 2, "height");
    if (!std::isfinite(baseOffset_)) baseOffset_ = 0;
}

void NavMeshAgentImpl::onAttached() {
    validate();
    attached_ = true;
    updateMembership();
}

void NavMeshAgentImpl::onDetached() {
    attached_ = false;
    updateMembership();
}

void NavMeshAgentImpl::setEnabled(bool on) {
    enabled_ = on;
    updateMembership();
}

void NavMeshAgentImpl::updateMembership() {
    bool want = attached_ && alive() && enabled_ && gameObject().activeInHierarchy();
    // world_ doubles as the joined flag. With no current world it stays null, and the next call
    // tries again.
    if (want && !world_) {
        if (NavigationWorld* w = NavigationWorld::current()) {
            world_ = w;
            w->join(*this);
        }
    } else if (!want && world_) {
        world_->leave(*this);  // takes it out of the crowd first
        world_ = nullptr;
    }
}

// maxSpeed is passed in because beforeCrowd lowers it for stopping and braking. The ranges grow
// with the radius: 0.5 gives a query range of 6 and an optimization range of 15.
dtCrowdAgentParams NavMeshAgentImpl::params(float maxSpeed) const {
    dtCrowdAgentParams p{};
    p.radius = radius_;
    p.height = height_;
    p.maxAcceleration = acceleration_;
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = radius_ * 12;
    p.pathOptimizationRange = radius_ * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    // The same filter slideTarget uses through getFilter(0); keep the two in step.
    p.queryFilterType = 0;
    return p;
}

// Grows with the agent but never below 2: radius 0.5 gives 2 across, radius 1 gives 4.
Vec3 NavMeshAgentImpl::searchBox() const {
    float across = std::max(2.f, radius_ * 4);
    return {across, std::max(2.f, height_), across};
}

// Null whenever the agent is not in a crowd, so callers test the result before reading it.
const dtCrowdAgent* NavMeshAgentImpl::agent() const {
    dtCrowd* crowd = world_ && index_ >= 0 ? world_->crowd() : nullptr;
    return crowd ? crowd->getAgent(index_) : nullptr;
}

void NavMeshAgentImpl::place(NavigationWorld& world) {
    if (index_ >= 0) return;
    dtCrowd* crowd = world.crowd();
    if (!crowd) {
        warn("the scene has no nav mesh; it stays where it is");
        return;
    }
    Vec3 feet = transform().position() - Vec3(0, baseOffset_, 0);
    Vec3 onMesh;
    if (!world.nearest(feet, searchBox(), onMesh)) {
        warn("it stands too far from the nav mesh; it stays where it is");
        return;
    }
    dtCrowdAgentParams p = params(stopped_ ? 0 : speed_);
    index_ = crowd->addAgent(&onMesh.x, &p);
    if (index_ < 0) {
        warn("the crowd is full; it stays where it is");
        return;
    }
    // What the crowd now holds; beforeCrowd compares against it and sends only changes.
    applied_ = p;
    // Lets the same trouble be logged again if it comes back after a successful placing.
    lastWarning_.clear();
    transform().setPosition(onMesh + Vec3(0, baseOffset_, 0));
    // Without this, beforeCrowd would take the snap onto the mesh for a script's move and warp the
    // agent.
    written_ = transform().position();
}

// Also forgets the destination, so a caller that wants to keep it must save it first, as
// beforeCrowd does.
void NavMeshAgentImpl::unplace() {
    if (index_ >= 0 && world_ && world_->crowd()) world_->crowd()->removeAgent(index_);
    index_ = -1;
    hasDestination_ = false;
    remaining_ = 0;
}

// True means the destination was accepted, not that a path exists; the path may still be pending
// or fail later.
bool NavMeshAgentImpl::SetDestination(const Vec3& target) {
    if (!finite(target)) {
        warn("destination is not finite");
        return false;
    }
    const dtCrowdAgent* ag = agent();
    if (!ag) return false;
    Vec3 onMesh;
    dtPolyRef ref = 0;
    if (!world_->nearest(target, searchBox(), onMesh, &ref)) return false;
    float moved = glm::length(onMesh - target_);
    bool valid = hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    // A failed path is not kept, so asking for the same point again makes a new request.
    if (hasDestination_ && moved < kSameDestination &&
        ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        ag->targetState != DT_CROWDAGENT_TARGET_NONE)
        return true;
    if (valid && moved < kSlideDestination && slideTarget(onMesh)) return true;
    if (!world_->crowd()->requestMoveTarget(index_, ref, &onMesh.x)) return false;
    // Infinity keeps beforeCrowd from braking on an unknown distance. A change of destination
    // keeps the old distance until the new path is valid.
    if (!hasDestination_) remaining_ = INFINITY;  // unknown until the path is found
    hasDestination_ = true;
    target_ = onMesh;
    return true;
}

// Drags the end of the existing corridor to the new point. On false the corridor's end may already
// have moved, so the caller must go on to request a new path, as SetDestination does.
bool NavMeshAgentImpl::slideTarget(const Vec3& onMesh) {
    dtCrowdAgent* ag = world_->crowd()->getEditableAgent(index_);
    dtNavMeshQuery* query = world_->editableQuery();
    if (!ag || !query ||
        !ag->corridor.moveTargetPosition(&onMesh.x, query, world_->crowd()->getFilter(0)))
        return false;
    const float* end = ag->corridor.getTarget();
    Vec3 reached(end[0], end[1], end[2]);
    if (glm::length(reached - onMesh) > 0.05f) return false;  // a wall in between: plan anew
    // The crowd keeps its own copy of the target beside the corridor; both must name the same
    // point, or its later path checks would work toward the old one.
    ag->targetRef = ag->corridor.getLastPoly();
    std::copy(end, end + 3, ag->targetPos);
    target_ = reached;
    return true;
}

// Also true while the path is still being sought; pathPending tells the two apart.
bool NavMeshAgentImpl::hasPath() const {
    const dtCrowdAgent* ag = agent();
    return ag && hasDestination_ && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
           ag->targetState != DT_CROWDAGENT_TARGET_NONE;
}

bool NavMeshAgentImpl::pathPending() const {
    const dtCrowdAgent* ag = agent();
    return ag && hasDestination_ && pending(ag->targetState);
}

Vec3 NavMeshAgentImpl::velocity() const {
    const dtCrowdAgent* ag = agent();
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

// The mesh point is looked up before unplace, so a target off the mesh leaves the agent and its
// destination untouched. A successful warp adds a new agent and drops the destination.
bool NavMeshAgentImpl::Warp(const Vec3& position) {
    if (!world_ || !world_->crowd() || !finite(position)) return false;
    Vec3 onMesh;
    if (!world_->nearest(position - Vec3(0, baseOffset_, 0), searchBox(), onMesh)) return false;
    unplace();
    transform().setPosition(onMesh + Vec3(0, baseOffset_, 0));
    place(*world_);
    return index_ >= 0;
}

// This setter and the three below ignore NaN and infinity and raise negatives to 0.
void NavMeshAgentImpl::setStoppingDistance(float d) {
    if (std::isfinite(d)) stoppingDistance_ = std::max(0.f, d);
}
void NavMeshAgentImpl::setSpeed(float s) {
    if (std::isfinite(s)) speed_ = std::max(0.f, s);
}
void NavMeshAgentImpl::setAcceleration(float a) {
    if (std::isfinite(a)) acceleration_ = std::max(0.f, a);
}
void NavMeshAgentImpl::setAngularSpeed(float a) {
    if (std::isfinite(a)) angularSpeed_ = std::max(0.f, a);
}

// Length along the corridor's corners: from (0,0,0) by (3,0,0) to (3,0,4) it is 7, where the
// direct distance is 5. If no corners can be found, the direct distance stands in.
float NavMeshAgentImpl::pathLength(const dtCrowdAgent& ag) const {
    const dtNavMeshQuery* q = world_->query();
    float points[kMaxCorners * 3];
    int count = 0;
    if (!q ||
        dtStatusFailed(q->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                           ag.corridor.getPathCount(), points, nullptr, nullptr,
                                           &count, kMaxCorners, 0)) ||
        count == 0)
        return glm::length(target_ - Vec3(ag.npos[0], ag.npos[1], ag.npos[2]));
    float length = 0;
    Vec3 at(ag.npos[0], ag.npos[1], ag.npos[2]);
    for (int i = 0; i < count; ++i) {
        Vec3 next(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        length += glm::length(next - at);
        at = next;
    }
    // Adds nothing when the last corner is the target; if the corner buffer filled up first, it
    // adds the rest as a straight line.
    const float* end = ag.corridor.getTarget();
    return length + glm::length(Vec3(end[0], end[1], end[2]) - at);
}

void NavMeshAgentImpl::beforeCrowd() {
    if (glm::length(transform().position() - written_) > 1e-3f) {
        // A script put the object somewhere else: the agent follows, as with Warp.
        Vec3 to = transform().position();
        // Saved before Warp, which clears the destination through unplace.
        bool had = hasDestination_;
        Vec3 target = target_;
        if (Warp(to) && had) SetDestination(target);
        if (index_ < 0) return;
    }
    const dtCrowdAgent* ag = agent();
    // A stopped agent stays in the crowd with its path and merely gets a top speed of 0.
    float maxSpeed = stopped_ ? 0 : speed_;
    if (hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        std::isfinite(remaining_)) {
        // The braking speed is the highest from which the agent can still stop in the distance
        // left. With acceleration 8, 1 unit left allows 4, so a speed of 3.5 is untouched; 0.25
        // left allows 2. Without autoBraking it keeps full speed up to the stopping distance.
        float left = remaining_ - stoppingDistance_;
        if (left <= 0)
            maxSpeed = 0;
        else if (autoBraking_)
            maxSpeed = std::min(maxSpeed, std::sqrt(2 * acceleration_ * left));
    }
    // Fields written since (speed, size, acceleration) reach the crowd here too.
    dtCrowdAgentParams p = params(maxSpeed);
    // These four are enough: the other parameters are constants or derive from the radius.
    if (p.maxSpeed != applied_.maxSpeed || p.maxAcceleration != applied_.maxAcceleration ||
        p.radius != applied_.radius || p.height != applied_.height) {
        world_->crowd()->updateAgentParameters(index_, &p);
        applied_ = p;
    }
}

void NavMeshAgentImpl::afterCrowd(float dt) {
    const dtCrowdAgent* ag = agent();
    if (!ag) return;
    transform().setPosition(Vec3(ag->npos[0], ag->npos[1] + baseOffset_, ag->npos[2]));
    written_ = transform().position();
    if (updateRotation_ && dt > 0) {
        Vec3 v(ag->vel[0], 0, ag->vel[2]);
        // Near standstill the direction of the velocity is mostly noise, so the object keeps its
        // facing.
        if (glm::length(v) > 0.1f) {
            // Yaw only, with 0 facing +Z: a velocity of (1,0,0) gives 90 degrees.
            Quat facing = EulerToQuat({0, glm::degrees(std::atan2(v.x, v.z)), 0});
            transform().setRotation(
                RotateTowards(transform().rotation(), facing, angularSpeed_ * dt));
        }
    }
    // While a path is pending neither branch applies, and the previous distance stays.
    if (!hasDestination_)
        remaining_ = 0;
    else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
        remaining_ = pathLength(*ag);
    else if (!pending(ag->targetState))
        remaining_ = 0;  // the path failed
}

// Values set through these fields skip the setters' clamping; validate checks the numeric ones on
// attach.
void NavMeshAgentImpl::describe(ClassBuilder<NavMeshAgentImpl>& c) {
    c.implements<NavMeshAgent>();
    c.single();
    c.field("speed", &NavMeshAgentImpl::speed_);
    c.field("angularSpeed", &NavMeshAgentImpl::angularSpeed_);
    c.field("acceleration", &NavMeshAgentImpl::acceleration_);
    c.field("stoppingDistance", &NavMeshAgentImpl::stoppingDistance_);
    c.field("radius", &NavMeshAgentImpl::radius_);
    c.field("height", &NavMeshAgentImpl::height_);
    c.field("baseOffset", &NavMeshAgentImpl::baseOffset_);
    c.field("autoBraking", &NavMeshAgentImpl::autoBraking_);
    c.field("updateRotation", &NavMeshAgentImpl::updateRotation_);
    c.field("enabled", &NavMeshAgentImpl::enabled_);
}

PF_REGISTER_AS(NavMeshAgentImpl, "NavMeshAgent", NavMeshAgentImpl::describe);

}  // namespace pf::navigation
