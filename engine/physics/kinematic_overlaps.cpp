// The engine's own overlap pass for light bodies (kinematic, no action: traffic) and
// their triggers. Each of them would cost Bullet a broadphase re-insertion every step as
// it drives; here they cost a box and a few hash-grid entries. The pass finds every pair
// with a light side that Bullet would have made a trigger pair of (same group rules), and
// puts a light body into Bullet's world, meeting dynamic bodies only, while one is near:
// a car touching the truck is then a real solid contact.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_world_impl.h"

namespace eng {

using namespace physics_detail;

namespace {

constexpr float kCell = 8.0f;           // hash-grid cell on the ground plane, metres
constexpr int kMaxCells = 16;           // a probe over more cells is tested against all
constexpr float kKeepDistance = 0.02f;  // a pair lasts while this close (Bullet's breaking distance)
constexpr float kJoinMargin = 2.0f;     // a light body joins Bullet this close to a dynamic body
constexpr float kLeaveMargin = 4.0f;    // and leaves beyond this

// Separation of two boxes along the best of the 15 separating axes (<= 0: overlapping).
float boxSeparation(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  btVector3 a[3] = {A.getColumn(0), A.getColumn(1), A.getColumn(2)};
  btVector3 b[3] = {B.getColumn(0), B.getColumn(1), B.getColumn(2)};
  btVector3 d = tb.getOrigin() - ta.getOrigin();
  float R[3][3], AR[3][3], t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = float(d.dot(a[i]));
    for (int j = 0; j < 3; ++j) {
      R[i][j] = float(a[i].dot(b[j]));
      AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  }
  float best = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    float rb = float(hb[0]) * AR[i][0] + float(hb[1]) * AR[i][1] + float(hb[2]) * AR[i][2];
    best = std::max(best, std::fabs(t[i]) - float(ha[i]) - rb);
  }
  for (int j = 0; j < 3; ++j) {
    float ra = float(ha[0]) * AR[0][j] + float(ha[1]) * AR[1][j] + float(ha[2]) * AR[2][j];
    float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    best = std::max(best, std::fabs(tj) - ra - float(hb[j]));
  }
  if (best > kKeepDistance) return best;
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      float len = std::sqrt(std::max(0.0f, 1 - R[i][j] * R[i][j]));
      if (len < 1e-4f) continue;  // parallel edges: the face axes decide
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = float(ha[i1]) * AR[i2][j] + float(ha[i2]) * AR[i1][j];
      float rb = float(hb[j1]) * AR[i][j2] + float(hb[j2]) * AR[i][j1];
      float tt = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
      best = std::max(best, (tt - ra - rb) / len);
    }
  }
  return best;
}

bool boundsMeet(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi, float m) {
  return alo.x() <= bhi.x() + m && blo.x() <= ahi.x() + m && alo.y() <= bhi.y() + m && blo.y() <= ahi.y() + m &&
         alo.z() <= bhi.z() + m && blo.z() <= ahi.z() + m;
}

int cellOf(btScalar v) { return int(std::floor(float(v) / kCell)); }

}  // namespace

void PhysicsWorld::Impl::lightOverlaps() {
  lightTouching.clear();
  LightPass& L = lightPass;
  L.probes.clear();
  L.dynamics.clear();
  bool anyLight = false;
  for (auto& bp : bodies) {
    const BodyRec* b = bp.get();
    if (!b->inWorld) continue;
    if (b->light) anyLight = true;
    else if (!b->rb->isKinematic() && !b->children.empty()) L.dynamics.push_back(b);
  }
  if (!anyLight) return;  // a scene without traffic pays nothing more

  auto addProbe = [&](ColliderRec* r, BodyRec* owner, int group, bool light, const btCollisionShape* shape,
                      const btTransform& frame) {
    LightPass::Probe p;
    shape->getAabb(frame, p.lo, p.hi);
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      p.frame = frame;
      p.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    } else {
      p.frame = btTransform(btMatrix3x3::getIdentity(), (p.lo + p.hi) * 0.5f);
      p.half = (p.hi - p.lo) * 0.5f;
    }
    p.r = r;
    p.owner = owner;
    p.group = group;
    p.light = light;
    p.trigger = r->trigger;
    L.probes.push_back(p);
  };
  auto addBodyProbes = [&](BodyRec* b, int group) {
    const btCompoundShape* cs = b->compound.get();
    if (!cs) return;
    const btTransform& w = b->body->getWorldTransform();
    for (int i = 0; i < cs->getNumChildShapes() && size_t(i) < b->children.size(); ++i)
      addProbe(b->children[size_t(i)], b, group, b->light, cs->getChildShape(i), w * cs->getChildTransform(i));
  };

  for (auto& bp : bodies) {
    BodyRec* b = bp.get();
    if (!b->inWorld) continue;
    if (!b->light) {
      addBodyProbes(b, b->rb->isKinematic() ? kKinematic : kDynamic);
      continue;
    }
    if (b->children.empty()) continue;
    // In Bullet's world while a dynamic body is near, so that touching it is a real contact.
    btVector3 lo, hi;
    b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), lo, hi);
    float margin = inBullet(*b->body) ? kLeaveMargin : kJoinMargin;
    bool near = false;
    for (const BodyRec* d : L.dynamics) {
      btVector3 dlo, dhi;
      d->body->getCollisionShape()->getAabb(d->body->getWorldTransform(), dlo, dhi);
      if (boundsMeet(lo, hi, dlo, dhi, margin)) { near = true; break; }
    }
    if (near && !inBullet(*b->body)) {
      world->addRigidBody(b->body.get(), kKinematic, kDynamic);
      b->body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (!near && inBullet(*b->body)) {
      world->removeRigidBody(b->body.get());
    }
    addBodyProbes(b, kKinematic);
  }
  for (ColliderRec* r : standalone)
    if (r->trigger && r->obj) addProbe(r, r->owner, r->group, r->light, r->obj->getCollisionShape(), r->obj->getWorldTransform());

  // Hash grid over x and z.
  L.nodes.clear();
  L.big.clear();
  L.used.clear();
  size_t cells = 0;
  for (LightPass::Probe& p : L.probes) {
    p.cx0 = cellOf(p.lo.x());
    p.cx1 = cellOf(p.hi.x());
    p.cz0 = cellOf(p.lo.z());
    p.cz1 = cellOf(p.hi.z());
    long n = long(p.cx1 - p.cx0 + 1) * long(p.cz1 - p.cz0 + 1);
    if (n > kMaxCells || n <= 0) p.cx0 = std::numeric_limits<int>::min();  // big
    else cells += size_t(n);
  }
  size_t size = 64;
  while (size < cells * 2) size *= 2;
  if (L.heads.size() != size) {
    L.heads.assign(size, -1);
    L.keys.assign(size, 0);
  }
  int shift = 64 - int(std::log2(double(size)));
  auto slotOf = [&](int64_t key) {
    size_t s = size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> shift);
    while (L.heads[s] >= 0 && L.keys[s] != key) s = (s + 1) & (size - 1);
    return s;
  };
  for (int i = 0; i < int(L.probes.size()); ++i) {
    const LightPass::Probe& p = L.probes[size_t(i)];
    if (p.cx0 == std::numeric_limits<int>::min()) {
      L.big.push_back(i);
      continue;
    }
    for (int cx = p.cx0; cx <= p.cx1; ++cx)
      for (int cz = p.cz0; cz <= p.cz1; ++cz) {
        int64_t key = (int64_t(cx) << 32) ^ int64_t(uint32_t(cz));
        size_t s = slotOf(key);
        if (L.heads[s] < 0) {
          L.keys[s] = key;
          L.used.push_back(int(s));
        }
        L.nodes.push_back({i, L.heads[s]});
        L.heads[s] = int(L.nodes.size() - 1);
      }
  }

  auto test = [&](const LightPass::Probe& x, const LightPass::Probe& y) {
    if (!(x.light || y.light) || !(x.trigger || y.trigger)) return;
    if (x.owner && x.owner == y.owner) return;
    if (!(maskOf(x.group) & y.group) || !(maskOf(y.group) & x.group)) return;
    if (!boundsMeet(x.lo, x.hi, y.lo, y.hi, kKeepDistance)) return;
    float sep = boxSeparation(x.frame, x.half, y.frame, y.half);
    if (sep > kKeepDistance) return;
    ColliderRec* a = x.r;
    ColliderRec* b = y.r;
    if (b->seq < a->seq) std::swap(a, b);
    lightTouching.push_back(Pair{a, b, a->seq, b->seq, sep, (x.frame.getOrigin() + y.frame.getOrigin()) * 0.5f,
                                 btVector3(0, 0, 0)});
  };
  for (int s : L.used) {
    for (int n = L.heads[size_t(s)]; n >= 0; n = L.nodes[size_t(n)].next) {
      const LightPass::Probe& x = L.probes[size_t(L.nodes[size_t(n)].probe)];
      int cx = int(L.keys[size_t(s)] >> 32), cz = int(uint32_t(L.keys[size_t(s)]));
      for (int m = L.nodes[size_t(n)].next; m >= 0; m = L.nodes[size_t(m)].next) {
        const LightPass::Probe& y = L.probes[size_t(L.nodes[size_t(m)].probe)];
        // A pair sharing several cells is tested in the first of them only.
        if (std::max(x.cx0, y.cx0) != cx || std::max(x.cz0, y.cz0) != cz) continue;
        test(x, y);
      }
    }
    L.heads[size_t(s)] = -1;
  }
  for (size_t k = 0; k < L.big.size(); ++k) {
    const LightPass::Probe& x = L.probes[size_t(L.big[k])];
    for (size_t i = 0; i < L.probes.size(); ++i) {
      const LightPass::Probe& y = L.probes[i];
      bool yBig = y.cx0 == std::numeric_limits<int>::min();
      if (yBig && int(i) <= L.big[k]) continue;  // big against big once
      test(x, y);
    }
  }
}

}  // namespace eng
