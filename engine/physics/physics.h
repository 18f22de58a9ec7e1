// Physics components (on Bullet): rigid bodies, colliders, trigger volumes and contact
// events. The PhysicsWorld system steps at a fixed 0.02 s of game time and delivers
// onTriggerEnter / onTriggerExit / onCollisionEnter to the behaviours on the collider's
// object and on the object that holds its rigid body, once per pair and transition.
//
// Game code uses this header; engine/physics/*.cpp implements it.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class RigidBody;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger), center(o.center), friction(o.friction) {}
  bool isTrigger = false;
  Vec3 center{};  // offset from the object's origin, local space
  // Grip of the surface for wheels rolling on it, a share of a tyre's own (1: dry ground).
  float friction = 1;
  // The rigid body that moves this collider: on its object or the nearest ancestor.
  RigidBody* attachedRigidbody() const;
  // Set by the physics back end.
  void* backendHandle = nullptr;

  // Registration with the PhysicsWorld (when the world has one).
  void onEnable() override;
  void onDisable() override;
};

class BoxCollider : public Collider {
  HR_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
  HR_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
  HR_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f, height = 2.0f;  // along local Y
};

// Static triangle mesh or convex hull of points, local space.
class MeshCollider : public Collider {
  HR_COMPONENT(MeshCollider)
 public:
  bool convex = false;
  std::shared_ptr<const std::vector<Vec3>> vertices;
  std::shared_ptr<const std::vector<uint32_t>> indices;  // triangles (non-convex)
};

// A height-field terrain: rows x cols heights (metres) spaced `cell` apart, origin at
// the object's position (the grid spans +X and +Z).
class TerrainCollider : public Collider {
  HR_COMPONENT(TerrainCollider)
 public:
  int rows = 0, cols = 0;
  float cell = 1;
  std::shared_ptr<const std::vector<float>> heights;  // rows * cols, row-major along Z
};

class RigidBody : public Component {
  HR_COMPONENT(RigidBody)
 public:
  RigidBody() = default;
  RigidBody(const RigidBody& o);
  float mass = 1;
  float drag = 0, angularDrag = 0.05f;
  bool freezeRotation = false;
  Vec3 centerOfMass{};

  bool isKinematic() const { return kinematic_; }
  // On: the body stops dead and is held where it is (code may still move it).
  // Off: physics moves it again.
  void setKinematic(bool k);
  // The next move of a kinematic body by code is a jump, not a motion: it pushes
  // nothing it lands beside (a move is otherwise swept into a velocity).
  void teleport() { teleported_ = true; }
  bool takeTeleport() { return std::exchange(teleported_, false); }
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  void addForce(Vec3 f);
  void addTorque(Vec3 t);
  void* backendHandle = nullptr;

  void onEnable() override;
  void onDisable() override;

 private:
  bool kinematic_ = false;
  bool teleported_ = false;
};

// What onCollisionEnter receives.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Object* other = nullptr;       // its object
  RigidBody* rigidbody = nullptr;  // its rigid body, if any
  Vec3 point{};
  Vec3 normal{};
  float relativeSpeed = 0;
  // How fast the two closed along the normal just before they met (m/s): the hardness of a hit.
  float impactSpeed = 0;
};

}  // namespace eng
