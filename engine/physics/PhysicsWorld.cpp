#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/Convert.h"

namespace pf::physics {

namespace {

constexpr float kMaxRayLength = 1e5f;  // longer rays lose all float precision at the far end

// `a` is `b`, or one holds the other somewhere below it: a mover never meets its own parts.
bool related(const Body& a, const Body& b) {
    const Transform* ta = &a.collider().transform();
    const Transform* tb = &b.collider().transform();
    // Walks up from each side in turn, so the order of the arguments does not matter. A character
    // and a collider on its child are related; two children of one parent are not, unless one lies
    // below the other.
    for (const Transform* t = ta; t; t = t->parent())
        if (t == tb) return true;
    for (const Transform* t = tb; t; t = t->parent())
        if (t == ta) return true;
    return false;
}

Body* bodyOf(const btBroadphaseProxy* proxy) {
    return Body::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// The mask is tested against the layer of the body that would be hit; triggers pass only when the
// caller asked to collide with them.
bool passes(const Body& b, LayerMask mask, QueryTriggers triggers) {
    return mask.has(b.layer()) && (triggers == QueryTriggers::Collide || !b.trigger());
}

struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, LayerMask m, QueryTriggers t,
                const Body* s)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t), self(s) {
        // One-sided like the shapes they are made from: a ray leaving a mesh does not hit it.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = bodyOf(proxy);
        // self is null for the game's own rays, which then exclude no body by kinship.
        return b && passes(*b, mask, triggers) && !(self && related(*self, *b));
    }
    LayerMask mask;
    QueryTriggers triggers;
    const Body* self;
};

struct SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
    SolidSweep(const btVector3& from, const btVector3& to, const Body& s)
        : ClosestConvexResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Body* b = bodyOf(proxy);
        // Sweeps take no layer mask: every solid body outside the mover's own branch blocks it.
        return b && !b->trigger() && !related(self, *b);
    }
    const Body& self;
};

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      pairCache_(std::make_unique<btNullPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())) {
    // Overlaps are found by contact tests, never by the broadphase's pair list.
    broadphase_->m_deferedcollide = true;
    world_ =
        std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get());
    // Boxes are refreshed one at a time by placed(), so Bullet need not recompute them all.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (Body* b : bodies_) {
        // A body still waiting in unplaced_ has no broadphase handle and was never given to
        // Bullet.
        if (b->object_.getBroadphaseHandle()) world_->removeCollisionObject(&b->object_);
        b->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::sceneLoaded(Scene&) {
    // Cleared before settling, so colliders added from here on go into Bullet at once.
    loading_ = false;
    settle();
}

void PhysicsWorld::sceneUnloading(Scene&) {
    // The old scene's pairs are dropped without exit events. With active_ empty, colliders removed
    // during the unload queue none either.
    clearPairs();
    loading_ = true;
}

void PhysicsWorld::settle() const {
    if (unplaced_.empty()) return;
    // Bullet's tree never rebalances on insert, so a level's neighbours added in scene order
    // would grow long chains: insert in a scrambled (but fixed) order, then rebuild once.
    auto scramble = [](uint64_t x) {
        // Every step can be undone, so different ids never get equal keys and the order is the
        // same on each run.
        x += 0x9e3779b97f4a7c15ull;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        return x ^ (x >> 31);
    };
    std::sort(unplaced_.begin(), unplaced_.end(),
              [&](Body* a, Body* b) { return scramble(a->id()) < scramble(b->id()); });
    for (Body* b : unplaced_)
        world_->addCollisionObject(&b->object_, btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
    // Small batches skip the rebuild, which costs time over the whole tree and not just over the
    // new bodies.
    if (unplaced_.size() > 64)
        for (btDbvt& tree : broadphase_->m_sets) tree.optimizeTopDown(4);
    unplaced_.clear();
}

void PhysicsWorld::clearPairs() {
    active_.clear();
    pendingExits_.clear();
}

void PhysicsWorld::add(Body& b) {
    ++generation_;
    b.id_ = nextId_++;
    b.sync(true);
    b.world_ = this;
    b.index_ = bodies_.size();
    bodies_.push_back(&b);
    if (b.mover()) movers_.push_back(&b);  // ids only grow, so this stays sorted
    // Sizes set in code just after the collider was added are read at the first earlyUpdate.
    queueSync(b);
    // A loading scene's colliders go into Bullet together (any query first settles them).
    unplaced_.push_back(&b);
    if (!loading_) settle();
}

void PhysicsWorld::remove(Body& b) {
    ++generation_;
    b.contactsAt_ = 0;
    if (b.queued_) {
        toSync_.erase(std::find(toSync_.begin(), toSync_.end(), &b));
        b.queued_ = false;
    }
    if (b.object_.getBroadphaseHandle())
        world_->removeCollisionObject(&b.object_);
    else
        unplaced_.erase(std::find(unplaced_.begin(), unplaced_.end(), &b));
    Body* last = bodies_.back();
    bodies_[b.index_] = last;
    last->index_ = b.index_;
    bodies_.pop_back();
    if (b.mover()) movers_.erase(std::find(movers_.begin(), movers_.end(), &b));
    b.world_ = nullptr;
    // Whoever was inside with it hears it leave, next earlyUpdate.
    for (size_t i = 0; i < active_.size();) {
        if (active_[i].a == &b || active_[i].b == &b) {
            pendingExits_.push_back(active_[i]);
            active_.erase(active_.begin() + long(i));
        } else {
            ++i;
        }
    }
}

// Must be called after a placed body moves, or Bullet goes on looking for it in its old box. A
// body not yet inserted is skipped, as its box is computed on insertion.
void PhysicsWorld::placed(Body& b, bool changed) {
    if (changed) ++generation_;
    if (b.object_.getBroadphaseHandle()) world_->updateSingleAabb(&b.object_);
}

void PhysicsWorld::earlyUpdate() {
    settle();
    syncMoved();
    updateTriggers();
}

void PhysicsWorld::queueSync(Body& b) {
    if (b.queued_) return;
    b.queued_ = true;
    toSync_.push_back(&b);
}

void PhysicsWorld::syncMoved() {
    syncing_.swap(toSync_);
    for (Body* b : syncing_) b->queued_ = false;
    for (Body* b : syncing_)
        if (b->world_ == this) {
            ++stats_.syncs;
            b->sync();
        }
    syncing_.clear();
}

// ---- queries ----

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           LayerMask mask, QueryTriggers triggers, RaycastHit* hit) const {
    float len = glm::length(direction);
    // The negated comparison also rejects a NaN distance, and the finite length rejects a
    // direction holding NaN or infinity. An infinite maxDistance is allowed and is cut down on the
    // next line.
    if (!finite(origin) || !finite(len) || len < 1e-12f || !(maxDistance > 0)) return false;
    float reach = std::min(maxDistance, kMaxRayLength);
    settle();
    Vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    FilteredRay cb(from, to, mask, triggers, nullptr);
    ++stats_.rays;
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        Body* b = Body::of(cb.m_collisionObject);
        hit->collider = &b->collider();
        hit->point = toVec(cb.m_hitPointWorld);
        hit->normal = glm::normalize(toVec(cb.m_hitNormalWorld));
        // The fraction is measured along the shortened ray, not along maxDistance: a fraction of
        // 0.2 with a reach of 50 gives 10.
        hit->distance = float(cb.m_closestHitFraction) * reach;
    }
    return true;
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, LayerMask mask,
                               QueryTriggers triggers) const {
    // A radius of zero finds nothing, even at a point inside a collider.
    if (!finite(center) || !finite(radius) || radius <= 0) return false;
    settle();
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    struct Cb : btCollisionWorld::ContactResultCallback {
        LayerMask mask;
        QueryTriggers triggers;
        bool found = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            Body* b = bodyOf(proxy);
            // Once one overlap is known the remaining bodies are turned away, since only a yes or
            // no is wanted.
            return !found && b && passes(*b, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Exact touching counts here, unlike in penetrations() and the trigger test, which
            // need real overlap.
            if (cp.getDistance() <= 0) found = true;
            return 0;
        }
    } cb;
    cb.mask = mask;
    cb.triggers = triggers;
    ++stats_.contactTests;
    world_->contactTest(&probe, cb);
    return cb.found;
}

namespace {

// A box keeps an upright capsule out of itself through one of its faces: the capsule lies
// wholly on the outer side of that face's plane, by at least `gap`, at both ends of a straight
// move (and so all along it: both the capsule and the half-space are convex).
constexpr float kDrift = 1e-5f;

bool faceSeparates(const btBoxShape& box, const btTransform& pose, const btVector3& a,
                   const btVector3& b, float radius, float halfSegment, float gap) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = pose.getBasis();
    for (int axis = 0; axis < 3; ++axis) {
        btVector3 n = basis.getColumn(axis);
        // The capsule's nearest point to a plane of normal n is an end of its segment.
        float reach = float(btFabs(n.y())) * halfSegment + radius + gap;
        float at = float(n.dot(pose.getOrigin()));
        float da = float(n.dot(a)) - at, db = float(n.dot(b)) - at;
        float face = float(half[axis]);
        // Touching a face is enough where the move runs along it (within a slide's rounding)
        // or away from it, and stays outside.
        float touch = reach - gap;
        if ((da >= face + reach && db >= face + reach) ||
            (da <= -face - reach && db <= -face - reach) ||
            (da >= face + touch && db >= face + touch && db - da >= -kDrift) ||
            (da <= -face - touch && db <= -face - touch && db - da <= kDrift))
            return true;
    }
    return false;
}

}  // namespace

// An upright capsule's straight move from `from` to `to` meets no solid but `self`'s: every
// solid whose bounds reach the path is a box with a face the capsule stays outside of, or, on a
// straight rise from a pose that overlaps nothing, lies wholly below the centre of the capsule's
// upper end (a rise only sweeps new space above that height).
bool PhysicsWorld::provenClear(const btConvexShape& shape, const Vec3& from, const Vec3& to,
                               const Body& self, bool startsClear) const {
    // Clear of a face by more than a sweep's own precision: the sweep could not report it.
    constexpr float kGap = 2e-3f;
    settle();
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    if (capsule.getUpAxis() != 1) return false;
    const float radius = float(capsule.getRadius()), halfSegment = float(capsule.getHalfHeight());
    const btVector3 a = toBt(from), b = toBt(to);
    const btVector3 reach(radius + kGap, halfSegment + radius + kGap, radius + kGap);
    struct Candidates : btBroadphaseAabbCallback {
        const Body* self;
        btVector3 a, b;
        float radius, halfSegment;
        float under = -std::numeric_limits<float>::infinity();  // solids wholly below: clear
        bool clear = true;
        bool process(const btBroadphaseProxy* proxy) override {
            const Body* body = bodyOf(proxy);
            if (!clear || !body || body->trigger() || related(*self, *body)) return clear;
            if (float(proxy->m_aabbMax.y()) <= under) return clear;
            const btCollisionObject& o =
                *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const btCollisionShape* s = o.getCollisionShape();
            clear = s->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                    faceSeparates(*static_cast<const btBoxShape*>(s), o.getWorldTransform(), a, b,
                                  radius, halfSegment, kGap);
            return clear;  // one solid it may meet is enough: the sweep decides
        }
    } candidates;
    candidates.self = &self;
    candidates.a = a;
    candidates.b = b;
    candidates.radius = radius;
    candidates.halfSegment = halfSegment;
    if (startsClear && from.x == to.x && from.z == to.z && to.y > from.y)
        candidates.under = from.y + halfSegment;
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    broadphase_->aabbTest(lo - reach, hi + reach, candidates);
    return candidates.clear;
}

void PhysicsWorld::solidsNear(const Body& self, const Vec3& lo, const Vec3& hi,
                              std::vector<Nearby>& out) const {
    settle();
    struct Collect : btBroadphaseAabbCallback {
        const Body* self;
        std::vector<Nearby>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            Body* b = bodyOf(proxy);
            if (b && !b->trigger() && !related(*self, *b))
                out->push_back({b, b->id(), b->object().getWorldTransform(), b->desc(), b->dims()});
            return true;
        }
    } collect;
    collect.self = &self;
    collect.out = &out;
    out.clear();
    ++stats_.nearbyTests;
    broadphase_->aabbTest(toBt(lo), toBt(hi), collect);
    std::sort(out.begin(), out.end(), [](const Nearby& a, const Nearby& b) { return a.id < b.id; });
}

bool PhysicsWorld::sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to,
                         const Body& self, SweepHit& hit, bool startsClear) const {
    Vec3 motion = to - from;
    float len = glm::length(motion);
    if (len < 1e-7f) return false;
    settle();
    if (provenClear(shape, from, to, self, startsClear)) {
        ++stats_.provenClear;
        return false;
    }
    btTransform a(btQuaternion::getIdentity(), toBt(from)),
        b(btQuaternion::getIdentity(), toBt(to));
    SolidSweep cb(a.getOrigin(), b.getOrigin(), self);
    ++stats_.sweeps;
    world_->convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    hit.body = Body::of(cb.m_hitCollisionObject);
    hit.distance = float(cb.m_closestHitFraction) * len;
    hit.point = toVec(cb.m_hitPointWorld);
    Vec3 n = toVec(cb.m_hitNormalWorld);
    float nl = glm::length(n);
    n = nl > 1e-6f ? n / nl : -motion / len;
    hit.normal = glm::dot(n, motion) > 0 ? -n : n;
    return true;
}

// Works like raycast(), but sees all layers, ignores triggers and passes through the mover's own
// branch of the hierarchy.
bool PhysicsWorld::raySolid(const Vec3& from, const Vec3& to, const Body& self,
                            SweepHit& hit) const {
    settle();
    btVector3 a = toBt(from), b = toBt(to);
    FilteredRay cb(a, b, LayerMask::all(), QueryTriggers::Ignore, &self);
    ++stats_.rays;
    world_->rayTest(a, b, cb);
    if (!cb.hasHit()) return false;
    hit.body = Body::of(cb.m_collisionObject);
    hit.distance = float(cb.m_closestHitFraction) * glm::length(to - from);
    hit.point = toVec(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
    return true;
}

float PhysicsWorld::lowestSolid(const Body& self) const {
    float lowest = std::numeric_limits<float>::infinity();
    for (const Body* b : bodies_) {
        if (b->trigger() || related(self, *b)) continue;
        btVector3 lo, hi;
        b->object_.getCollisionShape()->getAabb(b->object_.getWorldTransform(), lo, hi);
        lowest = std::min(lowest, float(lo.y()));
    }
    return lowest;
}

void PhysicsWorld::touching(Body& self, std::vector<Contact>& out) const {
    // The stored contacts come from the mover's test in updateTriggers(). They hold only while
    // generation_ is unchanged and no body is waiting to be inserted.
    bool fresh = self.contactsAt_ == generation_ && unplaced_.empty();
    // Switching a collider between solid and trigger does not raise generation_, so the flags are
    // compared with how each contact was filed. One mismatch forces a new test.
    for (size_t i = 0; fresh && i < self.solidContacts_.size(); ++i)
        fresh = !self.solidContacts_[i].body->trigger();
    for (size_t i = 0; fresh && i < self.triggerContacts_.size(); ++i)
        fresh = self.triggerContacts_[i]->trigger();
    if (!fresh) return penetrations(self, out);
    out.assign(self.solidContacts_.begin(), self.solidContacts_.end());
}

void PhysicsWorld::penetrations(Body& self, std::vector<Contact>& out) const {
    out.clear();
    settle();
    struct Cb : btCollisionWorld::ContactResultCallback {
        Body* self;
        std::vector<Contact>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            Body* b = bodyOf(proxy);
            return b && !b->trigger() && !related(*self, *b);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Surfaces that just meet are left out, because there is no depth to push out of.
            if (cp.getDistance() >= 0) return 0;
            bool selfIsA = w0->getCollisionObject() == &self->object();
            Vec3 n = toVec(cp.m_normalWorldOnB);
            Body* other = Body::of(selfIsA ? w1->getCollisionObject() : w0->getCollisionObject());
            // Bullet's normal points from B towards A, so it is flipped when self is B; the stored
            // one always points from the other body towards self. A distance of -0.03 becomes a
            // depth of 0.03, and moving self that far along the normal undoes it.
            out->push_back({other, selfIsA ? n : -n, -float(cp.getDistance())});
            return 0;
        }
    } cb;
    cb.self = &self;
    cb.out = &out;
    ++stats_.contactTests;
    world_->contactTest(&self.object_, cb);
}

void PhysicsWorld::collectTriangles(const std::function<bool(const Body&)>& include,
                                    std::vector<float>& verts, std::vector<int>& tris) const {
    // Sorts a copy by id, since removals shuffle bodies_; the output order then follows the order
    // in which bodies were added.
    std::vector<Body*> sorted(bodies_);
    std::sort(sorted.begin(), sorted.end(), [](Body* a, Body* b) { return a->id() < b->id(); });
    for (Body* b : sorted)
        if (include(*b)) {
            // Brings the body up to date first, so the triangles match its present size and place
            // even before the next earlyUpdate.
            b->sync();
            b->appendTriangles(verts, tris);
        }
}

// ---- triggers ----

void PhysicsWorld::updateTriggers() {
    // Leftovers of deactivated or destroyed colliders first, in the order they went.
    if (!pendingExits_.empty()) {
        // Swapped out, so that colliders switched off by these handlers queue for next time.
        leftovers_.clear();
        leftovers_.swap(pendingExits_);
        for (const Pair& p : leftovers_) deliver(p, false, true);
    }

    scratch_.clear();
    for (Body* m : movers_) {
        // One test finds both what the mover is inside (trigger events) and the solids it
        // overlaps (its first push-out this frame, see touching()).
        struct Cb : btCollisionWorld::ContactResultCallback {
            Body* self;
            std::vector<Pair>* out;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                Body* b = bodyOf(proxy);
                return b && !related(*self, *b);
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int, const btCollisionObjectWrapper* w1, int, int) override {
                if (cp.getDistance() >= 0) return 0;
                bool selfIsA = w0->getCollisionObject() == &self->object();
                Body* other =
                    Body::of(selfIsA ? w1->getCollisionObject() : w0->getCollisionObject());
                if (!other->trigger() && !self->trigger()) {
                    Vec3 n = toVec(cp.m_normalWorldOnB);
                    self->solidContacts_.push_back(
                        {other, selfIsA ? n : -n, -float(cp.getDistance())});
                    return 0;
                }
                // Bullet can report several points for one body, so each trigger contact is stored
                // once. Solid contacts keep every point, as each has its own normal and depth.
                if (std::find(self->triggerContacts_.begin(), self->triggerContacts_.end(),
                              other) == self->triggerContacts_.end())
                    self->triggerContacts_.push_back(other);
                // The lower id goes first, so two movers that find each other record the same
                // pair: ids 7 and 4 give (4, 7) from both sides, and the unique step below merges
                // them.
                Body* lo = self->id() < other->id() ? self : other;
                Body* hi = lo == self ? other : self;
                out->push_back({lo, hi, lo->id(), hi->id()});
                return 0;
            }
        } cb;
        cb.self = m;
        cb.out = &scratch_;
        m->solidContacts_.clear();
        m->triggerContacts_.clear();
        ++stats_.contactTests;
        world_->contactTest(&m->object_, cb);
        // Stamps the lists as valid for this generation; any later addition, removal or reported
        // change makes touching() test again.
        m->contactsAt_ = generation_;
    }
    // set_difference needs both lists sorted alike, and unique only merges neighbours.
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());

    exits_.clear();
    enters_.clear();
    // With A and B active and B and C found now, A is an exit and C an enter; B stays active and
    // gets no event.
    std::set_difference(active_.begin(), active_.end(), scratch_.begin(), scratch_.end(),
                        std::back_inserter(exits_));
    std::set_difference(scratch_.begin(), scratch_.end(), active_.begin(), active_.end(),
                        std::back_inserter(enters_));
    if (exits_.empty() && enters_.empty()) return;
    // Done for all exits before any handler runs. If a handler then removes one of these bodies,
    // remove() no longer finds the pair in active_ and cannot queue a second exit for it.
    for (const Pair& p : exits_) active_.erase(std::lower_bound(active_.begin(), active_.end(), p));
    for (const Pair& p : exits_) deliver(p, false, false);
    for (const Pair& p : enters_) {
        // An earlier handler may have switched one of them off.
        if (p.a->world_ != this || p.b->world_ != this || p.a->id() != p.ida || p.b->id() != p.idb)
            continue;
        // Recorded before delivery, so a handler that switches one of the two off still gets the
        // matching exit queued. Inserting at the lower bound keeps active_ sorted for the next
        // comparison.
        active_.insert(std::lower_bound(active_.begin(), active_.end(), p), p);
        deliver(p, true, false);
    }
}

void PhysicsWorld::deliver(const Pair& pair, bool enter, bool toInactive) {
    // The trigger's own object hears first.
    Body* first = pair.a->trigger() || !pair.b->trigger() ? pair.a : pair.b;
    Body* second = first == pair.a ? pair.b : pair.a;
    auto tell = [&](Body& at, Body& other) {
        GameObject& o = at.collider().gameObject();
        // Objects that are no longer active hear only the exits queued by remove(), for which
        // toInactive is set.
        if (!o.alive() || (!toInactive && !o.activeInHierarchy())) return;
        // The components as they were when the event came (a handler may add or remove some).
        std::vector<Behaviour*>& listeners = listeners_;
        listeners.clear();
        for (auto& c : o.components())
            if (c->alive())
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) listeners.push_back(b);
        for (Behaviour* b : listeners) {
            // Checked again here, as an earlier listener may have ended this one.
            if (!b->alive()) continue;
            if (enter)
                b->OnTriggerEnter(other.collider());
            else
                b->OnTriggerExit(other.collider());
        }
    };
    tell(*first, *second);
    // The second object is judged only now, so if the first one's handler deactivated it, it gets
    // no ordinary enter or exit.
    tell(*second, *first);
}

PF_REGISTER_SYSTEM(PhysicsWorld, 10);

}  // namespace pf::physics
