// The truck's Bullet raycast vehicle: wheels placed from the tuning, rays that ignore
// the truck itself and trigger volumes, and a per-step call into the controller.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>

#include "engine/core/math.h"
#include "platform/vehicle/truck_tuning.h"

namespace eng { class PhysicsWorld; class RigidBody; }

namespace platform {

class TruckController;

class TruckRaycaster : public btVehicleRaycaster {
 public:
  TruckRaycaster(const eng::PhysicsWorld* physics, const eng::RigidBody* self) : physics_(physics), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  // The wheels cast in order once a step; each keeps the friction of the surface it met.
  void beginStep() { cast_ = 0; }
  float surfaceGrip(int wheel) const { return wheel < cast_ ? grips_[size_t(wheel)] : 1.0f; }

 private:
  const eng::PhysicsWorld* physics_;
  const eng::RigidBody* self_;
  std::array<float, 8> grips_{};
  int cast_ = 0;
};

struct TruckRaycasterHolder {
  TruckRaycaster raycaster;
};

class TruckVehicle : private TruckRaycasterHolder, public btRaycastVehicle {
 public:
  TruckVehicle(const TruckTuning& t, btRigidBody* chassis, const eng::PhysicsWorld* physics,
               const eng::RigidBody* body, eng::Vec3 centerOfMass, TruckController* controller);
  void updateAction(btCollisionWorld* world, btScalar dt) override;
  // Each tyre grips as much as the surface under it allows (ice, snow, a dry road).
  void updateFriction(btScalar dt) override;
  btRigidBody* chassis() { return getRigidBody(); }
  // Wheel i's centre in the truck root's object space.
  eng::Vec3 wheelCenterLocal(int i) const;
  int drivenFrom() const { return 2; }  // wheels 0 and 1 steer; the rest drive
  // Bullet's getFixedBody sets the same body's mass to zero again on every call (four wheel
  // rays a step); nothing ever changes it, so it is fetched once.
  static btRigidBody& fixedBody() {
    static btRigidBody& fixed = getFixedBody();
    return fixed;
  }

 private:
  TruckController* controller_;
  eng::Vec3 com_;
  float tyreSlip_;
};

// Wheel i's connection point in the truck's object space.
eng::Vec3 wheelConnection(const TruckTuning& t, int i);

}  // namespace platform
