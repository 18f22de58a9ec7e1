// Bookkeeping shared by the physics back end's files (not part of the engine API).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/physics.h"

namespace eng::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// Broadphase groups. Static never meets static; kinematic never meets kinematic.
// Kinematic bodies (traffic, a held truck) never meet static solids either: neither side
// would respond and no hook needs the pair, and each one costs a narrowphase test every
// step against the ground. Triggers on a kinematic body meet everything but static solids.
enum Group : int {
  kStatic = 1 << 6,
  kDynamic = 1 << 7,
  kKinematic = 1 << 8,
  kTriggerStatic = 1 << 9,
  kTriggerBody = 1 << 10,
  kTriggerKinematic = 1 << 11,
};
int maskOf(int group);
// The group of a trigger that moves with a body (kinematic or not).
int bodyTriggerGroup(bool kinematic);

// A collision shape with whatever memory it points into.
struct ShapeHolder {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::vector<float> heights;
  btTransform offset = btTransform::getIdentity();  // shape frame relative to the object
};
// Null when the collider describes nothing (empty mesh, bad terrain).
std::unique_ptr<ShapeHolder> buildShape(const Collider& c, Vec3 scale, bool forDynamicBody);

struct BodyRec;

// What a body's parents make of its frame, kept while the parent's transform version holds.
// Traffic sits under level objects that stand at the origin unturned and unscaled: their
// walk up, done for every step's frame, changes nothing but the signs of zeros, and those
// follow from which parts of the body's own position and rotation are zero and their signs.
struct PlainParents {
  const Object* parent = nullptr;
  uint64_t sequence = 0, version = ~0ull;
  bool plain = false;      // every one of them at the origin, unturned, unscaled
  int rotationClass = -1;  // the zeros and signs of the local rotation `rotation` was made from
  Quat rotation{};         // the world rotation then: its zeros stand for this class's
  bool basisKnown = false;
  Quat basisFor{};  // the local rotation `basis` was made for
  btMatrix3x3 basis = btMatrix3x3::getIdentity();
};

enum class RecKind { Collider = 1, Body = 2 };

// The records on one object, listed from the object (Object::moveWatch).
struct Watched {
  Watched* nextOnObject = nullptr;
  bool isBody = false;
};

struct ColliderRec : Watched {
  Collider* c = nullptr;
  uint64_t seq = 0;
  BodyRec* owner = nullptr;  // the body it moves with (compound part or attached trigger)
  bool part = false;         // a child of the owner's compound
  bool pending = true;       // waits to be placed (static, part or trigger)
  bool trigger = false;      // as placed (a change of isTrigger counts from the next enable)
  bool dead = false;
  // A trigger on a light body: kept out of Bullet's broadphase, met by the engine's own
  // overlap pass (kinematic_overlaps.cpp).
  bool light = false;
  bool roaming = false;  // a static collider or trigger moved by code since it was placed (awake, off the grid)
  bool queued = false;   // in this step's moved records
  uint64_t order = 0;    // standalone records: rises with their place in that list
  uint64_t boundsStep = ~0ull;  // the step whose moves last set its broadphase bounds
  int group = 0;  // broadphase group as placed (triggers)
  std::unique_ptr<ShapeHolder> shape;
  std::unique_ptr<btCollisionObject> obj;  // own object: static colliders and triggers
  uint64_t version = ~0ull;
  Vec3 scale{1, 1, 1};
  uint64_t relVersion = ~0ull;  // parts, light triggers: transform versions between collider and body
  btTransform rel = btTransform::getIdentity();  // light triggers: frame in the body's frame
};

struct BodyRec : Watched {
  BodyRec() { isBody = true; }
  RigidBody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> empty;  // stands in while the body has no collider
  std::vector<ColliderRec*> parts;          // colliders moving with the body
  std::vector<ColliderRec*> children;       // compound child order (parts with a shape)
  std::vector<ColliderRec*> triggers;
  std::unique_ptr<btActionInterface> action;
  bool inWorld = false;  // simulated (a light body is in Bullet's world only near dynamic bodies)
  // A kinematic body without an action (traffic): out of Bullet's broadphase while nothing
  // dynamic is near, its trigger pairs found by the engine's own overlap pass.
  bool light = false;
  bool dirty = true;
  bool moved = true;          // its transform may have changed since it was last pushed to Bullet
  bool partsMoved = false;    // a part's may have, against the body's
  uint64_t version = ~0ull;
  uint64_t current = 0;  // its transform version as this step found it (while `moved`, in the world)
  float mass = 1;
  // Velocities before the last step: a hit is judged by how fast the bodies closed, which
  // the solver has already taken away by the time the contact is read.
  btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0};
  // A light body whose colliders keep their places on it: their bounds in its frame and
  // what they meet, kept by the overlap pass while `layout` (what they were worked out
  // from) stays the same.
  uint64_t layout = 0;
  btVector3 localLo, localHi;
  int layoutGroups = 0, layoutMasks = 0;
  bool layoutTriggers = false;
  PlainParents parents;  // for bodyFrame(rb, parents)
};

// The body frame sits at the centre of mass.
btTransform objectFrame(const Object& o);
btTransform bodyFrame(const RigidBody& rb);
// The same frame to the bit, without the walk up the parents while they are plain.
btTransform bodyFrame(const RigidBody& rb, PlainParents& parents);

}  // namespace eng::physics_detail
