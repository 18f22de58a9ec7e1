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
  void takeMoves();
  void noteMovedBelow(const Object& o);  // the records of o and its subtree
  void noteMoved(const Object& o);       // those on o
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
  uint64_t standaloneAdded = 0;          // gives each its `order`
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<BodyRec>> deadBodies;

  using Pair = physics_detail::Pair;  // contact_pairs.h
  physics_detail::PairTable active;  // touching after the last step
  std::vector<Pair> lightTouching;  // this step's pairs with a light side
  using LightPass = physics_detail::LightPass;  // light_pass.h
  LightPass lightPass;
  bool staticTriggersDirty = true;

  // Static solids on a grid over the ground plane, so a short ray (a wheel's) meets the few
  // near it instead of walking the broadphase tree of every static in the level. Static
  // colliders that code moves leave the grid for the `roaming` list, tested every time.
  struct StaticGrid {
    static constexpr float kCell = 16;            // metres, as long as the grid stays within kMaxCells
    static constexpr int kMaxCellsPerItem = 256;  // of kCell: past this an item is `big`
    static constexpr int kMaxCellsPerRay = 64;    // past this a ray walks Bullet's tree
    static constexpr int kMaxCells = 1 << 18;
    float cell = kCell;
    struct Item { btVector3 lo, hi; btCollisionObject* obj; };
    std::vector<Item> items;      // in the grid's cells
    std::vector<Item> big;        // the terrain, the rim: tested by every ray
    std::vector<btCollisionObject*> roaming;  // their bounds read when tested
    std::vector<int> cellStart;   // nx * nz + 1 offsets into cellItems
    std::vector<int> cellItems;   // item indices, cell by cell
    std::vector<int> fill;        // scratch of the rebuild
    std::vector<uint32_t> seen;   // per item: the ray that last tested it
    uint32_t ray = 0;
    int x0 = 0, z0 = 0, nx = 0, nz = 0;  // the cells covered, from cell (x0, z0)
    bool dirty = true;
  };
  StaticGrid staticGrid;
  void rebuildStaticGrid();
  // Nearest solid along the segment as btCollisionWorld::rayTest finds it; false when the
  // segment covers too many cells for the grid (the caller walks Bullet's tree then).
  bool gridRayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb);
  static bool staticSolid(const ColliderRec* r) { return r->obj && !r->owner && !r->trigger; }

  // What moved since the last step, from the World's moved objects (its records only, so
  // that still scenery costs nothing): the standalone records here, in `standalone` order;
  // bodies and parts by their flags.
  World* scene = nullptr;  // the World of the records
  std::vector<Object*> movedObjects;
  std::vector<ColliderRec*> movedRecs;   // those in Bullet's world, in `order`
  std::vector<ColliderRec*> movedLight;  // light triggers, in no order
  void moveRec(ColliderRec* r);          // one of them, for pushMovedObjects()

  // Static colliders and triggers that code moved since they were placed: awake from then on.
  std::vector<ColliderRec*> movedStatics;
  std::vector<btCollisionObject*> moving;  // scratch of the passes below
  // Bullet's per-step passes over every object, narrowed to the objects they can change:
  // the rest are still scenery whose state the passes would only write again. Each keeps
  // Bullet's own order (the objects' places in its list), so the step stays the same.
  //   updateAwakeAabbs: bounds of the awake bodies, their triggers and the moved statics;
  //   calculateIslands: the simulation islands of the bodies and their triggers;
  //   saveKinematicStates: the last frames of the kinematic bodies.
  void gatherMoving(bool movedStaticsToo);
  void updateAwakeAabbs();
  void calculateIslands();
  void saveKinematicStates(btScalar dt);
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
