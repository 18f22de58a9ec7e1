// Bullet shapes from collider components, scaled by their object's world scale.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/plain_frame.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/terrain_shape.h"

namespace eng::physics_detail {

int maskOf(int group) {
  switch (group) {
    case kStatic: return kDynamic | kTriggerBody;
    case kDynamic: return kStatic | kDynamic | kKinematic | kTriggerStatic | kTriggerBody | kTriggerKinematic;
    case kKinematic: return kDynamic | kTriggerStatic | kTriggerBody | kTriggerKinematic;
    case kTriggerStatic: return kDynamic | kKinematic | kTriggerBody | kTriggerKinematic;
    case kTriggerBody: return kStatic | kDynamic | kKinematic | kTriggerStatic | kTriggerBody | kTriggerKinematic;
    case kTriggerKinematic: return kDynamic | kKinematic | kTriggerStatic | kTriggerBody | kTriggerKinematic;
    default: return 0;
  }
}

int bodyTriggerGroup(bool kinematic) { return kinematic ? kTriggerKinematic : kTriggerBody; }

btTransform objectFrame(const Object& o) {
  const Transform& t = o.transform();
  return btTransform(toBt(t.rotation()), toBt(t.position()));
}

btTransform bodyFrame(const RigidBody& rb) {
  btTransform t = objectFrame(rb.object());
  if (!(rb.centerOfMass == Vec3{})) t.setOrigin(t * toBt(rb.centerOfMass));  // most bodies: at the origin
  return t;
}

namespace {

// Per part two bits, zero and sign; -1 when one is neither zero nor a normal number (a
// NaN, an infinity, the rare subnormal: the walk decides those).
int zeroClass(const float* f, int n) {
  int cls = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t u;
    std::memcpy(&u, &f[i], sizeof u);
    const uint32_t e = u >> 23 & 0xff, rest = u << 1;
    if (e == 0xff || (e == 0 && rest != 0)) return -1;
    cls |= int((rest == 0 ? 2u : 0u) | u >> 31) << (2 * i);
  }
  return cls;
}

}  // namespace

// A plain parent turns a position p into p + 0 in each part (only a zero's sign can change)
// and leaves the nonzero parts of a rotation as they are; the signs its products and sums
// give the zero parts depend only on which parts are zero and on their signs. So with every
// parent plain, the walk's rotation is read once for each such class and stands for the rest.
btTransform bodyFrame(const RigidBody& rb, PlainParents& k) {
  const Object& o = rb.object();
  const Object* parent = o.parent();
  if (!parent) return bodyFrame(rb);
  const uint64_t pv = parent->transform().version();
  if (k.parent != parent || k.sequence != parent->sequence() || k.version != pv) {
    k.parent = parent;
    k.sequence = parent->sequence();
    k.version = pv;
    k.plain = plainDepth(parent) >= 0;
    k.rotationClass = -1;
    k.basisKnown = false;
  }
  const Transform& t = o.transform();
  const Vec3 p = t.localPosition();
  const float pf[3] = {p.x, p.y, p.z};
  if (!k.plain || zeroClass(pf, 3) < 0) return bodyFrame(rb);
  const Quat q = t.localRotation();
  if (!k.basisKnown || !sameBits(q, k.basisFor)) {  // most steps a car keeps its heading
    const float qf[4] = {q.x, q.y, q.z, q.w};
    const int cls = zeroClass(qf, 4);
    if (cls < 0) return bodyFrame(rb);
    if (cls != k.rotationClass) {
      k.rotationClass = cls;
      k.rotation = t.rotation();
    }
    const Quat w{q.x != 0 ? q.x : k.rotation.x, q.y != 0 ? q.y : k.rotation.y, q.z != 0 ? q.z : k.rotation.z,
                 q.w != 0 ? q.w : k.rotation.w};
    k.basis.setRotation(toBt(w));
    k.basisFor = q;
    k.basisKnown = true;
  }
  btTransform f(k.basis, btVector3(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f));
  if (!(rb.centerOfMass == Vec3{})) f.setOrigin(f * toBt(rb.centerOfMass));  // as bodyFrame(rb)
  return f;
}

namespace {

float absMax(Vec3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
Vec3 absVec(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
bool finite(float f) { return std::isfinite(f); }

std::unique_ptr<btCollisionShape> convexHull(const std::vector<Vec3>& pts, Vec3 scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  for (Vec3 p : pts) hull->addPoint(toBt(p * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  return hull;
}

}  // namespace

std::unique_ptr<ShapeHolder> buildShape(const Collider& c, Vec3 scale, bool forDynamicBody) {
  auto h = std::make_unique<ShapeHolder>();
  Vec3 s = absVec(scale);
  h->offset.setOrigin(toBt(c.center * scale));
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
    Vec3 half = absVec(b->size * s) * 0.5f;
    if (!(finite(half.x) && finite(half.y) && finite(half.z))) return nullptr;
    half = {std::max(half.x, 0.001f), std::max(half.y, 0.001f), std::max(half.z, 0.001f)};
    h->shape = std::make_unique<btBoxShape>(toBt(half));
  } else if (auto* sp = dynamic_cast<const SphereCollider*>(&c)) {
    float r = std::fabs(sp->radius) * absMax(s);
    if (!finite(r)) return nullptr;
    h->shape = std::make_unique<btSphereShape>(std::max(r, 0.001f));
  } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
    float r = std::fabs(cap->radius) * std::max(s.x, s.z);
    float height = std::fabs(cap->height) * s.y;
    if (!finite(r) || !finite(height)) return nullptr;
    r = std::max(r, 0.001f);
    // Bullet's height is the cylinder part; ours is end to end.
    h->shape = std::make_unique<btCapsuleShape>(r, std::max(height - 2 * r, 0.0f));
  } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
    if (!m->vertices || m->vertices->empty()) return nullptr;
    bool triangles = !m->convex && !forDynamicBody && m->indices && m->indices->size() >= 3;
    if (!triangles) {
      h->shape = convexHull(*m->vertices, s);
    } else {
      size_t nv = m->vertices->size();
      for (Vec3 p : *m->vertices) {
        Vec3 q = p * scale;
        h->vertices.insert(h->vertices.end(), {q.x, q.y, q.z});
      }
      for (size_t i = 0; i + 2 < m->indices->size(); i += 3) {
        uint32_t a = (*m->indices)[i], b2 = (*m->indices)[i + 1], c2 = (*m->indices)[i + 2];
        if (a >= nv || b2 >= nv || c2 >= nv) continue;  // a bad index drops its triangle
        h->indices.insert(h->indices.end(), {int(a), int(b2), int(c2)});
      }
      if (h->indices.empty()) return nullptr;
      h->mesh = std::make_unique<btTriangleIndexVertexArray>(int(h->indices.size() / 3), h->indices.data(),
                                                             int(3 * sizeof(int)), int(nv), h->vertices.data(),
                                                             int(3 * sizeof(btScalar)));
      h->shape = std::make_unique<btBvhTriangleMeshShape>(h->mesh.get(), true);
    }
  } else if (auto* t = dynamic_cast<const TerrainCollider*>(&c)) {
    if (t->rows < 2 || t->cols < 2 || !t->heights || t->heights->size() != size_t(t->rows) * size_t(t->cols) ||
        !(t->cell > 0))
      return nullptr;
    h->heights = *t->heights;
    float lo = h->heights[0], hi = h->heights[0];
    for (float v : h->heights) {
      if (!finite(v)) return nullptr;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    auto shape = std::make_unique<TerrainShape>(t->cols, t->rows, h->heights.data(), lo, hi);
    shape->setLocalScaling(btVector3(t->cell * s.x, s.y, t->cell * s.z));
    // Bullet centres the grid on its bounds; ours starts at the object's origin.
    Vec3 mid{(t->cols - 1) * t->cell * 0.5f, (lo + hi) * 0.5f, (t->rows - 1) * t->cell * 0.5f};
    h->offset.setOrigin(toBt(c.center * scale + mid * s));
    h->shape = std::move(shape);
  } else {
    return nullptr;
  }
  return h;
}

}  // namespace eng::physics_detail
