// The collision world of the current scene: every enabled collider on an active object, the
// ray, sphere and sweep queries, and the trigger enter/exit events of character controllers.
// Built on Bullet's collision world only (nothing is simulated).
#pragma once

#include <btBulletCollisionCommon.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/Body.h"

namespace pf::physics {

class PhysicsWorld final : public System {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld* current();  // of the running engine, or null

    void sceneLoaded(Scene&) override;
    void sceneUnloading(Scene&) override;
    void earlyUpdate() override;  // sync moved colliders, then trigger events

    // Nearest hit of a ray (direction need not be unit length).
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 QueryTriggers triggers, RaycastHit* hit) const;
    bool checkSphere(const Vec3& center, float radius, LayerMask mask,
                     QueryTriggers triggers) const;

    // Solid colliders only, never `self` or anything on its object or below it.
    struct SweepHit {
        Body* body = nullptr;
        float distance = 0;  // along the sweep
        Vec3 point{0};
        Vec3 normal{0};  // facing back along the sweep
    };
    // `startsClear`: the caller knows the shape overlaps no solid at `from` (a mover pushed out
    // of every overlap), which lets more straight rises be answered without Bullet.
    bool sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to, const Body& self,
               SweepHit& hit, bool startsClear = false) const;
    // The same move shown to meet nothing without sweeping; false when that is not certain.
    bool provenClear(const btConvexShape& shape, const Vec3& from, const Vec3& to, const Body& self,
                     bool startsClear) const;
    bool raySolid(const Vec3& from, const Vec3& to, const Body& self, SweepHit& hit) const;
    // The lowest point of every solid collider but `self`'s; +infinity when there is none.
    float lowestSolid(const Body& self) const;
    // A solid as queries saw it: the same list of these around a place means the same answers.
    struct Nearby {
        const Body* body = nullptr;
        uint64_t id = 0;
        btTransform pose;
        ShapeDesc desc;
        WorldDims dims;
        bool operator==(const Nearby& o) const {
            return body == o.body && id == o.id && pose == o.pose && desc == o.desc &&
                   dims == o.dims;
        }
    };
    // Every solid but `self`'s (and what it carries) whose bounds reach the box from `lo` to
    // `hi`, in registration order.
    void solidsNear(const Body& self, const Vec3& lo, const Vec3& hi,
                    std::vector<Nearby>& out) const;
    using Contact = physics::Contact;
    // Solid colliders overlapping `self` at its current pose.
    void penetrations(Body& self, std::vector<Contact>& out) const;
    // The same for a mover, taken from this frame's trigger test when nothing has moved,
    // appeared, gone or changed its trigger flag since (one contact test a frame, not two).
    void touching(Body& self, std::vector<Contact>& out) const;

    // Membership, from Body.
    void add(Body& body);
    void remove(Body& body);
    // Its collision object moved or changed shape; `changed` false: only turned so that it
    // occupies the same space.
    void placed(Body& body, bool changed = true);
    // Its transform moved: synced at the next earlyUpdate (once, however often it moved).
    void queueSync(Body& body);

    const std::vector<Body*>& bodies() const { return bodies_; }
    // World triangles of every body `include` accepts, in registration order.
    void collectTriangles(const std::function<bool(const Body&)>& include,
                          std::vector<float>& verts, std::vector<int>& tris) const;

    btCollisionWorld& bullet() { return *world_; }

    // Queries made so far (for benchmarks: sweeps per move, contact tests per frame).
    struct Stats {
        long sweeps = 0;        // convex sweeps
        long rays = 0;          // ray casts
        long contactTests = 0;  // overlap tests of one object or sphere against the world
        long syncs = 0;         // colliders looked at for a move at the start of a frame
        long provenClear = 0;   // sweeps answered "nothing in the way" without sweeping
        long nearbyTests = 0;   // lists of the solids around a place
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Pair {
        Body* a;  // lower id
        Body* b;
        uint64_t ida, idb;
        bool operator<(const Pair& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
        bool operator==(const Pair& o) const { return ida == o.ida && idb == o.idb; }
    };
    void syncMoved();     // the bodies whose transforms moved, and those new since last frame
    void settle() const;  // puts colliders added while a scene loads into Bullet
    void updateTriggers();
    void deliver(const Pair& pair, bool enter, bool toInactive);
    void clearPairs();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btNullPairCache> pairCache_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;

    std::vector<Body*> bodies_;            // in the world, any order
    std::vector<Body*> movers_;            // character controllers in the world
    std::vector<Body*> toSync_, syncing_;  // moved or new since the last earlyUpdate
    uint64_t nextId_ = 1;
    uint64_t generation_ = 1;  // grows whenever a body joins, leaves, moves or changes shape
    mutable std::vector<Body*> unplaced_;  // in bodies_, not yet in Bullet
    bool loading_ = false;
    std::vector<Pair> active_;        // overlaps whose enter was sent, sorted
    std::vector<Pair> pendingExits_;  // left by deactivation or destroy; sent next earlyUpdate
    std::vector<Pair> scratch_;       // this frame's overlaps
    // Kept between frames so that trigger events allocate nothing once they have grown.
    std::vector<Pair> leftovers_, exits_, enters_;
    std::vector<Behaviour*> listeners_;
    mutable Stats stats_;
};

}  // namespace pf::physics
