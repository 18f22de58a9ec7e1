// Each step below is the step Bullet's walk takes, in the same float arithmetic, so the
// triangles come out the same to the bit; only the vertex fetch and the unused options differ.
#include "engine/physics/terrain_shape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

namespace {

// Bullet's rounding of a grid coordinate to the nearest grid point (in double, as it does).
int quantized(btScalar v) {
  if (v < 0.0) return int(v - 0.5);
  return int(v + 0.5);
}

// Bullet's bridge from its triangle ray test to a world ray callback.
struct TerrainRayHit final : btTriangleRaycastCallback {
  TerrainRayHit(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                const btCollisionObject* object, const btTransform& frame)
      : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object), frame_(frame) {}
  btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = triangle;
    btVector3 normal = frame_.getBasis() * normalLocal;
    btCollisionWorld::LocalRayResult hit(object_, &info, normal, fraction);
    return result_.addSingleResult(hit, true);
  }
  btCollisionWorld::RayResultCallback& result_;
  const btCollisionObject* object_;
  const btTransform& frame_;
};

}  // namespace

TerrainShape::TerrainShape(int cols, int rows, const float* heights, float lo, float hi)
    : btHeightfieldTerrainShape(cols, rows, heights, 1.0f, lo, hi, 1, PHY_FLOAT, false) {}

// Bullet's getVertex, one coordinate at a time.
inline btScalar TerrainShape::gridX(int x) const { return ((-m_width / btScalar(2.0)) + btScalar(x)) * m_localScaling.x(); }
inline btScalar TerrainShape::gridZ(int z) const { return ((-m_length / btScalar(2.0)) + btScalar(z)) * m_localScaling.z(); }
inline btScalar TerrainShape::heightAt(int x, int z) const {
  return (m_heightfieldDataFloat[z * m_heightStickWidth + x] - m_localOrigin.y()) * m_localScaling.y();
}
inline void TerrainShape::vertexAt(int x, int z, btVector3& v) const { v.setValue(gridX(x), heightAt(x, z), gridZ(z)); }

void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
  // The box in grid units, clamped to the grid, rounded to grid points and grown by one.
  const btVector3 inv(1.f / m_localScaling[0], 1.f / m_localScaling[1], 1.f / m_localScaling[2]);
  btVector3 lo = aabbMin * inv, hi = aabbMax * inv;
  lo += m_localOrigin;
  hi += m_localOrigin;
  lo.setMax(m_localAabbMin);
  lo.setMin(m_localAabbMax);
  hi.setMax(m_localAabbMin);
  hi.setMin(m_localAabbMax);
  const int startX = std::max(0, quantized(lo.x()) - 1), endX = std::min(m_heightStickWidth - 1, quantized(hi.x()) + 1);
  const int startZ = std::max(0, quantized(lo.z()) - 1), endZ = std::min(m_heightStickLength - 1, quantized(hi.z()) + 1);

  // A triangle whose heights miss the box's is skipped; the quad's second triangle is
  // judged by all four corners, as Bullet judges it. Heights are worked out first and a
  // vertex only for a triangle handed out; the array is reused across the quad's two
  // triangles as Bullet reuses it.
  const Range up(aabbMin[1], aabbMax[1]);
  for (int z = startZ; z < endZ; ++z) {
    btScalar left = heightAt(startX, z), leftFar = heightAt(startX, z + 1);
    for (int x = startX; x < endX; ++x) {
      const btScalar right = heightAt(x + 1, z), rightFar = heightAt(x + 1, z + 1);
      const btScalar a = left, b = leftFar, c = right;
      Range r = a > b ? (b > c ? Range(c, a) : a > c ? Range(b, a) : Range(b, c))
                      : (a > c ? Range(c, b) : b > c ? Range(a, b) : Range(a, c));
      btVector3 v[3];
      const bool first = r.overlaps(up);
      if (first) {
        v[0].setValue(gridX(x), a, gridZ(z));
        v[1].setValue(gridX(x), b, gridZ(z + 1));
        v[2].setValue(gridX(x + 1), c, gridZ(z));
        callback->processTriangle(v, 2 * x, z);
      }
      r.min = btMin(r.min, rightFar);
      r.max = btMax(r.max, rightFar);
      if (r.overlaps(up)) {
        if (first) {
          v[0] = v[2];
        } else {
          v[0].setValue(gridX(x + 1), c, gridZ(z));
          v[1].setValue(gridX(x), b, gridZ(z + 1));
        }
        v[2].setValue(gridX(x + 1), rightFar, gridZ(z + 1));
        callback->processTriangle(v, 2 * x + 1, z);
      }
      left = right;
      leftFar = rightFar;
    }
  }
}

void TerrainShape::quadUnderRay(btTriangleCallback* callback, int x, int z) const {
  if (x < 0 || z < 0 || x >= m_heightStickWidth - 1 || z >= m_heightStickLength - 1) return;
  // The four corners once; the second triangle gets fresh copies, as Bullet fetches afresh.
  btVector3 near0, far0, near1, far1;
  vertexAt(x, z, near0);
  vertexAt(x, z + 1, far0);
  vertexAt(x + 1, z, near1);
  vertexAt(x + 1, z + 1, far1);
  btVector3 v[3] = {near0, far0, near1};
  callback->processTriangle(v, x, z);
  v[0] = near1;
  v[1] = far0;
  v[2] = far1;
  callback->processTriangle(v, x, z);
}

// The quads the segment's flat projection crosses, from its start to its end (grid units).
void TerrainShape::gridRay(btTriangleCallback* callback, const btVector3& begin, const btVector3& end) const {
  const btScalar length3d = begin.distance(end);
  if (length3d < 0.0001) return;  // too short to hit anything
  btScalar dirX = end.x() - begin.x(), dirZ = end.z() - begin.z();
  const btScalar lengthFlat = btSqrt(dirX * dirX + dirZ * dirZ);
  if (lengthFlat < 0.0001) {
    dirX = 0;
    dirZ = 0;
  } else {
    dirX /= lengthFlat;
    dirZ /= lengthFlat;
  }
  const int stepX = dirX > 0 ? 1 : dirX < 0 ? -1 : 0;
  const int stepZ = dirZ > 0 ? 1 : dirZ < 0 ? -1 : 0;
  const float infinite = 9999999;
  const btScalar deltaX = stepX != 0 ? 1.f / btFabs(dirX) : infinite;
  const btScalar deltaZ = stepZ != 0 ? 1.f / btFabs(dirZ) : infinite;
  // The ray's length along it at which it next crosses a line of the grid.
  btScalar crossX = stepX == 0 ? infinite
                    : stepX == 1 ? (std::ceil(begin.x()) - begin.x()) * deltaX
                                 : (begin.x() - std::floor(begin.x())) * deltaX;
  btScalar crossZ = stepZ == 0 ? infinite
                    : stepZ == 1 ? (std::ceil(begin.z()) - begin.z()) * deltaZ
                                 : (begin.z() - std::floor(begin.z())) * deltaZ;
  int x = int(std::floor(begin.x())), z = int(std::floor(begin.z()));
  // Starting on a grid line: going backwards, the quad behind the line is the first.
  if (crossX == 0.0) {
    crossX += deltaX;
    if (stepX == -1) x -= 1;
  }
  if (crossZ == 0.0) {
    crossZ += deltaZ;
    if (stepZ == -1) z -= 1;
  }
  while (true) {
    const int quadX = x, quadZ = z;
    btScalar param;
    if (crossX < crossZ) {
      x += stepX;
      param = crossX;
      crossX += deltaX;
    } else {
      z += stepZ;
      param = crossZ;
      crossZ += deltaZ;
    }
    quadUnderRay(callback, quadX, quadZ);
    if (param > lengthFlat) break;
  }
}

void TerrainShape::walkRay(btTriangleCallback* callback, const btVector3& from, const btVector3& to) const {
  if (m_vboundsGrid.size() != 0) return performRaycast(callback, from, to);  // Bullet's chunked walk
  btVector3 begin = from / m_localScaling, end = to / m_localScaling;
  begin += m_localOrigin;
  end += m_localOrigin;
  const int beginX = int(std::floor(begin.x())), beginZ = int(std::floor(begin.z()));
  const int endX = int(std::floor(end.x())), endZ = int(std::floor(end.z()));
  if (beginX == endX && beginZ == endZ) return quadUnderRay(callback, beginX, endZ);  // most wheel rays
  gridRay(callback, begin, end);
}

void TerrainShape::rayTest(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                           const btTransform& frame, btCollisionWorld::RayResultCallback& result) const {
  if (result.m_flags & btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator) {
    btTransform fromFrame = btTransform::getIdentity(), toFrame = btTransform::getIdentity();
    fromFrame.setOrigin(from);
    toFrame.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromFrame, toFrame, const_cast<btCollisionObject*>(object), this, frame, result);
    return;
  }
  const btTransform toLocal = frame.inverse();
  const btVector3 fromLocal = toLocal * from, toLocalEnd = toLocal * to;
  TerrainRayHit hit(fromLocal, toLocalEnd, result, object, frame);
  hit.m_hitFraction = result.m_closestHitFraction;
  walkRay(&hit, fromLocal, toLocalEnd);
}

}  // namespace eng::physics_detail
