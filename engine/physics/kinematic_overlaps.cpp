// The engine's own overlap pass for light bodies (kinematic, no action: traffic) and
// their triggers. Each of them would cost Bullet a broadphase re-insertion every step as
// it drives; here they cost their bounds and a place in a sweep along x, and their boxes
// only when something comes near. The pass finds every pair with a light side that Bullet
// would have made a trigger pair of (same group rules), and puts a light body into
// Bullet's world, meeting dynamic bodies only, while one is near: a car touching the
// truck is then a real solid contact.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/physics_world_impl.h"

namespace eng {

using namespace physics_detail;

namespace {

constexpr float kKeepDistance = 0.02f;  // a pair lasts while this close (Bullet's breaking distance)
constexpr float kJoinMargin = 2.0f;     // a light body joins Bullet this close to a dynamic body
constexpr float kLeaveMargin = 4.0f;    // and leaves beyond this
constexpr float kNearMargin = 4.0f;     // a car's static triggers are looked up this far around it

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

constexpr float kNever = std::numeric_limits<float>::infinity();

// The widest gap between two bounds along an axis (<= 0: they overlap).
float boundsGap(const btVector3& alo, const btVector3& ahi, const btVector3& blo, const btVector3& bhi) {
  float g = -kNever;
  for (int i = 0; i < 3; ++i) g = std::max(g, std::max(float(blo[i] - ahi[i]), float(alo[i] - bhi[i])));
  return g;
}

// A probe's box and bounds. Boxes get their bounds from their frame directly (what
// Bullet's own bounds of a box come to, without the calls).
void makeProbe(LightPass::Probe& p, ColliderRec* r, int group, const btCollisionShape* shape, const btTransform& frame) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    p.frame = frame;
    p.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btMatrix3x3& B = frame.getBasis();
    btVector3 e(B[0].absolute().dot(p.half), B[1].absolute().dot(p.half), B[2].absolute().dot(p.half));
    p.lo = frame.getOrigin() - e;
    p.hi = frame.getOrigin() + e;
  } else {
    shape->getAabb(frame, p.lo, p.hi);
    p.frame = btTransform(btMatrix3x3::getIdentity(), (p.lo + p.hi) * 0.5f);
    p.half = (p.hi - p.lo) * 0.5f;
  }
  p.upright = upright(p.frame);
  p.r = r;
  p.group = group;
  p.mask = maskOf(group);
  p.trigger = r->trigger;
}

// World bounds of a box given by its bounds in frame w (a little wider: they stand for
// bounds worked out the long way, which must not fall outside them).
void boundsOf(const btTransform& w, const btVector3& lo, const btVector3& hi, btVector3& outLo, btVector3& outHi) {
  const btVector3 c = w * ((lo + hi) * 0.5f), h = (hi - lo) * 0.5f;
  const btMatrix3x3& B = w.getBasis();
  btVector3 e(B[0].absolute().dot(h), B[1].absolute().dot(h), B[2].absolute().dot(h));
  e += btVector3(1e-3f, 1e-3f, 1e-3f);
  outLo = c - e;
  outHi = c + e;
}

// What a light body's colliders' places on it were worked out from; 0 while one of its
// triggers is not riding along (moved on the body this step, or never placed on it).
template <class Rides>
uint64_t layoutOf(const BodyRec* b, Rides rides) {
  const btCompoundShape* cs = b->compound.get();
  if (!cs || b->children.empty()) return 0;
  auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; };
  uint64_t h = mix(0xCBF29CE484222325ull, uint64_t(uintptr_t(cs)));
  for (const ColliderRec* p : b->children) h = mix(mix(h, uint64_t(uintptr_t(p))), p->relVersion);
  for (const ColliderRec* r : b->triggers) {
    if (!r->obj) continue;
    if (!rides(b, r)) return 0;
    h = mix(mix(h, uint64_t(uintptr_t(r))), r->relVersion);
  }
  return h | 1;
}

void keepLayout(BodyRec* b, uint64_t layout) {
  const btCompoundShape* cs = b->compound.get();
  const int solid = b->rb->isKinematic() ? kKinematic : kDynamic;
  btVector3 lo, hi;
  for (int i = 0; i < cs->getNumChildShapes() && size_t(i) < b->children.size(); ++i) {
    cs->getChildShape(i)->getAabb(cs->getChildTransform(i), lo, hi);
    if (i == 0) {
      b->localLo = lo;
      b->localHi = hi;
    }
    b->localLo.setMin(lo);
    b->localHi.setMax(hi);
  }
  b->layoutGroups = solid;
  b->layoutMasks = maskOf(solid);
  b->layoutTriggers = false;
  for (const ColliderRec* r : b->triggers) {
    if (!r->obj) continue;
    r->obj->getCollisionShape()->getAabb(r->rel, lo, hi);
    b->localLo.setMin(lo);
    b->localHi.setMax(hi);
    b->layoutGroups |= r->group;
    b->layoutMasks |= maskOf(r->group);
    b->layoutTriggers |= r->trigger;
  }
  b->layout = layout;
}

// Files the static triggers on cells over the ground plane (each on those its bounds reach,
// with the keep distance), or on the `big` list when it would take too many cells.
void fileStatics(LightPass& L) {
  LightPass::StaticCells& C = L.cells;
  C.items.clear();
  C.big.clear();
  C.start.clear();
  C.nx = C.nz = 0;
  C.seen.assign(L.statics.size(), C.query);
  ++C.filing;
  if (L.statics.empty()) return;
  btVector3 lo = L.statics[0].lo, hi = L.statics[0].hi;
  for (const LightPass::Probe& s : L.statics) {
    lo.setMin(s.lo);
    hi.setMax(s.hi);
  }
  C.cell = std::max(8.0f, float(std::max(hi.x() - lo.x(), hi.z() - lo.z())) / 32);
  C.inverse = 1 / C.cell;
  C.x0 = float(lo.x());
  C.z0 = float(lo.z());
  C.nx = int(float(hi.x() - lo.x()) / C.cell) + 1;
  C.nz = int(float(hi.z() - lo.z()) / C.cell) + 1;
  C.start.assign(size_t(C.nx * C.nz + 1), 0);
  auto filed = [&](const LightPass::Probe& s, int& ax, int& bx, int& az, int& bz) {
    C.range(float(s.lo.x()) - kKeepDistance, float(s.hi.x()) + kKeepDistance, float(s.lo.z()) - kKeepDistance,
            float(s.hi.z()) + kKeepDistance, ax, bx, az, bz);
    return (bx - ax + 1) * (bz - az + 1) <= 16;
  };
  int ax, bx, az, bz;
  for (const LightPass::Probe& s : L.statics)
    if (filed(s, ax, bx, az, bz))
      for (int z = az; z <= bz; ++z)
        for (int x = ax; x <= bx; ++x) ++C.start[size_t(z * C.nx + x + 1)];
  for (size_t i = 1; i < C.start.size(); ++i) C.start[i] += C.start[i - 1];
  C.items.resize(size_t(C.start.back()));
  C.fill.assign(C.start.begin(), C.start.end() - 1);
  for (int k = 0; k < int(L.statics.size()); ++k) {
    if (!filed(L.statics[size_t(k)], ax, bx, az, bz)) {
      C.big.push_back(k);
      continue;
    }
    for (int z = az; z <= bz; ++z)
      for (int x = ax; x <= bx; ++x) C.items[size_t(C.fill[size_t(z * C.nx + x)]++)] = k;
  }
}

// What a static trigger's box makes of a car whose boxes all lie within the bounds lo..hi:
// apart from every one of them, around every one, or neither (then the boxes decide). Both
// answers hold with a margin over what the exact tests below can make of the same boxes:
// apart along one of the trigger's own sides (an axis both tests try), around on all three
// and, for the upright test, on the vertical it measures.
enum class Reach { Apart, Around, Partly };
constexpr float kSure = 0.05f;  // beyond the rounding of the exact tests

// For boxes within a shape whose centre lies d[j] from the trigger's along its side j,
// that reaches e[j] either way along it and ylo..yhi on the vertical.
Reach reachOf(const LightPass::Probe& s, const float (&d)[3], const float (&e)[3], float ylo, float yhi) {
  // The upright test leaves the tilt of a side out of its radii: keep that much more inside.
  const float inside = kSure + 0.01f * float(s.half[1]);
  bool around = true;
  for (int j = 0; j < 3; ++j) {
    const float dj = std::fabs(d[j]), hj = float(s.half[j]);
    if ((j != 1 || !s.upright) && dj - e[j] - hj > kKeepDistance + kSure) return Reach::Apart;
    around = around && dj + e[j] <= hj - inside;
  }
  if (around && s.upright) {
    const float y = float(s.frame.getOrigin().y()), hy = float(s.half[1]) - kSure;
    around = ylo >= y - hy && yhi <= y + hy;
  }
  return around ? Reach::Around : Reach::Partly;
}

// For boxes within the bounds lo..hi.
Reach reachOfBounds(const LightPass::Probe& s, const btVector3& lo, const btVector3& hi) {
  const btVector3 c = (lo + hi) * 0.5f - s.frame.getOrigin(), h = (hi - lo) * 0.5f;
  const btMatrix3x3& B = s.frame.getBasis();
  float d[3], e[3];
  for (int j = 0; j < 3; ++j) {
    const btVector3 u = B.getColumn(j);
    d[j] = float(c.dot(u));
    e[j] = float(h.dot(u.absolute()));
  }
  return reachOf(s, d, e, float(lo.y()), float(hi.y()));
}

}  // namespace

void LightPass::StaticCells::range(float lox, float hix, float loz, float hiz, int& ax, int& bx, int& az,
                                   int& bz) const {
  auto at = [this](float v, float v0, int n) {
    float c = (v - v0) * inverse;
    return !(c >= 0) ? 0 : c >= float(n - 1) ? n - 1 : int(c);  // NaN too goes to the edge
  };
  ax = at(lox, x0, nx);
  bx = at(hix, x0, nx);
  az = at(loz, z0, nz);
  bz = at(hiz, z0, nz);
}

void PhysicsWorld::Impl::lightOverlaps() {
  lightTouching.clear();
  LightPass& L = lightPass;
  L.dynamics.clear();
  L.outside.clear();
  bool anyLight = false;
  // The dynamic bodies, and bounds around all of them: most cars are far from all.
  btVector3 dynLo(0, 0, 0), dynHi(0, 0, 0);
  for (auto& bp : bodies) {
    const BodyRec* b = bp.get();
    if (!b->inWorld) continue;
    if (b->light) {
      anyLight = true;
    } else if (!b->rb->isKinematic() && !b->children.empty()) {
      LightPass::Bounds d{{}, {}, b};
      b->body->getCollisionShape()->getAabb(b->body->getWorldTransform(), d.lo, d.hi);
      if (L.dynamics.empty()) {
        dynLo = d.lo;
        dynHi = d.hi;
      }
      dynLo.setMin(d.lo);
      dynHi.setMax(d.hi);
      L.dynamics.push_back(d);
    }
  }
  if (!anyLight) return;  // a scene without traffic pays nothing more

  if (staticTriggersDirty) {
    staticTriggersDirty = false;
    L.statics.clear();
    for (ColliderRec* r : standalone)
      if (r->trigger && r->obj && !r->owner)
        makeProbe(L.statics.emplace_back(), r, r->group, r->obj->getCollisionShape(), r->obj->getWorldTransform());
    fileStatics(L);
  }

  // Groups: each body. The probes' room is kept from step to step and written in place; a
  // group's bounds and flags gather as its probes are made.
  L.groups.clear();
  size_t np = 0;
  auto nextProbe = [&]() -> LightPass::Probe& {
    if (np == L.probes.size()) L.probes.emplace_back();
    return L.probes[np++];
  };
  // A light trigger that kept its place on the body since that place was taken is where the
  // body's frame puts it (its own frame is not kept up: physics_world.cpp, pushMovedObjects).
  auto rides = [](const BodyRec* b, const ColliderRec* r) { return r->light && r->relVersion == r->version - b->version; };
  // The body's probes, appended; their bounds and flags go into g. Returns the bounds of
  // the solid parts (lo > hi when it has none).
  auto buildProbes = [&](LightPass::Group& g, const BodyRec* b, btVector3& lo, btVector3& hi) {
    g.first = g.end = int(np);
    g.groups = g.masks = 0;
    g.triggers = false;
    auto add = [&](const LightPass::Probe& p) {
      if (g.end == g.first) {
        g.lo = p.lo;
        g.hi = p.hi;
      } else {
        g.lo.setMin(p.lo);
        g.hi.setMax(p.hi);
      }
      ++g.end;
      g.groups |= p.group;
      g.masks |= p.mask;
      g.triggers |= p.trigger;
    };
    int solid = b->rb->isKinematic() ? kKinematic : kDynamic;
    const btTransform& w = b->body->getWorldTransform();
    if (const btCompoundShape* cs = b->compound.get())
      for (int i = 0; i < cs->getNumChildShapes() && size_t(i) < b->children.size(); ++i) {
        LightPass::Probe& p = nextProbe();
        makeProbe(p, b->children[size_t(i)], solid, cs->getChildShape(i), w * cs->getChildTransform(i));
        add(p);
      }
    lo = btVector3(1, 1, 1);
    hi = btVector3(0, 0, 0);
    if (g.end > g.first) {
      lo = g.lo;
      hi = g.hi;
    }
    for (ColliderRec* r : b->triggers) {
      if (!r->obj) continue;
      LightPass::Probe& p = nextProbe();
      makeProbe(p, r, r->group, r->obj->getCollisionShape(), rides(b, r) ? w * r->rel : r->obj->getWorldTransform());
      add(p);
    }
  };
  auto ensureProbes = [&](LightPass::Group& g) {
    if (g.first >= 0) return;
    LightPass::Group built = g;
    btVector3 lo, hi;
    buildProbes(built, g.body, lo, hi);
    g.first = built.first;
    g.end = built.end;
  };
  for (auto& bp : bodies) {
    BodyRec* b = bp.get();
    if (!b->inWorld) continue;
    LightPass::Group g;
    g.light = b->light;
    g.owner = b;
    g.body = b;
    g.laidOut = false;
    btVector3 lo, hi;  // of the solid parts
    const uint64_t layout = b->light ? layoutOf(b, rides) : 0;
    if (layout) {
      // Its probes wait until something comes near: most cars meet nothing in a step.
      if (b->layout != layout) keepLayout(b, layout);
      const btTransform& w = b->body->getWorldTransform();
      boundsOf(w, b->localLo, b->localHi, g.lo, g.hi);
      // The parts' bounds stand inside these: good enough to see that nothing dynamic is near.
      lo = g.lo;
      hi = g.hi;
      g.first = g.end = -1;
      g.laidOut = true;
      g.groups = b->layoutGroups;
      g.masks = b->layoutMasks;
      g.triggers = b->layoutTriggers;
    } else if (!b->light) {
      // A body Bullet moves (the truck, its load): Bullet's bounds stand for its boxes, which
      // are made only when a car comes near.
      bool any = false;
      auto grow = [&](const btCollisionShape* shape, const btTransform& frame, int group, bool trigger) {
        btVector3 a, z;
        shape->getAabb(frame, a, z);
        if (!any) {
          g.lo = a;
          g.hi = z;
          g.groups = g.masks = 0;
          g.triggers = false;
          any = true;
        }
        g.lo.setMin(a);
        g.hi.setMax(z);
        g.groups |= group;
        g.masks |= maskOf(group);
        g.triggers |= trigger;
      };
      if (b->compound && !b->children.empty() && b->body->getCollisionShape() == b->compound.get())
        grow(b->compound.get(), b->body->getWorldTransform(), b->rb->isKinematic() ? kKinematic : kDynamic, false);
      for (ColliderRec* r : b->triggers)
        if (r->obj) grow(r->obj->getCollisionShape(), r->obj->getWorldTransform(), r->group, r->trigger);
      if (!any) continue;
      g.first = g.end = -1;
    } else {
      buildProbes(g, b, lo, hi);
      if (g.end == g.first) continue;
    }
    L.groups.push_back(g);
    if (!b->light || !(lo.x() <= hi.x())) continue;  // no solid part: nothing for Bullet to meet
    // In Bullet's world while a dynamic body is near, so that touching it is a real contact.
    bool wasIn = inBullet(*b->body);
    float margin = wasIn ? kLeaveMargin : kJoinMargin;
    bool near = false;
    if (!L.dynamics.empty() && boundsMeet(lo, hi, dynLo, dynHi, margin)) {
      if (layout) {  // near enough to look closer: the parts' own bounds decide
        ensureProbes(L.groups.back());
        const LightPass::Group& gb = L.groups.back();
        lo = L.probes[size_t(gb.first)].lo;
        hi = L.probes[size_t(gb.first)].hi;
        for (int i = gb.first + 1; i < gb.first + int(b->children.size()); ++i) {
          lo.setMin(L.probes[size_t(i)].lo);
          hi.setMax(L.probes[size_t(i)].hi);
        }
      }
      if (boundsMeet(lo, hi, dynLo, dynHi, margin))
        for (const LightPass::Bounds& d : L.dynamics)
          if (boundsMeet(lo, hi, d.lo, d.hi, margin)) { near = true; break; }
    }
    if (near && !wasIn) {
      world->addRigidBody(b->body.get(), kKinematic, kDynamic);
      // It joins at rest: where it was while out of the world says nothing of its speed.
      b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
      b->body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (!near && wasIn) {
      world->removeRigidBody(b->body.get());
    }
    if (!near) L.outside.push_back({lo, hi, b});
  }

  // Sweep along x: the groups in order of their low x, last step's order put right.
  const int n = int(L.groups.size());
  bool same = int(L.orderOwners.size()) == n;
  for (int i = 0; same && i < n; ++i) same = L.orderOwners[size_t(i)] == L.groups[size_t(i)].owner;
  if (!same) {
    L.orderOwners.resize(size_t(n));
    L.order.resize(size_t(n));
    L.near.assign(size_t(n), LightPass::NearStatics{});
    for (int i = 0; i < n; ++i) {
      L.orderOwners[size_t(i)] = L.groups[size_t(i)].owner;
      L.order[size_t(i)] = i;
    }
  }
  auto lowX = [&](int g) { return L.groups[size_t(g)].lo.x(); };
  for (int i = 1; i < n; ++i) {
    int g = L.order[size_t(i)];
    btScalar x = lowX(g);
    int j = i;
    for (; j > 0 && lowX(L.order[size_t(j - 1)]) > x; --j) L.order[size_t(j)] = L.order[size_t(j - 1)];
    L.order[size_t(j)] = g;
  }

  auto touch = [&](ColliderRec* a, ColliderRec* b, float sep, const btVector3& point) {
    if (b->seq < a->seq) std::swap(a, b);
    lightTouching.push_back(Pair{a, b, a->seq, b->seq, sep, point, btVector3(0, 0, 0)});
  };
  // The pair of two boxes when they touch. Returns how far apart they are as far as the
  // test went: their separation, the widest gap of their bounds when those are apart, or
  // infinity when the two never make a pair.
  auto testProbes = [&](const LightPass::Probe& x, const LightPass::Probe& y) {
    if (!(x.trigger || y.trigger)) return kNever;  // solid against solid is Bullet's
    if (!(x.mask & y.group) || !(y.mask & x.group)) return kNever;
    if (!boundsMeet(x.lo, x.hi, y.lo, y.hi, kKeepDistance)) return boundsGap(x.lo, x.hi, y.lo, y.hi);
    float sep = x.upright && y.upright ? uprightSeparation(x.frame, x.half, y.frame, y.half)
                                       : boxSeparation(x.frame, x.half, y.frame, y.half);
    if (sep > kKeepDistance) return sep;
    touch(x.r, y.r, sep, (x.frame.getOrigin() + y.frame.getOrigin()) * 0.5f);
    return sep;
  };
  // The sweep reads a compact copy in that order; most neighbours on x are apart on z.
  L.sweep.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    const LightPass::Group& g = L.groups[size_t(L.order[size_t(i)])];
    L.sweep[size_t(i)] = {float(g.lo.x()), float(g.hi.x()) + kKeepDistance, float(g.lo.z()) - kKeepDistance,
                          float(g.hi.z()) + kKeepDistance, L.order[size_t(i)], g.light};
  }
  for (int i = 0; i < n; ++i) {
    const LightPass::SweepEntry& x = L.sweep[size_t(i)];
    for (int j = i + 1; j < n; ++j) {
      const LightPass::SweepEntry& y = L.sweep[size_t(j)];
      if (y.lox > x.hix) break;
      if (y.hiz < x.loz || y.loz > x.hiz || !(x.light || y.light)) continue;
      LightPass::Group& g = L.groups[size_t(x.group)];
      LightPass::Group& h = L.groups[size_t(y.group)];
      if (!(g.triggers || h.triggers) || !(g.masks & h.groups) || !(h.masks & g.groups)) continue;
      if (!boundsMeet(g.lo, g.hi, h.lo, h.hi, kKeepDistance)) continue;
      ensureProbes(g);
      ensureProbes(h);
      for (int p = g.first; p < g.end; ++p)
        for (int q = h.first; q < h.end; ++q) testProbes(L.probes[size_t(p)], L.probes[size_t(q)]);
    }
  }

  // The static triggers near each light body. A car's bounds hold all its boxes, so a
  // trigger clear of them or around them settles the pairs without making the boxes: most
  // static triggers are large volumes a car is far inside or outside of.
  LightPass::StaticCells& C = L.cells;
  if (L.statics.empty()) return;
  for (int gi = 0; gi < n; ++gi) {
    LightPass::Group& g = L.groups[size_t(gi)];
    if (!g.light) continue;
    // Each static trigger on the cells a box reaches, once.
    auto visit = [&](const btVector3& lo, const btVector3& hi, auto&& f) {
      if (++C.query == 0) {  // the stamps came round: none may look seen
        std::fill(C.seen.begin(), C.seen.end(), 0u);
        C.query = 1;
      }
      for (int k : C.big) f(k);
      int ax, bx, az, bz;
      C.range(float(lo.x()), float(hi.x()), float(lo.z()), float(hi.z()), ax, bx, az, bz);
      for (int z = az; z <= bz; ++z)
        for (int x = ax; x <= bx; ++x)
          for (int i = C.start[size_t(z * C.nx + x)], e = C.start[size_t(z * C.nx + x + 1)]; i < e; ++i) {
            const int k = C.items[size_t(i)];
            if (C.seen[size_t(k)] == C.query) continue;
            C.seen[size_t(k)] = C.query;
            f(k);
          }
    };
    // The triggers near a wider box around the body, kept while its bounds stay inside it:
    // a car drives a few metres before it looks them up again.
    LightPass::NearStatics& nb = L.near[size_t(gi)];
    if (nb.filing != C.filing || !(g.lo.x() >= nb.lo.x() && g.lo.y() >= nb.lo.y() && g.lo.z() >= nb.lo.z() &&
                                   g.hi.x() <= nb.hi.x() && g.hi.y() <= nb.hi.y() && g.hi.z() <= nb.hi.z())) {
      const btVector3 wider(kNearMargin, kNearMargin, kNearMargin);
      nb.lo = g.lo - wider;
      nb.hi = g.hi + wider;
      nb.filing = C.filing;
      nb.count = 0;
      visit(nb.lo, nb.hi, [&](int k) {
        if (nb.count < 0 || !boundsMeet(nb.lo, nb.hi, L.statics[size_t(k)].lo, L.statics[size_t(k)].hi, kKeepDistance))
          return;
        if (nb.count == LightPass::NearStatics::kMax) {
          nb.count = -1;  // too many: the cells each step
          return;
        }
        nb.known[nb.count].layout = 0;  // nothing known of it yet
        nb.items[nb.count++] = k;
      });
    }
    auto meet = [&](int k, int slot) {  // slot: its place in the body's near list, if there
      const LightPass::Probe& s = L.statics[size_t(k)];
      if (!(g.masks & s.group) || !(s.mask & g.groups)) return;
      if (!boundsMeet(g.lo, g.hi, s.lo, s.hi, kKeepDistance)) return;
      const Reach reach = g.laidOut ? reachOfBounds(s, g.lo, g.hi) : Reach::Partly;
      if (reach == Reach::Apart) return;
      // Only the pairs matter for a trigger: the point and depth of a pair found without its
      // boxes stand for any of them.
      const btVector3 point = ((g.lo + g.hi) * 0.5f + s.frame.getOrigin()) * 0.5f;
      if (reach == Reach::Around) {
        // Every box is inside: a pair with each collider the trigger's groups meet.
        const BodyRec* b = g.body;
        const int solid = b->rb->isKinematic() ? kKinematic : kDynamic;
        const int ns = std::min(b->compound->getNumChildShapes(), int(b->children.size()));
        if ((s.mask & solid) && (maskOf(solid) & s.group))
          for (int i = 0; i < ns; ++i) touch(b->children[size_t(i)], s.r, -kSure, point);
        for (ColliderRec* r : b->triggers)
          if (r->obj && (s.mask & r->group) && (maskOf(r->group) & s.group)) touch(r, s.r, -kSure, point);
        return;
      }
      // What the exact tests found when they last ran, while the car has only slid since
      // (its turn the same to the bit): each of its boxes has come at most that far nearer
      // to the trigger or further from it, and every gap the tests measure with it.
      LightPass::NearStatics::Known* known = slot >= 0 && g.laidOut ? &nb.known[slot] : nullptr;
      const btTransform& w = g.body->body->getWorldTransform();
      if (known && known->layout == g.body->layout && known->basis == w.getBasis()) {
        const float slid = float((w.getOrigin() - known->origin).length());
        bool settled = true;
        for (int i = 0; settled && i < known->n; ++i)
          settled = known->sep[i] - slid > kKeepDistance + kSure || known->sep[i] + slid <= -kSure;
        if (settled) {
          const BodyRec* b = g.body;
          const int ns = std::min(b->compound->getNumChildShapes(), int(b->children.size()));
          int i = 0;
          auto one = [&](ColliderRec* r) {
            if (known->sep[i] + slid <= -kSure) touch(r, s.r, known->sep[i], point);
            ++i;
          };
          for (int k = 0; k < ns; ++k) one(b->children[size_t(k)]);
          for (ColliderRec* r : b->triggers)
            if (r->obj) one(r);
          return;
        }
      }
      ensureProbes(g);
      // In the order the sweep along x would have put the two.
      const bool staticFirst = s.lo.x() <= g.lo.x();
      const int n = g.end - g.first;
      if (known) {
        known->n = n <= LightPass::NearStatics::kColliders ? n : 0;
        known->layout = known->n ? g.body->layout : 0;
        known->origin = w.getOrigin();
        known->basis = w.getBasis();
      }
      for (int i = 0; i < n; ++i) {
        const LightPass::Probe& p = L.probes[size_t(g.first + i)];
        const float sep = staticFirst ? testProbes(s, p) : testProbes(p, s);
        if (known && i < known->n) known->sep[i] = sep;
      }
    };
    if (nb.count >= 0)
      for (int i = 0; i < nb.count; ++i) meet(nb.items[i], i);
    else
      visit(g.lo, g.hi, [&](int k) { meet(k, -1); });
  }
}

}  // namespace eng
