#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.h"

namespace eng {

using namespace physics_detail;

namespace {

template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) v.erase(it);
}

// Drag as a rate per second, turned into the damping fraction Bullet wants.
float dampingOf(float drag) {
  if (!(drag > 0)) return 0;
  return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

// Bullet's world with its passes over every object narrowed to the objects that move.
class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  SteppedWorld(PhysicsWorld::Impl& m, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
               btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), m_(m) {}
  void updateAabbs() override {
    if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
    m_.updateAwakeAabbs();
  }
  void calculateSimulationIslands() override { m_.calculateIslands(); }
  void saveKinematicState(btScalar dt) override { m_.saveKinematicStates(dt); }
  // Bodies touching through a predicted contact or held by a constraint share an island.
  void uniteLinkedIslands() {
    btUnionFind& uf = getSimulationIslandManager()->getUnionFind();
    auto unite = [&](const btCollisionObject* a, const btCollisionObject* b) {
      if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
        uf.unite(a->getIslandTag(), b->getIslandTag());
    };
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
      unite(m_predictiveManifolds[i]->getBody0(), m_predictiveManifolds[i]->getBody1());
    for (int i = 0; i < m_constraints.size(); ++i)
      if (m_constraints[i]->isEnabled()) unite(&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB());
  }

 private:
  PhysicsWorld::Impl& m_;
};

void watch(Object& o, Watched* w) {
  w->nextOnObject = static_cast<Watched*>(o.moveWatch());
  o.setMoveWatch(w);
  o.watchMoves(1);
}

void unwatch(Object& o, Watched* w) {
  auto* head = static_cast<Watched*>(o.moveWatch());
  if (head == w) {
    o.setMoveWatch(w->nextOnObject);
  } else {
    for (Watched* p = head; p; p = p->nextOnObject)
      if (p->nextOnObject == w) { p->nextOnObject = w->nextOnObject; break; }
  }
  w->nextOnObject = nullptr;
  o.watchMoves(-1);
}

// Traffic: kinematic, moved by code, no vehicle on it.
bool lightBody(const PhysicsWorld::Impl::BodyRec* b) { return b->rb->isKinematic() && !b->action; }

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o, Vec3 gravity) : owner(o) {
  // A level keeps a few dozen contact manifolds alive, not the 4,096 the pools are sized
  // for by default; the pools are written through when made, so their size is memory held.
  // Past a pool's size the package falls back to the heap, so this is a budget, not a cap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<SteppedWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(toBt(gravity));
  // Static objects sleep and get their bounds refreshed only when code moves them.
  world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
  // The components may already be gone (world teardown): touch only Bullet objects.
  for (auto& b : bodies) {
    if (b->action) world->removeAction(b->action.get());
    if (inBullet(*b->body)) world->removeRigidBody(b->body.get());
  }
  for (ColliderRec* r : standalone)
    if (r->obj && inBullet(*r->obj)) world->removeCollisionObject(r->obj.get());
}

PhysicsWorld::Impl::BodyRec* PhysicsWorld::Impl::recOf(const RigidBody& rb) {
  auto* body = static_cast<btRigidBody*>(rb.backendHandle);
  return body ? static_cast<BodyRec*>(body->getUserPointer()) : nullptr;
}

// ---- registration ----

void PhysicsWorld::Impl::addCollider(Collider& c) {
  if (recOf(c)) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->c = &c;
  rec->seq = c.sequence();
  c.backendHandle = rec.get();
  scene = &c.world();
  watch(c.object(), rec.get());
  pending.push_back(rec.get());
  colliders.push_back(std::move(rec));
}

void PhysicsWorld::Impl::dropPairs(ColliderRec* r) { active.dropCollider(r); }

void PhysicsWorld::Impl::detach(ColliderRec* r) {
  dropPairs(r);
  if (r->pending) return;
  if (r->owner) {
    if (r->part) {
      eraseValue(r->owner->parts, r);
      r->owner->dirty = true;
    } else {
      eraseValue(r->owner->triggers, r);
    }
  }
  if (r->obj) {
    if (staticSolid(r)) staticGrid.dirty = true;
    if (inBullet(*r->obj)) world->removeCollisionObject(r->obj.get());
    eraseValue(standalone, r);
    if (!r->owner && r->trigger) staticTriggersDirty = true;
    r->obj.reset();
  }
  r->owner = nullptr;
  r->part = false;
  r->light = false;
  if (r->roaming) eraseValue(movedStatics, r);
  r->roaming = false;
  r->pending = true;
  pending.push_back(r);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  ColliderRec* r = recOf(c);
  if (!r) return;
  detach(r);
  eraseValue(pending, r);
  r->dead = true;
  c.backendHandle = nullptr;
  unwatch(c.object(), r);
  auto it = std::find_if(colliders.begin(), colliders.end(), [r](auto& p) { return p.get() == r; });
  graveyard.push_back(std::move(*it));
  colliders.erase(it);
}

void PhysicsWorld::Impl::place(ColliderRec* r) {
  Collider& c = *r->c;
  r->pending = false;
  r->trigger = c.isTrigger;
  RigidBody* rb = c.attachedRigidbody();
  BodyRec* b = rb && rb->isActiveAndEnabled() ? recOf(*rb) : nullptr;
  if (b && !r->trigger) {
    r->owner = b;
    r->part = true;
    b->parts.push_back(r);
    b->dirty = true;
    return;
  }
  Vec3 scale = c.transform().lossyScale();
  r->shape = buildShape(c, scale, false);
  r->scale = scale;
  if (!r->shape) return;  // describes nothing: takes part in nothing
  r->obj = std::make_unique<btCollisionObject>();
  btCollisionObject* o = r->obj.get();
  o->setCollisionShape(r->shape->shape.get());
  o->setUserPointer(r);
  o->setUserIndex(int(RecKind::Collider));
  int flags = r->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group = r->trigger ? (b ? bodyTriggerGroup(b->rb->isKinematic()) : kTriggerStatic) : kStatic;
  if (b) {
    r->owner = b;
    b->triggers.push_back(r);
    o->setIgnoreCollisionCheck(b->body.get(), true);
    o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
  }
  o->setWorldTransform(objectFrame(c.object()) * r->shape->offset);
  if (!b) {  // what Bullet's island pass gives a static
    o->setIslandTag(-1);
    o->setCompanionId(-2);
  }
  r->group = group;
  r->light = b && lightBody(b);
  if (!r->light) world->addCollisionObject(o, group, maskOf(group));
  o->forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  r->version = c.transform().version();
  r->relVersion = ~0ull;  // a light trigger's frame on its body is taken when it first moves
  r->order = ++standaloneAdded;
  standalone.push_back(r);
  if (!b && r->trigger) staticTriggersDirty = true;
  if (staticSolid(r)) staticGrid.dirty = true;
}

void PhysicsWorld::Impl::addBody(RigidBody& rb) {
  if (recOf(rb)) return;
  auto b = std::make_unique<BodyRec>();
  b->rb = &rb;
  b->empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->empty.get(), btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setUserIndex(int(RecKind::Body));
  b->body->setWorldTransform(bodyFrame(rb));
  b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  rb.backendHandle = b->body.get();
  scene = &rb.world();
  watch(rb.object(), b.get());
  BodyRec* raw = b.get();
  bodies.push_back(std::move(b));
  applyMass(raw);
  // Colliders that joined before their body (or under another one) move over to it.
  for (Collider* c : rb.object().getAllInChildren<Collider>()) {
    ColliderRec* r = recOf(*c);
    if (r && !r->pending && c->attachedRigidbody() == &rb) detach(r);
  }
}

void PhysicsWorld::Impl::removeBody(RigidBody& rb) {
  BodyRec* b = recOf(rb);
  if (!b) return;
  for (ColliderRec* r : std::vector<ColliderRec*>(b->parts)) detach(r);
  for (ColliderRec* r : std::vector<ColliderRec*>(b->triggers)) detach(r);
  if (b->action) world->removeAction(b->action.get());
  removeBodyFromWorld(b);
  rb.backendHandle = nullptr;
  unwatch(rb.object(), b);
  auto it = std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; });
  deadBodies.push_back(std::move(*it));
  bodies.erase(it);
}

void PhysicsWorld::Impl::applyMass(BodyRec* b) {
  RigidBody& rb = *b->rb;
  btRigidBody* body = b->body.get();
  float m = rb.mass;
  if (!(m > 0) || !std::isfinite(m)) {
    if (b->mass != -1) rb.world().log().write("physics: " + objectPath(&rb.object()) + " has mass " +
                                              std::to_string(m) + "; using 1");
    b->mass = -1;
    m = 1;
  } else {
    b->mass = m;
  }
  if (rb.isKinematic()) {
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(m * 0.4f, m * 0.4f, m * 0.4f);
    if (body->getCollisionShape() == b->compound.get() && b->compound) b->compound->calculateLocalInertia(m, inertia);
    body->setMassProps(m, inertia);
    body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  body->setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
  body->updateInertiaTensor();
}

void PhysicsWorld::Impl::addBodyToWorld(BodyRec* b) {
  if (b->inWorld) return;
  int group = b->rb->isKinematic() ? kKinematic : kDynamic;
  b->light = lightBody(b);
  if (!b->light) world->addRigidBody(b->body.get(), group, maskOf(group));
  // Kinematic bodies and vehicles never sleep: code or their own engine moves them.
  if (b->rb->isKinematic() || b->action) {
    b->body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b->body->forceActivationState(ACTIVE_TAG);
    b->body->activate(true);
  }
  b->inWorld = true;
}

void PhysicsWorld::Impl::removeBodyFromWorld(BodyRec* b) {
  if (!b->inWorld) return;
  if (inBullet(*b->body)) world->removeRigidBody(b->body.get());
  b->inWorld = false;
}

void PhysicsWorld::Impl::rebuild(BodyRec* b) {
  RigidBody& rb = *b->rb;
  removeBodyFromWorld(b);
  auto compound = std::make_unique<btCompoundShape>(false, int(b->parts.size()));
  std::vector<ColliderRec*> children;
  btTransform inv = bodyFrame(rb).inverse();
  uint64_t bodyVersion = rb.transform().version();
  for (ColliderRec* p : b->parts) {
    Collider& c = *p->c;
    Vec3 scale = c.transform().lossyScale();
    if (!p->shape || !(p->scale == scale)) p->shape = buildShape(c, scale, true);
    p->scale = scale;
    p->relVersion = c.transform().version() - bodyVersion;
    if (!p->shape) continue;
    compound->addChildShape(inv * objectFrame(c.object()) * p->shape->offset, p->shape->shape.get());
    children.push_back(p);
  }
  b->body->setCollisionShape(children.empty() ? b->empty.get() : static_cast<btCollisionShape*>(compound.get()));
  b->compound = std::move(compound);  // after the body lets go of the old one
  b->children = std::move(children);
  applyMass(b);
  addBodyToWorld(b);
  b->dirty = false;
}

void PhysicsWorld::Impl::setKinematic(RigidBody& rb, bool k) {
  BodyRec* b = recOf(rb);
  if (!b) return;
  btRigidBody* body = b->body.get();
  bool wasIn = b->inWorld;
  removeBodyFromWorld(b);
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
  body->setInterpolationWorldTransform(body->getWorldTransform());
  body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  (void)k;  // the flag is already on the component
  applyMass(b);
  if (wasIn) addBodyToWorld(b);
  refreshTriggers(b);
}

// A body's triggers change group, and go light or back, with it; their pairs stay in
// `active`, so no hook flickers.
void PhysicsWorld::Impl::refreshTriggers(BodyRec* b) {
  int group = bodyTriggerGroup(b->rb->isKinematic());
  bool light = lightBody(b);
  for (ColliderRec* r : b->triggers) {
    btCollisionObject* o = r->obj.get();
    if (!o || (r->group == group && r->light == light)) continue;
    if (inBullet(*o)) world->removeCollisionObject(o);
    r->group = group;
    r->light = light;
    if (!light) {  // while light its frame was left to the overlap pass
      o->setWorldTransform(objectFrame(r->c->object()) * r->shape->offset);
      world->addCollisionObject(o, group, maskOf(group));
    }
    o->forceActivationState(DISABLE_DEACTIVATION);
  }
}

// ---- stepping ----

// A record's transform version changes only through a move of its object or of an
// ancestor, and each such move lists that object with the World: the records at and below
// the listed objects are all that can have moved. Their versions still decide, as before.
void PhysicsWorld::Impl::takeMoves() {
  movedRecs.clear();
  movedLight.clear();
  if (!scene) return;
  scene->takeMovedObjects(movedObjects);
  for (const Object* top : movedObjects) noteMovedBelow(*top);
  // Bullet's broadphase is updated in the order the full pass over `standalone` took. The
  // light records never reach it: their order changes nothing.
  std::sort(movedRecs.begin(), movedRecs.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; });
}

void PhysicsWorld::Impl::noteMovedBelow(const Object& o) {
  if (o.movesWatchedHere() > 0) noteMoved(o);
  if (o.movesWatchedBelow() == o.movesWatchedHere()) return;  // none in its children
  for (const Object* ch : o.children())
    if (ch->movesWatchedBelow() > 0) noteMovedBelow(*ch);
}

void PhysicsWorld::Impl::noteMoved(const Object& o) {
  for (auto* w = static_cast<Watched*>(o.moveWatch()); w; w = w->nextOnObject) {
    if (w->isBody) {
      static_cast<BodyRec*>(w)->moved = true;
      continue;
    }
    auto* r = static_cast<ColliderRec*>(w);
    if (r->part) {
      r->owner->partsMoved = true;
    } else if (r->obj && !r->queued) {
      r->queued = true;
      (r->light ? movedLight : movedRecs).push_back(r);
    }
  }
}

void PhysicsWorld::Impl::pushMovedObjects() {
  for (auto& bp : bodies) {
    BodyRec* b = bp.get();
    if (!b->moved || !b->inWorld) continue;  // one out of the world is looked at when it is back
    b->moved = false;
    const uint64_t v = b->current;  // read in step()
    if (v == b->version) continue;
    btRigidBody* body = b->body.get();
    btTransform t = bodyFrame(*b->rb, b->parents);
    body->setWorldTransform(t);
    // A kinematic body moved by code gets the velocity of that move from Bullet, unless
    // the move was a jump; a teleported dynamic body keeps its velocity.
    bool jump = b->rb->takeTeleport();
    if (jump || !b->rb->isKinematic() || b->version == ~0ull) body->setInterpolationWorldTransform(t);
    if (!b->rb->isKinematic()) body->activate(true);
    b->version = v;
  }
  for (ColliderRec* r : movedLight) moveRec(r);
  for (ColliderRec* r : movedRecs) moveRec(r);
}

void PhysicsWorld::Impl::moveRec(ColliderRec* r) {
  r->queued = false;
  Collider& c = *r->c;
  uint64_t v = c.object().transform().version();
  if (v == r->version) return;
  r->version = v;
  if (!r->owner && r->trigger) staticTriggersDirty = true;
  if (!r->owner && !r->roaming) {
    r->roaming = true;
    movedStatics.push_back(r);
    if (!r->trigger) staticGrid.dirty = true;
  }
  // A light trigger that only rode along with its body: the overlap pass places it by the
  // body's frame, and only when something comes near (kinematic_overlaps.cpp). (A body in
  // the world holds its transform version from the loop above.)
  if (r->light && r->owner->inWorld && v - r->owner->version == r->relVersion) return;
  Vec3 scale = c.transform().lossyScale();
  btCollisionObject* o = r->obj.get();
  if (!(scale == r->scale)) {
    auto shape = buildShape(c, scale, false);
    if (shape) {
      bool in = inBullet(*o);
      if (in) world->removeCollisionObject(o);
      o->setCollisionShape(shape->shape.get());
      r->shape = std::move(shape);
      if (in) world->addCollisionObject(o, r->group, maskOf(r->group));
      o->forceActivationState(r->owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    r->scale = scale;
  }
  o->setWorldTransform(objectFrame(c.object()) * r->shape->offset);
  if (r->light) {
    r->relVersion = v - r->owner->rb->transform().version();
    r->rel = r->owner->body->getWorldTransform().inverse() * o->getWorldTransform();
    return;
  }
  world->updateSingleAabb(o);
  r->boundsStep = steps;  // Bullet's pass of this step would only set the same bounds again
  // A static collider that code moves stays awake, so it meets sleeping bodies too.
  if (!r->owner) o->setActivationState(ACTIVE_TAG);
}

void PhysicsWorld::Impl::gatherMoving(bool movedStaticsToo) {
  moving.clear();
  for (auto& b : bodies) {
    if (inBullet(*b->body)) moving.push_back(b->body.get());
    for (ColliderRec* r : b->triggers)
      if (r->obj && inBullet(*r->obj)) moving.push_back(r->obj.get());
  }
  if (movedStaticsToo)
    for (ColliderRec* r : movedStatics)
      if (r->obj && inBullet(*r->obj)) moving.push_back(r->obj.get());
  std::sort(moving.begin(), moving.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
}

// A collider whose bounds pushMovedObjects() set this step is skipped: nothing moves it
// between there and here, so the broadphase would get the same box again, which its tree
// already holds (the call would only count itself and put the proxy first on its stage's
// list, and a proxy updated every step is never taken off that list by its order).
void PhysicsWorld::Impl::updateAwakeAabbs() {
  gatherMoving(true);
  for (btCollisionObject* o : moving) {
    if (!o->isActive()) continue;
    if (o->getUserIndex() == int(RecKind::Collider) && static_cast<ColliderRec*>(o->getUserPointer())->boundsStep == steps)
      continue;
    world->updateSingleAabb(o);
  }
}

// As Bullet's own pass, which also gives every static island -1, companion -2 and hit
// fraction 1 each step: a static gets those once, when it is placed.
void PhysicsWorld::Impl::calculateIslands() {
  gatherMoving(false);
  btSimulationIslandManager& islands = *world->getSimulationIslandManager();
  int index = 0;
  for (btCollisionObject* o : moving) {
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  islands.initUnionFind(index);
  islands.findUnions(dispatcher.get(), world.get());
  static_cast<SteppedWorld&>(*world).uniteLinkedIslands();
  btUnionFind& uf = islands.getUnionFind();
  index = 0;
  for (btCollisionObject* o : moving) {
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(uf.find(index));
      uf.getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

void PhysicsWorld::Impl::saveKinematicStates(btScalar dt) {
  for (auto& b : bodies) {
    btRigidBody* body = b->body.get();
    if (inBullet(*body) && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(dt);
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& bp : bodies) {
    BodyRec* b = bp.get();
    if (!b->inWorld || b->rb->isKinematic() || !b->body->isActive()) continue;
    const btTransform& t = b->body->getWorldTransform();
    Quat rot = fromBt(t.getRotation());
    Vec3 pos = fromBt(t.getOrigin()) - rot.rotate(b->rb->centerOfMass);
    Transform& tr = b->rb->transform();
    tr.setPosition(pos);
    tr.setRotation(rot);
    b->version = tr.version();
  }
}

void PhysicsWorld::Impl::step() {
  graveyard.clear();
  deadBodies.clear();
  if (!pending.empty()) {
    std::vector<ColliderRec*> list;
    list.swap(pending);
    for (ColliderRec* r : list)
      if (!r->dead && r->pending) place(r);
  }
  takeMoves();
  for (auto& bp : bodies) {
    BodyRec* b = bp.get();
    // The body's transform version is read once a step, for its parts and pushMovedObjects().
    uint64_t bv = 0;
    bool read = false;
    if (!b->dirty && b->partsMoved) {
      bv = b->rb->transform().version();
      read = true;
      const Object& on = b->rb->object();
      for (ColliderRec* p : b->parts) {
        const Object& po = p->c->object();
        if (p->relVersion != (&po == &on ? bv : po.transform().version()) - bv) { b->dirty = true; break; }
      }
    }
    b->partsMoved = false;
    if (b->dirty) rebuild(b);
    if (b->moved && b->inWorld) b->current = read ? bv : b->rb->transform().version();
    b->linearBefore = b->body->getLinearVelocity();
    b->angularBefore = b->body->getAngularVelocity();
  }
  pushMovedObjects();
  lightOverlaps();
  world->stepSimulation(kStep, 0, kStep);
  ++steps;
  writeBack();
  gatherContacts();
  deliver();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(*this, gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::beforeUpdate(World& w) {
  Impl& m = *impl_;
  m.accumulator += double(w.time().deltaTime);
  int n = 0;
  while (m.accumulator + 1e-7 >= double(kStep) && n < kMaxStepsPerFrame) {
    m.accumulator -= double(kStep);
    m.step();
    ++n;
  }
  // A frame that needed more steps than the cap drops the rest rather than catch up.
  if (m.accumulator >= double(kStep)) m.accumulator = std::fmod(m.accumulator, double(kStep));
  if (m.accumulator < 0) m.accumulator = 0;
}

void PhysicsWorld::onSceneUnloaded(World&) {
  impl_->accumulator = 0;
  impl_->active.clear();
}

void PhysicsWorld::stepOnce() { impl_->step(); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
size_t PhysicsWorld::contactPairCount() const { return impl_->active.size(); }

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
  const Impl::ColliderRec* ra = Impl::recOf(a);
  const Impl::ColliderRec* rb = Impl::recOf(b);
  if (!ra || !rb) return false;
  if (rb->seq < ra->seq) std::swap(ra, rb);
  return impl_->active.find(ra->seq, rb->seq) != nullptr;
}

void PhysicsWorld::addCollider(Collider& c) { impl_->addCollider(c); }
void PhysicsWorld::removeCollider(Collider& c) { impl_->removeCollider(c); }
void PhysicsWorld::addBody(RigidBody& rb) { impl_->addBody(rb); }
void PhysicsWorld::removeBody(RigidBody& rb) { impl_->removeBody(rb); }
void PhysicsWorld::setKinematic(RigidBody& rb, bool k) { impl_->setKinematic(rb, k); }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *impl_->world; }
btRigidBody* PhysicsWorld::bulletBody(const RigidBody& rb) const { return static_cast<btRigidBody*>(rb.backendHandle); }

void PhysicsWorld::setBodyAction(RigidBody& rb, std::unique_ptr<btActionInterface> action) {
  Impl::BodyRec* b = Impl::recOf(rb);
  if (!b) return;
  if (b->action) impl_->world->removeAction(b->action.get());
  bool wasLight = b->inWorld && lightBody(b);
  b->action = std::move(action);
  if (wasLight != (b->inWorld && lightBody(b))) {  // a body with an action is never light
    impl_->removeBodyFromWorld(b);
    impl_->addBodyToWorld(b);
  }
  impl_->refreshTriggers(b);
  if (b->action) {
    impl_->world->addAction(b->action.get());
    b->body->forceActivationState(DISABLE_DEACTIVATION);
  }
}

btActionInterface* PhysicsWorld::bodyAction(const RigidBody& rb) const {
  Impl::BodyRec* b = Impl::recOf(rb);
  return b ? b->action.get() : nullptr;
}

namespace {

// Nearest solid hit. Boxes are met by an exact slab test: Bullet's convex cast loses
// centimetres against the large boxes that make up roads and ground.
struct ClosestSolidHit : btCollisionWorld::ClosestRayResultCallback {
  ClosestSolidHit(const btVector3& a, const btVector3& b, const btCollisionObject* ignore)
      : ClosestRayResultCallback(a, b), ignore_(ignore) {}
  const btCollisionObject* ignore_;
  mutable int child = -1;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore_ || !o->hasContactResponse() || !ClosestRayResultCallback::needsCollision(proxy)) return false;
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    boxTest(o, static_cast<const btBoxShape*>(o->getCollisionShape()), o->getWorldTransform(), -1);
    return false;
  }
  void boxTest(const btCollisionObject* o, const btBoxShape* box, const btTransform& frame, int childIndex) const {
    btVector3 half = box->getHalfExtentsWithMargin();
    btTransform inv = frame.inverse();
    btVector3 a = inv * m_rayFromWorld, b = inv * m_rayToWorld, d = b - a;
    btScalar t0 = 0, t1 = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (btFabs(d[i]) < 1e-12f) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      btScalar ta = (-half[i] - a[i]) / d[i], tb = (half[i] - a[i]) / d[i];
      btScalar s = -1;
      if (ta > tb) { std::swap(ta, tb); s = 1; }
      if (ta > t0) { t0 = ta; axis = i; sign = s; }
      t1 = std::min(t1, tb);
      if (t0 > t1) return;
    }
    if (axis < 0 || t0 >= m_closestHitFraction) return;  // starts inside, or farther than a hit
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    auto& self = const_cast<ClosestSolidHit&>(*this);
    self.m_closestHitFraction = t0;
    self.m_collisionObject = o;
    self.m_hitNormalWorld = frame.getBasis() * n;
    self.m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, t0);
    self.child = childIndex;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit,
                           const RigidBody* ignore) const {
  Vec3 d = direction.normalized();
  if (d.lengthSq() == 0 || !(maxDistance > 0)) return false;
  btVector3 from = toBt(origin), to = toBt(origin + d * maxDistance);
  ClosestSolidHit cb(from, to, ignore ? static_cast<btCollisionObject*>(ignore->backendHandle) : nullptr);
  cb.m_collisionFilterGroup = kDynamic;  // a ray meets what a dynamic body would
  if (!impl_->gridRayTest(from, to, cb)) impl_->world->rayTest(from, to, cb);
  // Light bodies away from dynamic bodies are not in Bullet's world: their box parts are
  // met here the same way.
  btVector3 rayLo = from, rayHi = from;
  rayLo.setMin(to);
  rayHi.setMax(to);
  for (const auto& out : impl_->lightPass.outside) {
    const Impl::BodyRec* b = out.b;
    if (!b->inWorld || !b->compound || b->body.get() == cb.ignore_ || !TestAabbAgainstAabb2(rayLo, rayHi, out.lo, out.hi)) continue;
    const btCompoundShape& cs = *b->compound;
    for (int i = 0; i < cs.getNumChildShapes(); ++i) {
      const btCollisionShape* shape = cs.getChildShape(i);
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
      cb.boxTest(b->body.get(), static_cast<const btBoxShape*>(shape), b->body->getWorldTransform() * cs.getChildTransform(i), i);
    }
  }
  if (!cb.hasHit()) return false;
  Collider* c = nullptr;
  if (cb.m_collisionObject->getUserIndex() == int(RecKind::Collider)) {
    c = static_cast<ColliderRec*>(cb.m_collisionObject->getUserPointer())->c;
  } else if (cb.m_collisionObject->getUserIndex() == int(RecKind::Body)) {
    auto* b = static_cast<BodyRec*>(cb.m_collisionObject->getUserPointer());
    if (cb.child >= 0 && size_t(cb.child) < b->children.size()) c = b->children[size_t(cb.child)]->c;
    else if (!b->children.empty()) c = b->children[0]->c;
  }
  if (hit) {
    hit->collider = c;
    hit->point = fromBt(cb.m_hitPointWorld);
    hit->normal = fromBt(cb.m_hitNormalWorld.normalized());
    hit->distance = float(cb.m_closestHitFraction) * maxDistance;
    hit->object = cb.m_collisionObject;
  }
  return true;
}

}  // namespace eng
