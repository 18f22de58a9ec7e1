// The static solids' grid and the ray test through it. It tests the same objects with the
// same box test and narrowphase Bullet's own ray test would (the terrain's own ray walk
// hands out Bullet's triangles), so the answers are the same; only the search for
// candidates differs.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.h"
#include "engine/physics/terrain_shape.h"

namespace eng {

using namespace physics_detail;

namespace {

using Grid = PhysicsWorld::Impl::StaticGrid;

int cellOf(btScalar v, float cell) { return int(std::floor(double(v) / double(cell))); }

// Bounds this far out (metres) stand for "everywhere": such an item is big, such a ray
// walks Bullet's tree.
constexpr float kFar = float(1 << 20);

bool boundedCells(const btVector3& lo, const btVector3& hi, float cell, int& cx0, int& cz0, int& cx1, int& cz1) {
  if (!(std::isfinite(lo.x()) && std::isfinite(lo.z()) && std::isfinite(hi.x()) && std::isfinite(hi.z()))) return false;
  if (std::fabs(lo.x()) > kFar || std::fabs(lo.z()) > kFar || std::fabs(hi.x()) > kFar || std::fabs(hi.z()) > kFar)
    return false;
  cx0 = cellOf(lo.x(), cell);
  cz0 = cellOf(lo.z(), cell);
  cx1 = cellOf(hi.x(), cell);
  cz1 = cellOf(hi.z(), cell);
  return true;
}

int64_t cellCount(int cx0, int cz0, int cx1, int cz1) { return int64_t(cx1 - cx0 + 1) * (cz1 - cz0 + 1); }

// Bullet's btRayAabb2 from 0 to `lambdaMax`, step for step, reading the box's corners in
// place instead of from a copy of them made for each box.
struct RaySlabs {
  btVector3 from, inv;
  bool back[3];  // the ray runs towards -axis
  btScalar lambdaMax;
  bool meet(const btVector3& lo, const btVector3& hi) const {
    btScalar tmin = ((back[0] ? hi : lo).x() - from.x()) * inv.x();
    btScalar tmax = ((back[0] ? lo : hi).x() - from.x()) * inv.x();
    const btScalar tymin = ((back[1] ? hi : lo).y() - from.y()) * inv.y();
    const btScalar tymax = ((back[1] ? lo : hi).y() - from.y()) * inv.y();
    if (tmin > tymax || tymin > tmax) return false;
    if (tymin > tmin) tmin = tymin;
    if (tymax < tmax) tmax = tymax;
    const btScalar tzmin = ((back[2] ? hi : lo).z() - from.z()) * inv.z();
    const btScalar tzmax = ((back[2] ? lo : hi).z() - from.z()) * inv.z();
    if (tmin > tzmax || tzmin > tmax) return false;
    if (tzmin > tmin) tmin = tzmin;
    if (tzmax < tmax) tmax = tzmax;
    return tmin < lambdaMax && tmax > 0;
  }
};

// Bullet's narrowphase for one object on the ray (the terrain has its own, the common case).
void rayTestObject(const btVector3& from, const btVector3& to, btCollisionObject* o,
                   btCollisionWorld::RayResultCallback& cb) {
  btTransform fromFrame(btMatrix3x3::getIdentity(), from), toFrame(btMatrix3x3::getIdentity(), to);
  btCollisionWorld::rayTestSingle(fromFrame, toFrame, o, o->getCollisionShape(), o->getWorldTransform(), cb);
}

}  // namespace

void PhysicsWorld::Impl::rebuildStaticGrid() {
  StaticGrid& g = staticGrid;
  g.items.clear();
  g.big.clear();
  g.roaming.clear();
  btVector3 lo(0, 0, 0), hi(0, 0, 0);  // the items' extent
  for (ColliderRec* r : standalone) {
    if (!staticSolid(r) || !inBullet(*r->obj)) continue;
    if (r->roaming) {
      g.roaming.push_back(r->obj.get());
      continue;
    }
    const btBroadphaseProxy* p = r->obj->getBroadphaseHandle();
    StaticGrid::Item it{p->m_aabbMin, p->m_aabbMax, r->obj.get()};
    int cx0, cz0, cx1, cz1;
    if (!boundedCells(it.lo, it.hi, StaticGrid::kCell, cx0, cz0, cx1, cz1) ||
        cellCount(cx0, cz0, cx1, cz1) > StaticGrid::kMaxCellsPerItem) {
      g.big.push_back(it);
      continue;
    }
    if (g.items.empty()) lo = it.lo, hi = it.hi;
    lo.setMin(it.lo);
    hi.setMax(it.hi);
    g.items.push_back(it);
  }
  // Statics spread far apart get coarser cells rather than a grid too big to hold.
  g.cell = StaticGrid::kCell;
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  while (!g.items.empty()) {
    boundedCells(lo, hi, g.cell, x0, z0, x1, z1);
    if (cellCount(x0, z0, x1, z1) <= StaticGrid::kMaxCells) break;
    g.cell *= 2;
  }
  g.x0 = x0, g.z0 = z0;
  g.nx = g.items.empty() ? 0 : x1 - x0 + 1;
  g.nz = g.items.empty() ? 0 : z1 - z0 + 1;
  // Two passes: count per cell, then place (offsets end up where each cell's run ends).
  g.cellStart.assign(size_t(g.nx) * size_t(g.nz) + 1, 0);
  auto eachCell = [&](const StaticGrid::Item& it, auto&& f) {
    int cx0, cz0, cx1, cz1;
    boundedCells(it.lo, it.hi, g.cell, cx0, cz0, cx1, cz1);
    for (int z = cz0; z <= cz1; ++z)
      for (int x = cx0; x <= cx1; ++x) f(size_t(z - g.z0) * size_t(g.nx) + size_t(x - g.x0));
  };
  for (const auto& it : g.items) eachCell(it, [&](size_t c) { ++g.cellStart[c + 1]; });
  for (size_t c = 1; c < g.cellStart.size(); ++c) g.cellStart[c] += g.cellStart[c - 1];
  g.cellItems.assign(size_t(g.cellStart.back()), 0);
  g.fill.assign(g.cellStart.begin(), g.cellStart.end() - 1);
  for (size_t i = 0; i < g.items.size(); ++i) eachCell(g.items[i], [&](size_t c) { g.cellItems[size_t(g.fill[c]++)] = int(i); });
  g.seen.assign(g.items.size(), 0);
  g.ray = 0;
  g.dirty = false;
}

bool PhysicsWorld::Impl::gridRayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) {
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  if (staticGrid.dirty) rebuildStaticGrid();
  StaticGrid& g = staticGrid;
  int cx0, cz0, cx1, cz1;
  if (!boundedCells(lo, hi, g.cell, cx0, cz0, cx1, cz1) || cellCount(cx0, cz0, cx1, cz1) > StaticGrid::kMaxCellsPerRay)
    return false;

  // The broadphase's box test, with its inputs made as Bullet's single-ray callback makes them.
  btVector3 dir = to - from;
  dir.normalize();
  btVector3 inv(dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[0], dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[1],
                dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[2]);
  const RaySlabs slabs{from, inv, {inv[0] < 0, inv[1] < 0, inv[2] < 0}, dir.dot(to - from)};
  auto test = [&](const btVector3& boxLo, const btVector3& boxHi, btCollisionObject* o) {
    if (cb.m_closestHitFraction == 0) return;
    if (!slabs.meet(boxLo, boxHi)) return;
    if (!cb.needsCollision(o->getBroadphaseHandle())) return;
    if (const TerrainShape* t = TerrainShape::of(o->getCollisionShape()))
      t->rayTest(from, to, o, o->getWorldTransform(), cb);
    else
      rayTestObject(from, to, o, cb);
  };
  auto proxyTest = [&](btCollisionObject* o) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    test(p->m_aabbMin, p->m_aabbMax, o);
  };

  // Bodies first, as Bullet's tree of moving objects comes before its tree of still ones.
  for (auto& b : bodies)
    if (inBullet(*b->body)) proxyTest(b->body.get());
  for (btCollisionObject* o : g.roaming) proxyTest(o);
  for (const auto& it : g.big) test(it.lo, it.hi, it.obj);
  if (g.items.empty()) return true;
  if (++g.ray == 0) {  // wrapped: no item may look tested already
    std::fill(g.seen.begin(), g.seen.end(), 0);
    g.ray = 1;
  }
  for (int z = std::max(cz0, g.z0); z <= std::min(cz1, g.z0 + g.nz - 1); ++z) {
    for (int x = std::max(cx0, g.x0); x <= std::min(cx1, g.x0 + g.nx - 1); ++x) {
      size_t c = size_t(z - g.z0) * size_t(g.nx) + size_t(x - g.x0);
      for (int k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) {
        int i = g.cellItems[size_t(k)];
        if (g.seen[size_t(i)] == g.ray) continue;
        g.seen[size_t(i)] = g.ray;
        test(g.items[size_t(i)].lo, g.items[size_t(i)].hi, g.items[size_t(i)].obj);
      }
    }
  }
  return true;
}

}  // namespace eng
