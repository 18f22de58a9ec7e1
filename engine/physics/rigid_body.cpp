// RigidBody and collider operations, on the Bullet body the PhysicsWorld made for them.
#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace eng {

using physics_detail::fromBt;
using physics_detail::toBt;

namespace {
PhysicsWorld* physicsOf(const Component& c) { return c.world().system<PhysicsWorld>(); }
// Null while no Bullet body is attached, so each caller checks the result before using it.
btRigidBody* bodyOf(const RigidBody& r) { return static_cast<btRigidBody*>(r.backendHandle); }
// One NaN or infinite component rejects the whole vector; let through, it would spread into the
// body's position.
bool usable(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Collider::onEnable() {
  if (auto* p = physicsOf(*this)) p->addCollider(*this);
}
void Collider::onDisable() {
  // Without a handle there is nothing to take out of the physics world.
  if (!backendHandle) return;
  if (auto* p = physicsOf(*this)) p->removeCollider(*this);
}

void RigidBody::onEnable() {
  if (auto* p = physicsOf(*this)) p->addBody(*this);
}
void RigidBody::onDisable() {
  if (!backendHandle) return;
  if (auto* p = physicsOf(*this)) p->removeBody(*this);
}

void RigidBody::setKinematic(bool k) {
  if (k == kinematic_) return;
  // The flag changes even with no body; only the switch in the physics world needs a handle.
  kinematic_ = k;
  if (backendHandle)
    if (auto* p = physicsOf(*this)) p->setKinematic(*this, k);
}

Vec3 RigidBody::velocity() const {
  btRigidBody* b = bodyOf(*this);
  return b ? fromBt(b->getLinearVelocity()) : Vec3{};
}

void RigidBody::setVelocity(Vec3 v) {
  btRigidBody* b = bodyOf(*this);
  // Calls without a body, on a kinematic one or with a non-finite vector are silently dropped.
  if (!b || kinematic_ || !usable(v)) return;
  b->setLinearVelocity(toBt(v));
  // Bullet does not move a sleeping body, so it must be woken for the new velocity to show.
  b->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
  btRigidBody* b = bodyOf(*this);
  return b ? fromBt(b->getAngularVelocity()) : Vec3{};
}

void RigidBody::setAngularVelocity(Vec3 w) {
  btRigidBody* b = bodyOf(*this);
  if (!b || kinematic_ || !usable(w)) return;
  b->setAngularVelocity(toBt(w));
  b->activate(true);
}

void RigidBody::addForce(Vec3 f) {
  btRigidBody* b = bodyOf(*this);
  if (!b || kinematic_ || !usable(f)) return;
  // Acts through the centre of mass, so it adds no spin; repeated calls before a step add up.
  b->applyCentralForce(toBt(f));
  b->activate(true);
}

void RigidBody::addTorque(Vec3 t) {
  btRigidBody* b = bodyOf(*this);
  if (!b || kinematic_ || !usable(t)) return;
  // Torques accumulate likewise, about world axes.
  b->applyTorque(toBt(t));
  b->activate(true);
}

}  // namespace eng
