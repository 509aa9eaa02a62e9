// "CharacterController": the capsule mover. Move() is collide-and-slide on Bullet's convex
// sweeps in three passes (up by the step offset, across with sliding along walls, down to the
// ground), keeping a skin-width gap to everything it touches so it never starts a sweep inside
// a wall. It never tunnels (every pass is a sweep) and stays upright whatever the transform.
#pragma once

#include "engine/core/EngineComponent.h"
#include "engine/physics/Body.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/registry.h"

namespace pf::physics {

class CharacterControllerImpl final : public CharacterController,
                                      public EngineComponent,
                                      public ShapeSource {
  public:
    float height_ = 2;
    float radius_ = 0.5f;
    Vec3 center_{0};
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45;
    float skinWidth_ = 0.08f;
    bool enabled_ = true;

    int Move(const Vec3& motion) override;
    bool isGrounded() const override { return grounded_; }
    Vec3 velocity() const override { return velocity_; }
    float height() const override { return height_; }
    void setHeight(float h) override;
    Vec3 center() const override { return center_; }
    void setCenter(const Vec3& c) override;
    float radius() const override { return radius_; }
    float stepOffset() const override { return stepOffset_; }
    float slopeLimit() const override { return slopeLimit_; }
    int collisionFlags() const { return flags_; }

    bool isTrigger() const override { return false; }
    void setTrigger(bool on) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool on) override;

    ShapeDesc shapeDesc() const override;
    Vec3 feet() const;  // world point under the capsule's bottom
    static void describe(ClassBuilder<CharacterControllerImpl>& c);

  private:
    void onAttached() override;
    void onActivation(bool) override { body_.updateMembership(); }
    void onDetached() override { body_.detach(); }
    void onMoved() override { body_.moved(); }

    struct Ground {
        bool touched = false;        // something below stopped or steered the descent
        bool walkable = false;       // within the slope limit (or a step's edge on the way up)
        float gap = 0;               // how far below it was first met
        bool firstWalkable = false;  // and whether that first ground could be stood on
        float up = 0;                // the upward part of its normal where it held
        Body* body = nullptr;        // what held it
        Vec3 point{0};               // where
    };
    // The level top of a box it last stood on (a floor, a step's top): while the capsule's
    // lowest point stays over that top and no other solid reaches the space below it, a sweep
    // straight down meets that top at the lowest point, so the ground is known without one.
    struct FlatTop {
        bool valid = false;
        PhysicsWorld::Nearby solid;  // the box as it stood then
        float height = 0;            // of its top, in the world
    };
    struct Pass {
        PhysicsWorld& world;
        const btConvexShape& shape;
        float skin;
        float ground;  // height it stood on when the move began
        Vec3 base;     // where the move begins, pushed out of shallow overlaps
    };
    // What a move asks for, split as the phases use it.
    struct Intent {
        Vec3 flat{0};  // the horizontal part
        float flatLen = 0;
        Vec3 heading{0};  // its direction, or zero
        float rise = 0, fall = 0;
        float probe = 0;        // how far below the end the ground is still looked for
        bool stepping = false;  // walking on the ground: steps may be climbed
    };
    struct FirstCast {  // a sweep already made from the walk's start along its whole motion
        bool blocked = false;
        PhysicsWorld::SweepHit hit;
    };
    // Heights where the upright sides of the capsule at floor height and lifted by the step
    // overlap: a wall met there stops both alike. `all`: every wall the walk met was met there.
    struct SideBand {
        float lo = 0, hi = 0;
        bool all = true;
    };
    // One way of making the move: lifted by `lift` (the step), across, then (once landed)
    // back down.
    struct Walk {
        Vec3 end{0};
        int flags = CollidedNone;
        Ground ground;
        float stepped = 0;  // how far the step lifted it
        bool landed = false;
    };
    // The move's phases, in order: readyToMove, recover, then chooseWalk over attempts of
    // stepUp and walk, each landed by stepDown, then settle.
    PhysicsWorld* readyToMove(const Vec3& motion);
    Vec3 recover(const Pass& p, Vec3 pos);
    Intent intentOf(const Vec3& motion, const Pass& p) const;
    Walk chooseWalk(const Pass& p, const Intent& in) const;
    Walk attempt(const Pass& p, const Intent& in, float lift, const FirstCast* first,
                 SideBand* band = nullptr) const;
    const Walk& land(const Pass& p, const Intent& in, Walk& w) const;
    float stepUp(const Pass& p, Vec3& at, float up, int& flags) const;
    Vec3 walk(const Pass& p, Vec3 pos, const Vec3& motion, int& flags, const FirstCast* first,
              SideBand* band = nullptr) const;
    Vec3 stepDown(const Pass& p, Vec3 pos, float distance, float probe, const Vec3& heading,
                  int& flags, Ground& ground) const;
    bool walkable(const Pass& p, const PhysicsWorld::SweepHit& hit, const Vec3& pos,
                  const Vec3& heading) const;
    // The hit of a sweep down from `pos` along `dir` by `reach` on the last flat top, sliding
    // along `slidAlong` (or null); false when that is not certain (the caller sweeps).
    bool onFlatTop(const Pass& p, const Vec3& pos, const Vec3& dir, float reach,
                   const Body* slidAlong, PhysicsWorld::SweepHit& hit) const;
    void keepFlatTop(const Ground& ground);
    void settle(const PhysicsWorld& world, const Vec3& start, const Walk& chosen);
    // A move that left it where it began, with what it asked for and the solids around it:
    // asked again from there with nothing around changed, it has the same answer (a player
    // pushing into a wall, a corner or a step too tall makes no query at all).
    struct Still {
        bool valid = false;
        Vec3 start{0}, motion{0};
        bool grounded = false;
        float stepOffset = 0, slopeLimit = 0, skin = 0;
        WorldDims dims;
        Walk result;
        std::vector<PhysicsWorld::Nearby> nearby;
    };
    void reach(const Pass& p, const Vec3& start, const Vec3& motion, Vec3& lo, Vec3& hi) const;
    bool stillHolds(const Pass& p, const Vec3& start, const Vec3& motion);
    void keepStill(const Pass& p, const Vec3& start, const Vec3& motion, const Walk& chosen);
    bool cast(const Pass& p, const Vec3& from, const Vec3& motion, PhysicsWorld::SweepHit& hit,
              bool startsClear = false) const;
    bool seat(const Pass& p, Walk& w) const;
    float halfHeightWorld() const;
    float radiusWorld() const;
    void keepFeet(float newHeight, const Vec3& newCenter);
    void validate();
    void keepInLevel(const PhysicsWorld& world, bool standing, bool moved);

    Body body_{*this, *this, true};
    bool grounded_ = false;
    int flags_ = CollidedNone;
    Vec3 velocity_{0};
    bool insideWarned_ = false;  // also: the last move began inside a solid
    bool inactiveWarned_ = false;
    // Where it last stood on walkable ground, clear of every solid: a mover that falls below
    // the level's lowest solid, or stays stuck inside one, is put back there.
    bool hasStood_ = false;
    Vec3 stoodAt_{0};  // the transform's position then
    int stuckMoves_ = 0;
    bool putBackStuck_ = false;  // put back for being stuck, and not stood clear since
    std::vector<PhysicsWorld::Contact> contacts_;
    Still still_;
    std::vector<PhysicsWorld::Nearby> nearbyNow_;
    FlatTop flatTop_;
    mutable std::vector<PhysicsWorld::Nearby> below_;
};

}  // namespace pf::physics
