#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Convert.h"

namespace pf::physics {

namespace {

constexpr float kGroundProbe = 0.02f;  // beyond the skin: still "on the ground" when this close
constexpr float kEdgeProbe = 0.05f;    // how far past a step's edge its top is looked for
constexpr int kSlideIterations = 5;
constexpr float kTiny = 1e-6f;
constexpr float kSeated = 2e-3f;  // a sweep's own precision: ground this close to the skin holds it
constexpr int kStuckMoves = 10;   // moves going nowhere inside a solid before it is put back
// Ground this level (within 18 degrees) is met under the capsule's axis, not at an edge it is
// rolling off: only there is a place kept to be put back to.
constexpr float kFirmUp = 0.95f;

// The part of v that does not run into the plane with normal n.
Vec3 clip(const Vec3& v, const Vec3& n) {
    float d = glm::dot(v, n);
    return d < 0 ? v - n * d : v;
}

}  // namespace

ShapeDesc CharacterControllerImpl::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    return d;
}

float CharacterControllerImpl::radiusWorld() const {
    return ComputeWorldDims(shapeDesc(), LossyScale(transform())).radius;
}

float CharacterControllerImpl::halfHeightWorld() const {
    return ComputeWorldDims(shapeDesc(), LossyScale(transform())).height * 0.5f;
}

Vec3 CharacterControllerImpl::feet() const {
    return transform().TransformPoint(center_) - Vec3(0, halfHeightWorld(), 0);
}

void CharacterControllerImpl::validate() {
    std::string who = "CharacterController on \"" + gameObject().path() + "\": ";
    auto fix = [&](float& v, bool ok, float to, const char* what) {
        if (ok) return;
        Debug::LogWarning(who + what + " " + text(v) + " is not valid; using " + text(to));
        v = to;
    };
    fix(radius_, finite(radius_) && radius_ > 0, 0.5f, "radius");
    fix(height_, finite(height_) && height_ > 0, std::max(2.f, 2 * radius_), "height");
    fix(stepOffset_, finite(stepOffset_) && stepOffset_ >= 0, 0.f, "stepOffset");
    fix(slopeLimit_, finite(slopeLimit_) && slopeLimit_ >= 0 && slopeLimit_ <= 180,
        finite(slopeLimit_) ? std::clamp(slopeLimit_, 0.f, 180.f) : 45.f, "slopeLimit");
    fix(skinWidth_, finite(skinWidth_) && skinWidth_ > 0, 0.01f, "skinWidth");
    if (!finite(center_)) {
        Debug::LogWarning(who + "center " + text(center_) + " is not finite; using (0, 0, 0)");
        center_ = Vec3(0);
    }
}

void CharacterControllerImpl::onAttached() {
    validate();
    body_.attach();
}

void CharacterControllerImpl::setTrigger(bool on) {
    if (on)
        Debug::LogWarning("CharacterController on \"" + gameObject().path() +
                          "\" cannot be a trigger; give the object a trigger collider instead");
}

void CharacterControllerImpl::setEnabled(bool on) {
    enabled_ = on;
    body_.updateMembership();
}

void CharacterControllerImpl::keepFeet(float newHeight, const Vec3& newCenter) {
    Vec3 before = feet();
    height_ = newHeight;
    center_ = newCenter;
    Vec3 shift = before - feet();
    if (finite(shift)) transform().setPosition(transform().position() + shift);
    if (body_.inWorld()) body_.sync(true);
}

void CharacterControllerImpl::setHeight(float h) {
    if (!finite(h) || h <= 0) {
        Debug::LogWarning("CharacterController on \"" + gameObject().path() + "\": height " +
                          text(h) + " is not a positive size; it keeps " + text(height_));
        return;
    }
    keepFeet(h, center_);
}

void CharacterControllerImpl::setCenter(const Vec3& c) {
    if (!finite(c)) {
        Debug::LogWarning("CharacterController on \"" + gameObject().path() + "\": center " +
                          text(c) + " is not finite; it keeps " + text(center_));
        return;
    }
    keepFeet(height_, c);
}

bool CharacterControllerImpl::cast(const Pass& p, const Vec3& from, const Vec3& motion,
                                   PhysicsWorld::SweepHit& hit, bool startsClear) const {
    return p.world.sweep(p.shape, from, from + motion, body_, hit, startsClear);
}

Vec3 CharacterControllerImpl::recover(const Pass& p, Vec3 pos) {
    // Shallow overlaps (a door swung into it, rounding) are pushed out; a deep one is a
    // mover placed inside a wall, which it may only walk out of.
    float limit = std::max(2 * p.skin, 0.05f);
    btCollisionObject& object = body_.object();
    btTransform original = object.getWorldTransform();
    Body* inside = nullptr;
    for (int i = 0; i < 4; ++i) {
        if (i == 0) {
            p.world.touching(body_, contacts_);  // where it stands: often known from this frame
        } else {
            object.setWorldTransform(btTransform(original.getRotation(), toBt(pos)));
            p.world.penetrations(body_, contacts_);
        }
        const PhysicsWorld::Contact* deepest = nullptr;
        inside = nullptr;
        for (const auto& c : contacts_) {
            if (c.depth > limit)
                inside = c.body;
            else if (!deepest || c.depth > deepest->depth)
                deepest = &c;
        }
        if (!deepest) break;
        pos += deepest->normal * (deepest->depth + 1e-4f);
    }
    object.setWorldTransform(original);
    if (inside && !insideWarned_)
        Debug::LogWarning("CharacterController on \"" + gameObject().path() + "\" is inside \"" +
                          inside->collider().gameObject().path() +
                          "\"; it stays where it is and can only move out");
    insideWarned_ = inside != nullptr;
    return pos;
}

Vec3 CharacterControllerImpl::walk(const Pass& p, Vec3 pos, const Vec3& motion, int& flags,
                                   const FirstCast* first, SideBand* band) const {
    Vec3 planes[kSlideIterations];
    int count = 0;
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(remaining);
        if (len < kTiny) break;
        PhysicsWorld::SweepHit hit;
        bool blocked = i == 0 && first ? first->blocked : cast(p, pos, remaining, hit);
        if (i == 0 && first) hit = first->hit;
        if (!blocked) {
            pos += remaining;
            break;
        }
        if (band &&
            !(std::fabs(hit.normal.y) < 1e-3f && hit.point.y > band->lo && hit.point.y < band->hi))
            band->all = false;
        Vec3 dir = remaining / len;
        float travel = std::clamp(hit.distance - p.skin, 0.f, len);
        pos += dir * travel;
        flags |= CollidedSides;
        // Walls are upright to a walker: sliding never lifts it (steps and slopes are the
        // up and down passes' business).
        Vec3 n = hit.normal;
        Vec3 flat(n.x, 0, n.z);
        if (glm::length(flat) > 1e-3f) n = glm::normalize(flat);
        remaining = clip(dir * (len - travel), n);
        for (int j = 0; j < count; ++j) {
            if (glm::dot(remaining, planes[j]) >= -kTiny) continue;
            // Two walls: only their crease is open, and for upright walls that leads nowhere.
            Vec3 crease = glm::cross(planes[j], n);
            float cl = glm::length(crease);
            if (cl < kTiny) {
                remaining = Vec3(0);
                break;
            }
            crease /= cl;
            remaining = crease * glm::dot(remaining, crease);
            remaining.y = 0;
        }
        planes[count++] = n;
        if (glm::dot(remaining, motion) <= 0) break;  // never bounce back toward where it came from
    }
    return pos;
}

bool CharacterControllerImpl::walkable(const Pass& p, const PhysicsWorld::SweepHit& hit,
                                       const Vec3& pos, const Vec3& heading) const {
    float minUp = std::cos(glm::radians(slopeLimit_)) - 1e-4f;
    if (hit.normal.y >= minUp) return true;
    // The rounded bottom on a step's edge reports a slanted normal; what matters is the top
    // beyond the edge, and only on the way up a step no higher than the step offset (a
    // ledge behind lets it roll off, a taller edge is a wall).
    if (hit.point.y > p.ground + stepOffset_ + 1e-3f) return false;
    Vec3 bottom = pos - Vec3(0, halfHeightWorld() - radiusWorld(), 0);
    Vec3 away = hit.point - bottom;
    away.y = 0;
    float al = glm::length(away);
    if (al < 1e-4f || glm::dot(away, heading) <= 0) return false;
    away /= al;
    Vec3 from = hit.point + away * kEdgeProbe + Vec3(0, kEdgeProbe, 0);
    PhysicsWorld::SweepHit top;
    return p.world.raySolid(from, from - Vec3(0, 2 * kEdgeProbe, 0), body_, top) &&
           top.normal.y >= minUp;
}

Vec3 CharacterControllerImpl::stepDown(const Pass& p, Vec3 pos, float distance, float probe,
                                       const Vec3& heading, int& flags, Ground& ground) const {
    Vec3 remaining(0, -distance, 0);
    const Body* slidAlong = nullptr;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(remaining);
        if (len + probe < kTiny) break;
        Vec3 dir = len > kTiny ? remaining / len : Vec3(0, -1, 0);
        PhysicsWorld::SweepHit hit;
        if (!onFlatTop(p, pos, dir, len + probe, slidAlong, hit) &&
            !cast(p, pos, dir * (len + probe), hit)) {
            pos += remaining;
            break;
        }
        float travel = std::clamp(hit.distance - p.skin, 0.f, len);
        pos += dir * travel;
        if (hit.normal.y <= 0) {  // an overhang's underside: nowhere further down
            flags |= CollidedSides;
            break;
        }
        flags |= CollidedBelow;
        bool first = !ground.touched;
        ground.touched = true;
        ground.walkable = walkable(p, hit, pos, heading);
        if (first) {
            ground.gap = hit.distance;
            ground.firstWalkable = ground.walkable;
        }
        ground.up = hit.normal.y;
        ground.body = hit.body;
        ground.point = hit.point;
        if (ground.walkable) break;
        // Too steep to stand on: slide down along it.
        Vec3 rest = dir * (len - travel);
        rest -= hit.normal * glm::dot(rest, hit.normal);
        if (rest.y > -kTiny) break;
        remaining = rest;
        slidAlong = hit.distance > 0 ? hit.body : nullptr;
    }
    return pos;
}

bool CharacterControllerImpl::onFlatTop(const Pass& p, const Vec3& pos, const Vec3& dir,
                                        float reach, const Body* slidAlong,
                                        PhysicsWorld::SweepHit& hit) const {
    if (!flatTop_.valid || !(dir.y < -kTiny)) return false;
    const PhysicsWorld::Nearby& top = flatTop_.solid;
    float half = body_.dims().height * 0.5f, r = body_.dims().radius;
    // Whichever way it goes down, the capsule's lowest point is the first to reach a level top.
    float gap = pos.y - half - flatTop_.height;
    float along = gap / -dir.y;
    if (!(gap >= 0) || along > reach) return false;
    // That point must meet the top clear of its edges (the rounded bottom would meet an edge
    // first).
    constexpr float kInside = 1e-3f;
    Vec3 at = pos + dir * along;
    btVector3 local = top.pose.invXform(btVector3(at.x, flatTop_.height, at.z));
    if (std::fabs(float(local.x())) > top.dims.halfExtents.x - kInside ||
        std::fabs(float(local.z())) > top.dims.halfExtents.z - kInside)
        return false;
    // Only that box, unmoved, may reach the space the sweep would cross; and the steep box it
    // is sliding down along, which a slide along its face only moves away from.
    Vec3 lo = glm::min(pos, at), hi = glm::max(pos, at);
    p.world.solidsNear(body_, {lo.x - r, flatTop_.height - kInside, lo.z - r},
                       {hi.x + r, pos.y + half, hi.z + r}, below_);
    bool found = false;
    for (const PhysicsWorld::Nearby& n : below_) {
        if (n == top)
            found = true;
        else if (!slidAlong || n.body != slidAlong || n.desc.kind != ShapeDesc::Kind::Box)
            return false;
    }
    if (!found) return false;
    hit.body = const_cast<Body*>(top.body);
    hit.distance = along;
    hit.point = {at.x, flatTop_.height, at.z};
    hit.normal = {0, 1, 0};
    return true;
}

void CharacterControllerImpl::keepFlatTop(const Ground& ground) {
    flatTop_.valid = false;
    Body* b = ground.body;
    if (!ground.touched || !ground.walkable || !b || b->desc().kind != ShapeDesc::Kind::Box) return;
    const btTransform& pose = b->object().getWorldTransform();
    // Turned about the upright only, so its top is level; and it was the top that held.
    if (!(pose.getBasis().getColumn(1) == btVector3(0, 1, 0))) return;
    float height = float(pose.getOrigin().y()) + b->dims().halfExtents.y;
    if (std::fabs(ground.point.y - height) > 1e-3f) return;
    flatTop_.valid = true;
    flatTop_.solid = {b, b->id(), pose, b->desc(), b->dims()};
    flatTop_.height = height;
}

CharacterControllerImpl::Intent CharacterControllerImpl::intentOf(const Vec3& motion,
                                                                  const Pass& p) const {
    Intent in;
    in.flat = Vec3(motion.x, 0, motion.z);
    in.flatLen = glm::length(in.flat);
    in.heading = in.flatLen > kTiny ? in.flat / in.flatLen : Vec3(0);
    in.rise = std::max(motion.y, 0.f);
    in.fall = std::max(-motion.y, 0.f);
    in.probe = motion.y <= 0 ? p.skin + kGroundProbe : 0;
    in.stepping = grounded_ && motion.y <= 0 && in.flatLen > kTiny && stepOffset_ > 0;
    return in;
}

float CharacterControllerImpl::stepUp(const Pass& p, Vec3& at, float up, int& flags) const {
    if (up <= 0) return up;
    float raised = up;
    PhysicsWorld::SweepHit hit;
    // Pushed out of every shallow overlap, it starts clear unless it began inside a solid.
    if (cast(p, at, {0, up, 0}, hit, !insideWarned_)) {
        raised = std::clamp(hit.distance - p.skin, 0.f, up);
        flags |= CollidedAbove;
    }
    at.y += raised;
    return raised;
}

CharacterControllerImpl::Walk CharacterControllerImpl::attempt(const Pass& p, const Intent& in,
                                                               float lift, const FirstCast* first,
                                                               SideBand* band) const {
    Walk w;
    w.end = p.base;
    float raised = stepUp(p, w.end, in.rise + lift, w.flags);
    w.stepped = std::max(raised - in.rise, 0.f);
    w.end = walk(p, w.end, in.flat, w.flags, first, band);
    return w;
}

const CharacterControllerImpl::Walk& CharacterControllerImpl::land(const Pass& p, const Intent& in,
                                                                   Walk& w) const {
    if (!w.landed)
        w.end = stepDown(p, w.end, w.stepped + in.fall, in.probe, in.heading, w.flags, w.ground);
    w.landed = true;
    return w;
}

CharacterControllerImpl::Walk CharacterControllerImpl::chooseWalk(const Pass& p,
                                                                  const Intent& in) const {
    FirstCast level;  // the straight sweep at floor height, shared by both walks
    if (in.stepping) level.blocked = cast(p, p.base, in.flat, level.hit);
    // The walk at floor height, made at most once and brought down only when it is wanted:
    // the lift's checks below compare against it.
    Walk flatWalk;
    bool haveFlat = false;
    auto flatOnce = [&]() -> const Walk& {
        if (!haveFlat) flatWalk = attempt(p, in, 0, &level);
        haveFlat = true;
        return land(p, in, flatWalk);
    };
    Walk chosen;
    bool lift = in.stepping && level.blocked;
    // Met at floor height above the step's height, on something too steep to stand on: what
    // reaches that high is no step, and the lift could only land on it and be turned down.
    if (lift && level.hit.point.y > p.ground + stepOffset_ + 1e-3f &&
        level.hit.normal.y < std::cos(glm::radians(slopeLimit_)) - 1e-4f)
        lift = false;
    if (lift) {
        // Met by the capsule's upright side at a height its lifted self covers too, a wall
        // stops the lifted walk just as it stops this one: walk at floor height, and lift only
        // if that walk met something lower down (a step) on its way.
        float half = body_.dims().height * 0.5f, r = body_.dims().radius;
        SideBand band{p.base.y - half + r + stepOffset_ + 1e-3f, p.base.y + half - r - 1e-3f};
        if (band.lo < band.hi) {
            flatWalk = attempt(p, in, 0, &level, &band);
            haveFlat = true;
            if (band.all) {
                chosen = flatOnce();
                lift = false;
            }
        }
    }
    if (!lift) {
        // Nothing in the way at floor height: lifted by the step it would only come back down
        // onto the same ground, so the lift is skipped.
        if (in.stepping) {
            chosen = flatOnce();
        } else {
            chosen = attempt(p, in, 0, nullptr);
            land(p, in, chosen);
        }
        // Unless ground reaches into the skin gap: the lift is what seats it on top of that.
        // Ground too steep to stand on is left alone: lifted, it would only come down onto it
        // again and slide back off.
        if (in.stepping && chosen.ground.touched && chosen.ground.firstWalkable &&
            chosen.ground.gap < p.skin - kSeated) {
            if (seat(p, chosen)) return chosen;
            lift = true;
        }
    }
    if (!lift) return chosen;
    chosen = attempt(p, in, stepOffset_, nullptr);
    land(p, in, chosen);
    float climbed = chosen.end.y - p.base.y;
    if (climbed > 1e-4f &&
        ((chosen.ground.touched && !chosen.ground.walkable) || climbed > stepOffset_ + 1e-3f)) {
        // The step put it on ground too steep to stand on, or higher than a step may be: walk
        // without stepping instead.
        return flatOnce();
    }
    if (chosen.flags & CollidedSides) {
        // Lifted by the step it may have met a lintel that it clears on its own feet: walk at
        // floor height if that gets it further.
        const Walk& low = flatOnce();
        auto progress = [&](const Vec3& at) {
            return glm::length(Vec3(at.x - p.base.x, 0, at.z - p.base.z));
        };
        if (progress(low.end) > progress(chosen.end) + 1e-4f) return low;
    }
    return chosen;
}

bool CharacterControllerImpl::seat(const Pass& p, Walk& w) const {
    // A walk at floor height that met nothing and stood on the first ground below, within the
    // skin gap (the rounded bottom rolling onto a step's edge): lifted by the step it would go
    // the same way and come down onto that same ground, only the gap higher. So it is raised
    // by what is missing of the gap, where that rise is shown to meet nothing.
    const Ground& g = w.ground;
    if ((w.flags & CollidedSides) || !g.walkable || w.end.y != p.base.y || !(g.gap > 1e-4f) ||
        insideWarned_)
        return false;
    Vec3 seated = w.end + Vec3(0, p.skin - g.gap, 0);
    if (!p.world.provenClear(p.shape, w.end, seated, body_, true)) return false;
    w.end = seated;
    w.stepped = stepOffset_;
    w.ground.gap = stepOffset_ + g.gap;  // as met from the step's height
    return true;
}

PhysicsWorld* CharacterControllerImpl::readyToMove(const Vec3& motion) {
    if (!finite(motion)) {
        Debug::LogWarning("CharacterController on \"" + gameObject().path() + "\": motion " +
                          text(motion) + " is not finite; it stays where it is");
        velocity_ = Vec3(0);
        return nullptr;
    }
    PhysicsWorld* world = body_.world();
    if (!world) {
        if (!inactiveWarned_)
            Debug::LogWarning("CharacterController on \"" + gameObject().path() +
                              "\" is disabled or inactive; Move does nothing");
        inactiveWarned_ = true;
        return nullptr;
    }
    inactiveWarned_ = false;
    return world;
}

int CharacterControllerImpl::Move(const Vec3& motion) {
    PhysicsWorld* world = readyToMove(motion);
    if (!world) return CollidedNone;
    body_.sync();  // a script may have placed the object since
    Pass p{*world, *static_cast<const btConvexShape*>(body_.shape()),
           std::clamp(skinWidth_, 0.001f, body_.dims().radius * 0.5f), 0, Vec3(0)};
    Vec3 start = toVec(body_.object().getWorldTransform().getOrigin());
    Walk chosen;
    if (stillHolds(p, start, motion)) {
        chosen = still_.result;
    } else {
        p.base = recover(p, start);
        p.ground = p.base.y - body_.dims().height * 0.5f - p.skin;
        chosen = chooseWalk(p, intentOf(motion, p));
        keepStill(p, start, motion, chosen);
    }
    settle(*world, start, chosen);
    return chosen.flags;
}

void CharacterControllerImpl::reach(const Pass& p, const Vec3& start, const Vec3& motion, Vec3& lo,
                                    Vec3& hi) const {
    // Everything a move from `start` may ask about: its own bounds, grown by how far the walk,
    // the step up and down, the slide down a slope and the look over a step's edge can go.
    float r = body_.dims().radius, half = body_.dims().height * 0.5f;
    float far = glm::length(Vec3(motion.x, 0, motion.z)) + std::fabs(motion.y) + 2 * stepOffset_ +
                p.skin + kGroundProbe + 2 * kEdgeProbe + 0.05f;
    lo = start - Vec3(r, half, r) - Vec3(far);
    hi = start + Vec3(r, half, r) + Vec3(far);
}

bool CharacterControllerImpl::stillHolds(const Pass& p, const Vec3& start, const Vec3& motion) {
    const Still& s = still_;
    if (!s.valid || s.start != start || s.motion != motion || s.grounded != grounded_ ||
        s.stepOffset != stepOffset_ || s.slopeLimit != slopeLimit_ || s.skin != p.skin ||
        !(s.dims == body_.dims()))
        return false;
    Vec3 lo, hi;
    reach(p, start, motion, lo, hi);
    p.world.solidsNear(body_, lo, hi, nearbyNow_);
    return nearbyNow_ == s.nearby;
}

void CharacterControllerImpl::keepStill(const Pass& p, const Vec3& start, const Vec3& motion,
                                        const Walk& chosen) {
    // Only a move that ended where it began is asked again from the same place; one that began
    // inside a solid or was pushed out of one has more to it than its answer.
    still_.valid = chosen.end == start && p.base == start && !insideWarned_;
    if (!still_.valid) return;
    still_.start = start;
    still_.motion = motion;
    still_.grounded = grounded_;
    still_.stepOffset = stepOffset_;
    still_.slopeLimit = slopeLimit_;
    still_.skin = p.skin;
    still_.dims = body_.dims();
    still_.result = chosen;
    Vec3 lo, hi;
    reach(p, start, motion, lo, hi);
    p.world.solidsNear(body_, lo, hi, still_.nearby);
}

void CharacterControllerImpl::settle(const PhysicsWorld& world, const Vec3& start,
                                     const Walk& chosen) {
    Vec3 delta = chosen.end - start;
    transform().setPosition(transform().position() + delta);
    body_.sync(true);
    flags_ = chosen.flags;
    grounded_ = (chosen.flags & CollidedBelow) != 0;
    keepFlatTop(chosen.ground);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vec3(0);
    keepInLevel(world, grounded_ && chosen.ground.walkable && chosen.ground.up >= kFirmUp,
                glm::length(delta) > 1e-4f);
}

void CharacterControllerImpl::keepInLevel(const PhysicsWorld& world, bool standing, bool moved) {
    bool inside = insideWarned_;
    if (standing && !inside) {
        hasStood_ = true;
        stoodAt_ = transform().position();
        stuckMoves_ = 0;
        putBackStuck_ = false;
        return;
    }
    // Walking out of it is not being stuck in it.
    stuckMoves_ = inside && !moved ? stuckMoves_ + 1 : 0;
    if (!hasStood_) return;
    // Wholly below every solid, nothing is left to land on.
    bool below = !grounded_ && feet().y + 2 * halfHeightWorld() < world.lowestSolid(body_);
    // Something moved onto where it stood: put back there once, it may only walk out.
    bool stuck = stuckMoves_ > kStuckMoves && !putBackStuck_;
    if (!below && !stuck) return;
    Debug::LogWarning(
        "CharacterController on \"" + gameObject().path() + "\" " +
        (below ? "fell below the level's lowest floor"
               : "was stuck inside a solid for " + std::to_string(stuckMoves_) + " moves") +
        "; put back where it last stood, " + text(stoodAt_));
    transform().setPosition(stoodAt_);
    body_.sync(true);
    grounded_ = false;
    velocity_ = Vec3(0);
    putBackStuck_ = !below;
    stuckMoves_ = 0;
    insideWarned_ = false;
}

void CharacterControllerImpl::describe(ClassBuilder<CharacterControllerImpl>& c) {
    c.implements<CharacterController>();
    c.implements<Collider>();
    c.single();
    c.field("height", &CharacterControllerImpl::height_);
    c.field("radius", &CharacterControllerImpl::radius_);
    c.field("center", &CharacterControllerImpl::center_);
    c.field("stepOffset", &CharacterControllerImpl::stepOffset_);
    c.field("slopeLimit", &CharacterControllerImpl::slopeLimit_).range(0, 180);
    c.field("skinWidth", &CharacterControllerImpl::skinWidth_);
    c.field("enabled", &CharacterControllerImpl::enabled_);
}

PF_REGISTER_AS(CharacterControllerImpl, "CharacterController", CharacterControllerImpl::describe);

}  // namespace pf::physics
