#include "platform/vehicle/truck_vehicle.h"

#include "engine/physics/physics_world.h"
#include "platform/vehicle/truck_controller.h"

namespace platform {

void* TruckRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  eng::Vec3 a{float(from.x()), float(from.y()), float(from.z())};
  eng::Vec3 b{float(to.x()), float(to.y()), float(to.z())};
  float len = (b - a).length();
  eng::RaycastHit hit;
  const bool met = physics_->raycast(a, b - a, len, &hit, self_);
  if (cast_ < int(grips_.size())) grips_[size_t(cast_++)] = met && hit.collider ? hit.collider->friction : 1.0f;
  if (!met) return nullptr;
  result.m_hitPointInWorld = btVector3(hit.point.x, hit.point.y, hit.point.z);
  result.m_hitNormalInWorld = btVector3(hit.normal.x, hit.normal.y, hit.normal.z);
  result.m_distFraction = hit.distance / len;
  // Bullet's vehicle wants a rigid body under the wheel; static colliders are plain
  // collision objects, so the fixed body stands in for them.
  auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(const_cast<void*>(hit.object)));
  return body ? static_cast<void*>(body) : static_cast<void*>(&TruckVehicle::fixedBody());
}

eng::Vec3 wheelConnection(const TruckTuning& t, int i) {
  float x = (i % 2 == 0 ? -1.0f : 1.0f) * t.track * 0.5f;
  float front = t.wheelBase * 0.5f;
  float z;
  if (i < 2) z = front;
  else if (t.wheels == 4) z = -front;
  else z = -front + (i < 4 ? 0.65f : -0.65f);
  return {x, t.wheelRadius + t.suspensionRest, z};
}

TruckVehicle::TruckVehicle(const TruckTuning& t, btRigidBody* chassis, const eng::PhysicsWorld* physics,
                           const eng::RigidBody* body, eng::Vec3 centerOfMass, TruckController* controller)
    : TruckRaycasterHolder{TruckRaycaster(physics, body)},
      btRaycastVehicle(btRaycastVehicle::btVehicleTuning(), chassis, &raycaster),
      controller_(controller),
      com_(centerOfMass),
      tyreSlip_(t.frictionSlip) {
  setCoordinateSystem(0, 1, 2);
  btRaycastVehicle::btVehicleTuning tune;
  tune.m_suspensionStiffness = t.suspensionStiffness;
  tune.m_suspensionCompression = t.dampingCompression;
  tune.m_suspensionDamping = t.dampingRelaxation;
  tune.m_maxSuspensionTravelCm = t.suspensionRest * 100.0f;
  tune.m_frictionSlip = t.frictionSlip;
  tune.m_maxSuspensionForce = t.mass * 9.81f * 4.0f;
  for (int i = 0; i < t.wheels; ++i) {
    eng::Vec3 c = wheelConnection(t, i) - centerOfMass;
    btWheelInfo& w = addWheel(btVector3(c.x, c.y, c.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), t.suspensionRest,
                              t.wheelRadius, tune, i < 2);
    w.m_rollInfluence = t.rollInfluence;
  }
}

void TruckVehicle::updateAction(btCollisionWorld* world, btScalar dt) {
  if (controller_) controller_->physicsStep(*this, float(dt));
  raycaster.beginStep();
  btRaycastVehicle::updateAction(world, dt);
}

// Bullet limits a tyre's grip only once it slides sideways; straight on, drive and brakes
// would hold on ice as on asphalt. On a slippery surface each is held to what the tyre's
// load and the surface can take (dry ground is what the trucks' tables were tuned on).
void TruckVehicle::updateFriction(btScalar dt) {
  for (int i = 0; i < getNumWheels(); ++i) {
    btWheelInfo& w = getWheelInfo(i);
    const float grip = raycaster.surfaceGrip(i);
    w.m_frictionSlip = tyreSlip_ * grip;
    if (grip >= 1 || !w.m_raycastInfo.m_isInContact) continue;
    const btScalar most = w.m_wheelsSuspensionForce * w.m_frictionSlip;  // newtons
    w.m_engineForce = btMax(-most, btMin(most, w.m_engineForce));
    w.m_brake = btMin(w.m_brake, most * dt);
  }
  btRaycastVehicle::updateFriction(dt);
}

eng::Vec3 TruckVehicle::wheelCenterLocal(int i) const {
  const btWheelInfo& w = getWheelInfo(i);
  const btVector3& c = w.m_chassisConnectionPointCS;
  return eng::Vec3{float(c.x()), float(c.y() - w.m_raycastInfo.m_suspensionLength), float(c.z())} + com_;
}

}  // namespace platform
