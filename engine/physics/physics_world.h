// The physics system: owns the Bullet world, steps it at a fixed 0.02 s of game time
// (at most 5 steps per frame, so a frozen time scale freezes the world) and turns
// Bullet's contact manifolds into trigger and collision hooks.
//
// Per step, in this order:
//   1. colliders and bodies enabled or disabled since the last step join or leave;
//   2. objects moved by code push their transforms (kinematic bodies, static colliders,
//      triggers, and dynamic bodies that were teleported);
//   3. Bullet steps once (vehicles update inside it);
//   4. dynamic bodies write their transforms back to their objects;
//   5. contact pairs are compared with the last step's, and the hooks are delivered.
//
// Contact rules:
//   - A pair is a trigger pair when either collider is a trigger: onTriggerEnter when it
//     starts touching, onTriggerExit when it stops. A static trigger sees anything that
//     moves with a rigid body (dynamic or kinematic); two static colliders never meet.
//   - Otherwise it is a collision pair: onCollisionEnter once when it starts touching,
//     which needs a dynamic body on one side; no leave hook exists for collisions.
//   - Hooks go to the enabled components of the collider's object and, if different, of
//     the object that holds its rigid body; the argument is the other collider.
//   - A collider or body that is disabled, deactivated or destroyed drops its pairs
//     without a leave hook. Switching a body kinematic or back keeps its pairs.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btActionInterface;

namespace eng {

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  const void* object = nullptr;  // the Bullet object that was hit
};

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Vec3 gravity = {0, -9.81f, 0});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void beforeUpdate(World& w) override;
  void onSceneUnloaded(World& w) override;

  // Runs one fixed step now, whatever the clock says (benchmarks, tools).
  void stepOnce();
  uint64_t stepCount() const;
  static constexpr float kStep = Time::kFixedStep;
  static constexpr int kMaxStepsPerFrame = 5;

  // Nearest non-trigger collider along the ray, within maxDistance; `ignore` skips one body.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit,
               const RigidBody* ignore = nullptr) const;
  // Touching pairs after the last step (triggers included).
  size_t contactPairCount() const;
  // Whether the two colliders touched after the last step (as a trigger or collision pair).
  bool touching(const Collider& a, const Collider& b) const;

  // ---- used by the components ----
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void setKinematic(RigidBody& rb, bool kinematic);

  // ---- back-end access for platform code (vehicles) ----
  btDiscreteDynamicsWorld& bullet();
  btRigidBody* bulletBody(const RigidBody& rb) const;  // null while not simulated
  // An action that lives in the Bullet world exactly as long as the body is simulated
  // (a raycast vehicle on its chassis). Replaces the body's previous action.
  void setBodyAction(RigidBody& rb, std::unique_ptr<btActionInterface> action);
  btActionInterface* bodyAction(const RigidBody& rb) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
