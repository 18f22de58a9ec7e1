// The state behind PhysicsWorld, shared by its files.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/contact_pairs.h"
#include "engine/physics/light_pass.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace eng {

struct PhysicsWorld::Impl {
  using ColliderRec = physics_detail::ColliderRec;
  using BodyRec = physics_detail::BodyRec;

  Impl(PhysicsWorld& owner, Vec3 gravity);
  ~Impl();

  // ---- registration ----
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void setKinematic(RigidBody& rb, bool k);
  void detach(ColliderRec* r);  // back to pending, pairs dropped
  void dropPairs(ColliderRec* r);
  void place(ColliderRec* r);
  void rebuild(BodyRec* b);
  void addBodyToWorld(BodyRec* b);
  void removeBodyFromWorld(BodyRec* b);
  void applyMass(BodyRec* b);
  void refreshTriggers(BodyRec* b);  // after the body turned light or back
  static bool inBullet(const btCollisionObject& o) { return o.getBroadphaseHandle() != nullptr; }

  // ---- one step ----
  void step();
  void pushMovedObjects();
  void writeBack();
  void lightOverlaps();  // kinematic_overlaps.cpp: fills lightTouching
  void gatherContacts();
  void deliver();

  static ColliderRec* recOf(const Collider& c) { return static_cast<ColliderRec*>(c.backendHandle); }
  static BodyRec* recOf(const RigidBody& rb);

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<ColliderRec>> colliders;  // live
  std::vector<std::unique_ptr<ColliderRec>> graveyard;  // freed at the next step
  std::vector<ColliderRec*> pending;
  std::vector<ColliderRec*> standalone;  // own Bullet object (static colliders, triggers)
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<BodyRec>> deadBodies;

  using Pair = physics_detail::Pair;  // contact_pairs.h
  physics_detail::PairTable active;  // touching after the last step
  std::vector<Pair> lightTouching;  // this step's pairs with a light side
  using LightPass = physics_detail::LightPass;  // light_pass.h
  LightPass lightPass;
  bool staticTriggersDirty = true;
  struct Event {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Pair pair;
  };
  std::vector<Event> events;
  std::vector<Event> delivering;  // the events being handed out; trades places with `events`

  double accumulator = 0;
  uint64_t steps = 0;
  bool stepping = false;
};

}  // namespace eng
