// Component data and registry entries of the physics components. The simulation
// itself lives in the PhysicsWorld system.
#include "engine/physics/physics.h"

namespace eng {

// Walks from the collider's own object up through its parents and returns the first body found, or
// null past the root. A disabled body still ends the walk; place() then treats the collider as
// having no body.
RigidBody* Collider::attachedRigidbody() const {
  for (Object* o = &object(); o; o = o->parent())
    if (auto* rb = o->get<RigidBody>()) return rb;
  return nullptr;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.field("isTrigger", &BoxCollider::isTrigger);
  t.field("center", &BoxCollider::center);
  // Read when the shape is built; a write alone does not rebuild a shape already made.
  t.field("size", &BoxCollider::size);
}
void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  t.field("isTrigger", &SphereCollider::isTrigger);
  t.field("radius", &SphereCollider::radius);
}
void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  t.field("isTrigger", &CapsuleCollider::isTrigger);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
}
void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) { t.field("isTrigger", &MeshCollider::isTrigger); }
void TerrainCollider::reflect(TypeBuilder<TerrainCollider>& t) { (void)t; }

// The backend handle is left null, since addBody() returns early for a body that already has a
// record. A pending teleport is not carried over either.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o), mass(o.mass), drag(o.drag), angularDrag(o.angularDrag), freezeRotation(o.freezeRotation),
      centerOfMass(o.centerOfMass), kinematic_(o.kinematic_) {}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
  // Only a getter is given: a switch also has to redo mass, broadphase group and velocities, as
  // Impl::setKinematic() does.
  t.property("isKinematic", [](const RigidBody& r) { return Value(r.isKinematic()); });
  // applyMass() simulates zero, negative or non-finite values as 1.
  t.field("mass", &RigidBody::mass);
  t.field("freezeRotation", &RigidBody::freezeRotation);
  // Magnitude without direction: a velocity of (3, 0, 4) reads as 5.
  t.property("speed", [](const RigidBody& r) { return Value(r.velocity().length()); });
}

}  // namespace eng
