// Until the physics back end exists: bodies hold their flags and nothing moves.
#include "engine/physics/physics.h"

namespace eng {

void RigidBody::setKinematic(bool k) { kinematic_ = k; }
Vec3 RigidBody::velocity() const { return {}; }
void RigidBody::setVelocity(Vec3) {}
Vec3 RigidBody::angularVelocity() const { return {}; }
void RigidBody::setAngularVelocity(Vec3) {}
void RigidBody::addForce(Vec3) {}
void RigidBody::addTorque(Vec3) {}

}  // namespace eng
