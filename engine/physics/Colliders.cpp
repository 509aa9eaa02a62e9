/*
 * Describes the form of each collider component as a ShapeDesc and registers its fields under the
 * names used in scene files. The box, sphere and capsule read their fields afresh on every
 * shapeDesc() call, so an edited size shows up the next time the description is asked for. The
 * mesh collider has no size of its own and reports the shape it copied from the object's
 * MeshRenderer while attaching.
 */
#include "engine/physics/Colliders.h"

namespace pf::physics {

ShapeDesc BoxColliderImpl::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size_;
    d.center = center_;
    return d;
}

void BoxColliderImpl::describe(ClassBuilder<BoxColliderImpl>& c) {
    c.implements<BoxCollider>();
    describeCommon(c);
    c.field("size", &BoxColliderImpl::size_);
    c.field("center", &BoxColliderImpl::center_);
}

ShapeDesc SphereColliderImpl::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    d.center = center_;
    return d;
}

void SphereColliderImpl::describe(ClassBuilder<SphereColliderImpl>& c) {
    c.implements<SphereCollider>();
    describeCommon(c);
    c.field("radius", &SphereColliderImpl::radius_);
    c.field("center", &SphereColliderImpl::center_);
}

ShapeDesc CapsuleColliderImpl::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius_;
    d.height = height_;
    d.center = center_;
    return d;
}

void CapsuleColliderImpl::describe(ClassBuilder<CapsuleColliderImpl>& c) {
    c.implements<CapsuleCollider>();
    describeCommon(c);
    c.field("radius", &CapsuleColliderImpl::radius_);
    c.field("height", &CapsuleColliderImpl::height_);
    c.field("center", &CapsuleColliderImpl::center_);
}

ShapeDesc MeshColliderImpl::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Mesh;
    d.mesh = shape_;
    return d;
}

// Replaces the base class's onAttached, so it must attach the body itself. The shape is settled
// first, so that a description asked for during the attach already names the right mesh.
void MeshColliderImpl::onAttached() {
    if (auto* r = gameObject().GetComponent<MeshRenderer>()) {
        // Copied once: a shape given to the renderer later does not reach shape_.
        shape_ = r->shape;
    } else {
        Debug::LogWarning("MeshCollider on \"" + gameObject().path() +
                          "\": no MeshRenderer to take its shape from; using a Cube");
    }
    body_.attach();
}

void MeshColliderImpl::describe(ClassBuilder<MeshColliderImpl>& c) {
    c.implements<MeshCollider>();
    describeCommon(c);
}

PF_REGISTER_AS(BoxColliderImpl, "BoxCollider", BoxColliderImpl::describe);
PF_REGISTER_AS(SphereColliderImpl, "SphereCollider", SphereColliderImpl::describe);
PF_REGISTER_AS(CapsuleColliderImpl, "CapsuleCollider", CapsuleColliderImpl::describe);
PF_REGISTER_AS(MeshColliderImpl, "MeshCollider", MeshColliderImpl::describe);

}  // namespace pf::physics
