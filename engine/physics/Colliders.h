// The collider components of scene files: "BoxCollider", "SphereCollider", "CapsuleCollider"
// and "MeshCollider". Each owns a Body that joins the world while the component is enabled and
// its object active; a move of its transform (or one above it) is picked up at the next
// earlyUpdate, and so is a change of size or centre made before its first one.
#pragma once

#include "engine/core/EngineComponent.h"
#include "engine/physics/Body.h"
#include "platform/registry.h"

namespace pf::physics {

template <class Interface>
class ColliderBase : public Interface, public EngineComponent, public ShapeSource {
  public:
    bool isTrigger_ = false;
    bool enabled_ = true;

    bool isTrigger() const override { return isTrigger_; }
    void setTrigger(bool on) override { isTrigger_ = on; }  // pairs are re-judged next frame
    bool enabled() const override { return enabled_; }
    void setEnabled(bool on) override {
        enabled_ = on;
        body_.updateMembership();
    }
    Body& body() { return body_; }

  protected:
    // The fields every collider shares, registered on the concrete class T.
    template <class T>
    static void describeCommon(ClassBuilder<T>& c) {
        c.template implements<Collider>();
        c.field("isTrigger", static_cast<bool T::*>(&ColliderBase::isTrigger_));
        c.field("enabled", static_cast<bool T::*>(&ColliderBase::enabled_));
    }
    Body body_{*this, *this, false};

  private:
    void onAttached() override { body_.attach(); }
    void onActivation(bool) override { body_.updateMembership(); }
    void onDetached() override { body_.detach(); }
    void onMoved() override { body_.moved(); }
};

class BoxColliderImpl final : public ColliderBase<BoxCollider> {
  public:
    Vec3 size_{1};
    Vec3 center_{0};
    Vec3 size() const override { return size_; }
    Vec3 center() const override { return center_; }
    ShapeDesc shapeDesc() const override;
    static void describe(ClassBuilder<BoxColliderImpl>& c);
};

class SphereColliderImpl final : public ColliderBase<SphereCollider> {
  public:
    float radius_ = 0.5f;
    Vec3 center_{0};
    float radius() const override { return radius_; }
    Vec3 center() const override { return center_; }
    ShapeDesc shapeDesc() const override;
    static void describe(ClassBuilder<SphereColliderImpl>& c);
};

class CapsuleColliderImpl final : public ColliderBase<CapsuleCollider> {
  public:
    float radius_ = 0.5f;
    float height_ = 2;
    Vec3 center_{0};
    float radius() const override { return radius_; }
    float height() const override { return height_; }
    Vec3 center() const override { return center_; }
    ShapeDesc shapeDesc() const override;
    static void describe(ClassBuilder<CapsuleColliderImpl>& c);
};

// Takes its triangles from the MeshRenderer on the same object (a Cube without one).
class MeshColliderImpl final : public ColliderBase<MeshCollider> {
  public:
    ShapeDesc shapeDesc() const override;
    static void describe(ClassBuilder<MeshColliderImpl>& c);

  private:
    void onAttached() override;
    MeshRenderer::Shape shape_ = MeshRenderer::Shape::Cube;
};

}  // namespace pf::physics
