// Contact pairs from Bullet's manifolds, compared step to step, and the hooks they raise.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using namespace physics_detail;

namespace {

// A new pair must really touch; an existing one lasts while Bullet keeps a manifold point
// (within its breaking distance), so resting contacts do not flicker.
constexpr float kTouchDistance = 0.01f;

ColliderRec* recFor(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == int(RecKind::Collider)) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() != int(RecKind::Body)) return nullptr;
  auto* b = static_cast<BodyRec*>(o->getUserPointer());
  if (childIndex >= 0 && size_t(childIndex) < b->children.size()) return b->children[size_t(childIndex)];
  return b->children.size() == 1 ? b->children[0] : nullptr;
}

bool dynamicSide(const ColliderRec* r) { return r->owner && !r->owner->rb->isKinematic(); }

// A kinematic body never meets static solids in the broadphase; a contact it had when it
// turned kinematic is held (collisions have no leave hook) so that turning dynamic again
// in the same place raises no second enter.
bool heldWhileKinematic(const PhysicsWorld::Impl::Pair& p) {
  auto kinematicPart = [](const ColliderRec* r) { return r->owner && r->part && r->owner->rb->isKinematic(); };
  auto staticSolid = [](const ColliderRec* r) { return !r->owner && !r->trigger; };
  return (kinematicPart(p.a) && staticSolid(p.b)) || (kinematicPart(p.b) && staticSolid(p.a));
}

btVector3 velocityAt(const ColliderRec* r, const btVector3& p) {
  if (!r->owner || !r->owner->inWorld) return btVector3(0, 0, 0);
  const btRigidBody& b = *r->owner->body;
  return b.getVelocityInLocalPoint(p - b.getCenterOfMassPosition());
}

// A kinematic body's velocity is that of its move in this step, which nothing resolves away.
btVector3 velocityBeforeAt(const ColliderRec* r, const btVector3& p) {
  if (!r->owner || !r->owner->inWorld) return btVector3(0, 0, 0);
  const BodyRec& b = *r->owner;
  if (b.rb->isKinematic()) return velocityAt(r, p);
  return b.linearBefore + b.angularBefore.cross(p - b.body->getCenterOfMassPosition());
}

}  // namespace

void PhysicsWorld::Impl::gatherContacts() {
  const uint64_t now = steps;
  // Every touching pair this step, with its deepest point.
  auto see = [&](const Pair& p) {
    bool added;
    PairTable::Entry& e = active.findOrAdd(p, added);
    if (added || e.seen != now || p.distance < e.pair.distance) e.pair = p;
    e.seen = now;
  };
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* a = recFor(m->getBody0(), pt.m_index0);
      ColliderRec* b = recFor(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b || (a->owner && a->owner == b->owner)) continue;
      btVector3 normal = pt.m_normalWorldOnB;  // from b towards a
      if (b->seq < a->seq) {
        std::swap(a, b);
        normal = -normal;
      }
      see(Pair{a, b, a->seq, b->seq, float(pt.getDistance()), (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f,
               normal});
    }
  }
  for (const Pair& p : lightTouching) see(p);

  events.clear();
  for (size_t i = 0; i < active.size();) {
    PairTable::Entry& e = active[i];
    const Pair& p = e.pair;
    bool keep = true;
    if (e.fresh) {  // started touching
      e.fresh = false;
      if (p.distance > kTouchDistance) keep = false;
      else if (p.a->trigger || p.b->trigger) events.push_back({Event::TriggerEnter, p});
      else if (dynamicSide(p.a) || dynamicSide(p.b)) events.push_back({Event::CollisionEnter, p});
      else keep = false;
    } else if (e.seen != now) {  // stopped touching
      if (p.a->trigger || p.b->trigger) {
        events.push_back({Event::TriggerExit, p});
        keep = false;
      } else {
        keep = heldWhileKinematic(p);
      }
    }
    if (keep) ++i;
    else active.erase(i);  // the last entry moved into i: look at it next
  }
  // Hooks run in the order of the pairs, whatever order the table keeps them in.
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.pair < y.pair; });
}

namespace {

void deliverSide(PhysicsWorld::Impl::Event::Kind kind, const PhysicsWorld::Impl::Pair& p, bool sideA) {
  ColliderRec* self = sideA ? p.a : p.b;
  ColliderRec* other = sideA ? p.b : p.a;
  if (self->dead || other->dead) return;
  Collider& me = *self->c;
  Collider& them = *other->c;
  Collision col;
  if (kind == PhysicsWorld::Impl::Event::CollisionEnter) {
    col.collider = &them;
    col.other = &them.object();
    col.rigidbody = them.attachedRigidbody();
    col.point = fromBt(p.point);
    col.normal = fromBt(sideA ? p.normalOnB : -p.normalOnB);
    col.relativeSpeed = float((velocityAt(self, p.point) - velocityAt(other, p.point)).length());
    btVector3 closing = velocityBeforeAt(self, p.point) - velocityBeforeAt(other, p.point);
    col.impactSpeed = std::max(0.0f, float(-closing.dot(sideA ? p.normalOnB : -p.normalOnB)));
  }
  Object* first = &me.object();
  // The body it moves with is known; only a collider without one looks for it.
  RigidBody* rb = self->owner ? self->owner->rb : me.attachedRigidbody();
  Object* second = rb && &rb->object() != first ? &rb->object() : nullptr;
  for (Object* o : {first, second}) {
    if (!o) continue;
    for (size_t k = 0; k < o->components().size(); ++k) {
      Component* comp = o->components()[k].get();
      if (!comp->isActiveAndEnabled()) continue;
      switch (kind) {
        case PhysicsWorld::Impl::Event::TriggerEnter: comp->onTriggerEnter(them); break;
        case PhysicsWorld::Impl::Event::TriggerExit: comp->onTriggerExit(them); break;
        case PhysicsWorld::Impl::Event::CollisionEnter: comp->onCollisionEnter(col); break;
      }
    }
  }
}

}  // namespace

void PhysicsWorld::Impl::deliver() {
  if (events.empty()) return;
  // Handed out from a list of their own, so hooks that raise events do not disturb it. The
  // two lists trade places and keep their room: a steady step allocates nothing.
  delivering.swap(events);
  for (const Event& e : delivering) {
    deliverSide(e.kind, e.pair, true);
    deliverSide(e.kind, e.pair, false);
  }
  delivering.clear();
}

}  // namespace eng
