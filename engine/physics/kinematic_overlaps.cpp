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

// Two boxes standing upright (vehicles, volumes turned only about the vertical): the
// vertical gap and the four separating axes on the ground plane.
float uprightSeparation(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  btVector3 d = tb.getOrigin() - ta.getOrigin();
  float best = std::fabs(float(d.y())) - float(ha[1] + hb[1]);
  const btVector3 a0 = A.getColumn(0), a2 = A.getColumn(2), b0 = B.getColumn(0), b2 = B.getColumn(2);
  for (const btVector3* u : {&a0, &a2, &b0, &b2}) {
    float ra = float(ha[0] * btFabs(a0.dot(*u)) + ha[2] * btFabs(a2.dot(*u)));
    float rb = float(hb[0] * btFabs(b0.dot(*u)) + hb[2] * btFabs(b2.dot(*u)));
    best = std::max(best, std::fabs(float(d.dot(*u))) - ra - rb);
  }
  return best;
}

bool upright(const btTransform& t) { return btFabs(t.getBasis()[1][1]) > 0.99999f; }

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
  L.outside.clear();
  bool anyLight = false;
  for (auto& bp : bodies) {
    const BodyRec* b = bp.get();
    if (!b->inWorld) continue;
    if (b->light) {
      anyLight = true;
    } else if (!b->rb->isKinematic() && !b->children.empty()) {
      LightPass::Bounds d{{}, {}, b};
      b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), d.lo, d.hi);
      L.dynamics.push_back(d);
    }
  }
  if (!anyLight) return;  // a scene without traffic pays nothing more

  auto makeProbe = [&](ColliderRec* r, int group, const btCollisionShape* shape, const btTransform& frame) {
    LightPass::Probe p;
    shape->getAabb(frame, p.lo, p.hi);
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      p.frame = frame;
      p.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    } else {
      p.frame = btTransform(btMatrix3x3::getIdentity(), (p.lo + p.hi) * 0.5f);
      p.half = (p.hi - p.lo) * 0.5f;
    }
    p.upright = upright(p.frame);
    p.r = r;
    p.group = group;
    p.mask = maskOf(group);
    p.trigger = r->trigger;
    return p;
  };
  auto addProbe = [&](ColliderRec* r, int group, const btCollisionShape* shape, const btTransform& frame) {
    L.probes.push_back(makeProbe(r, group, shape, frame));
  };
  // Closes the group of the probes added since `first`; false when it has none.
  auto closeGroup = [&](int first, bool light) {
    int end = int(L.probes.size());
    if (first == end) return false;
    LightPass::Group g;
    g.lo = L.probes[size_t(first)].lo;
    g.hi = L.probes[size_t(first)].hi;
    g.first = first;
    g.end = end;
    g.groups = g.masks = 0;
    g.light = light;
    g.triggers = false;
    for (int i = first; i < end; ++i) {
      const LightPass::Probe& p = L.probes[size_t(i)];
      g.lo.setMin(p.lo);
      g.hi.setMax(p.hi);
      g.groups |= p.group;
      g.masks |= p.mask;
      g.triggers |= p.trigger;
    }
    L.groups.push_back(g);
    return true;
  };

  L.groups.clear();
  for (auto& bp : bodies) {
    BodyRec* b = bp.get();
    if (!b->inWorld) continue;
    int first = int(L.probes.size());
    int solid = b->rb->isKinematic() ? kKinematic : kDynamic;
    if (const btCompoundShape* cs = b->compound.get()) {
      const btTransform& w = b->body->getWorldTransform();
      for (int i = 0; i < cs->getNumChildShapes() && size_t(i) < b->children.size(); ++i)
        addProbe(b->children[size_t(i)], solid, cs->getChildShape(i), w * cs->getChildTransform(i));
    }
    int parts = int(L.probes.size());
    for (ColliderRec* r : b->triggers)
      if (r->obj) addProbe(r, r->group, r->obj->getCollisionShape(), r->obj->getWorldTransform());
    if (!closeGroup(first, b->light) || !b->light) continue;
    if (parts == first) continue;  // no solid part: nothing for Bullet to meet
    btVector3 lo = L.probes[size_t(first)].lo, hi = L.probes[size_t(first)].hi;
    for (int i = first + 1; i < parts; ++i) {
      lo.setMin(L.probes[size_t(i)].lo);
      hi.setMax(L.probes[size_t(i)].hi);
    }
    // In Bullet's world while a dynamic body is near, so that touching it is a real contact.
    float margin = inBullet(*b->body) ? kLeaveMargin : kJoinMargin;
    bool near = false;
    for (const LightPass::Bounds& d : L.dynamics)
      if (boundsMeet(lo, hi, d.lo, d.hi, margin)) { near = true; break; }
    if (near && !inBullet(*b->body)) {
      world->addRigidBody(b->body.get(), kKinematic, kDynamic);
      // It joins at rest: where it was while out of the world says nothing of its speed.
      b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
      b->body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (!near && inBullet(*b->body)) {
      world->removeRigidBody(b->body.get());
    }
    if (!near) L.outside.push_back({lo, hi, b});
  }
  if (staticTriggersDirty) {
    staticTriggersDirty = false;
    L.statics.clear();
    L.staticCells.clear();
    L.staticBig.clear();
    L.staticCx0.clear();
    L.staticCz0.clear();
    for (ColliderRec* r : standalone) {
      if (!r->trigger || !r->obj || r->owner) continue;
      const LightPass::Probe p = makeProbe(r, r->group, r->obj->getCollisionShape(), r->obj->getWorldTransform());
      int i = int(L.statics.size());
      L.statics.push_back(p);
      int cx0 = cellOf(p.lo.x()), cx1 = cellOf(p.hi.x()), cz0 = cellOf(p.lo.z()), cz1 = cellOf(p.hi.z());
      long n = long(cx1 - cx0 + 1) * long(cz1 - cz0 + 1);
      L.staticCx0.push_back(cx0);
      L.staticCz0.push_back(cz0);
      if (n > kMaxCells || n <= 0) {
        L.staticBig.push_back(i);
        continue;
      }
      for (int cx = cx0; cx <= cx1; ++cx)
        for (int cz = cz0; cz <= cz1; ++cz) L.staticCells.push_back({(int64_t(cx) << 32) ^ int64_t(uint32_t(cz)), i});
    }
    std::sort(L.staticCells.begin(), L.staticCells.end());
  }

  // Hash grid over x and z.
  L.nodes.clear();
  L.big.clear();
  L.used.clear();
  size_t cells = 0;
  for (LightPass::Group& g : L.groups) {
    g.cx0 = cellOf(g.lo.x());
    g.cx1 = cellOf(g.hi.x());
    g.cz0 = cellOf(g.lo.z());
    g.cz1 = cellOf(g.hi.z());
    long n = long(g.cx1 - g.cx0 + 1) * long(g.cz1 - g.cz0 + 1);
    if (n > kMaxCells || n <= 0) g.cx0 = std::numeric_limits<int>::min();  // big
    else cells += size_t(n);
  }
  size_t size = 64;
  while (size < cells * 2) size *= 2;
  if (L.heads.size() != size) {
    L.heads.assign(size, -1);
    L.keys.assign(size, 0);
  }
  int shift = 64;
  for (size_t v = size; v > 1; v >>= 1) --shift;
  auto slotOf = [&](int64_t key) {
    size_t s = size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> shift);
    while (L.heads[s] >= 0 && L.keys[s] != key) s = (s + 1) & (size - 1);
    return s;
  };
  for (int i = 0; i < int(L.groups.size()); ++i) {
    const LightPass::Group& g = L.groups[size_t(i)];
    if (g.cx0 == std::numeric_limits<int>::min()) {
      L.big.push_back(i);
      continue;
    }
    for (int cx = g.cx0; cx <= g.cx1; ++cx)
      for (int cz = g.cz0; cz <= g.cz1; ++cz) {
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

  auto testProbes = [&](const LightPass::Probe& x, const LightPass::Probe& y) {
    if (!(x.trigger || y.trigger)) return;  // solid against solid is Bullet's
    if (!(x.mask & y.group) || !(y.mask & x.group)) return;
    if (!boundsMeet(x.lo, x.hi, y.lo, y.hi, kKeepDistance)) return;
    float sep = x.upright && y.upright ? uprightSeparation(x.frame, x.half, y.frame, y.half)
                                       : boxSeparation(x.frame, x.half, y.frame, y.half);
    if (sep > kKeepDistance) return;
    ColliderRec* a = x.r;
    ColliderRec* b = y.r;
    if (b->seq < a->seq) std::swap(a, b);
    lightTouching.push_back(Pair{a, b, a->seq, b->seq, sep, (x.frame.getOrigin() + y.frame.getOrigin()) * 0.5f,
                                 btVector3(0, 0, 0)});
  };
  auto test = [&](const LightPass::Group& g, const LightPass::Group& h) {
    if (!(g.light || h.light) || !(g.triggers || h.triggers)) return;
    if (!(g.masks & h.groups) || !(h.masks & g.groups)) return;
    if (!boundsMeet(g.lo, g.hi, h.lo, h.hi, kKeepDistance)) return;
    for (int i = g.first; i < g.end; ++i)
      for (int j = h.first; j < h.end; ++j) testProbes(L.probes[size_t(i)], L.probes[size_t(j)]);
  };
  for (int s : L.used) {
    int cx = int(L.keys[size_t(s)] >> 32), cz = int(uint32_t(L.keys[size_t(s)]));
    for (int n = L.heads[size_t(s)]; n >= 0; n = L.nodes[size_t(n)].next) {
      const LightPass::Group& g = L.groups[size_t(L.nodes[size_t(n)].group)];
      for (int m = L.nodes[size_t(n)].next; m >= 0; m = L.nodes[size_t(m)].next) {
        const LightPass::Group& h = L.groups[size_t(L.nodes[size_t(m)].group)];
        // A pair sharing several cells is tested in the first of them only.
        if (std::max(g.cx0, h.cx0) != cx || std::max(g.cz0, h.cz0) != cz) continue;
        test(g, h);
      }
    }
    L.heads[size_t(s)] = -1;
  }
  // Light groups against the static triggers.
  auto testStatic = [&](const LightPass::Group& g, const LightPass::Probe& st) {
    if (!(g.masks & st.group) || !boundsMeet(g.lo, g.hi, st.lo, st.hi, kKeepDistance)) return;
    for (int i = g.first; i < g.end; ++i) testProbes(L.probes[size_t(i)], st);
  };
  for (const LightPass::Group& g : L.groups) {
    if (!g.light) continue;
    if (g.cx0 == std::numeric_limits<int>::min()) {
      for (const LightPass::Probe& st : L.statics) testStatic(g, st);
      continue;
    }
    for (int cx = g.cx0; cx <= g.cx1; ++cx)
      for (int cz = g.cz0; cz <= g.cz1; ++cz) {
        int64_t key = (int64_t(cx) << 32) ^ int64_t(uint32_t(cz));
        auto it = std::lower_bound(L.staticCells.begin(), L.staticCells.end(), std::make_pair(key, -1));
        for (; it != L.staticCells.end() && it->first == key; ++it) {
          int k = it->second;
          if (std::max(g.cx0, L.staticCx0[size_t(k)]) != cx || std::max(g.cz0, L.staticCz0[size_t(k)]) != cz) continue;
          testStatic(g, L.statics[size_t(k)]);
        }
      }
    for (int k : L.staticBig) testStatic(g, L.statics[size_t(k)]);
  }
  for (size_t k = 0; k < L.big.size(); ++k) {
    const LightPass::Group& g = L.groups[size_t(L.big[k])];
    for (size_t i = 0; i < L.groups.size(); ++i) {
      const LightPass::Group& h = L.groups[i];
      bool hBig = h.cx0 == std::numeric_limits<int>::min();
      if (hBig && int(i) <= L.big[k]) continue;  // big against big once
      test(g, h);
    }
  }
}

}  // namespace eng
