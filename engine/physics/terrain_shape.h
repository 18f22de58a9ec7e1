// Bullet's height field with its two triangle walks done over the height array directly.
// Bullet's walks fetch each vertex through a call that asks, per vertex, which up axis and
// which data type the heights have, and for options this game never sets; these walks hand
// the callbacks the very same triangles (vertices bit for bit, order, part and triangle
// indices) for the one layout the game builds: float heights, Y up, the default diagonal.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <typeinfo>

namespace eng::physics_detail {

class TerrainShape final : public btHeightfieldTerrainShape {
 public:
  // cols x rows heights, row-major along Z, all within [lo, hi]; not copied.
  TerrainShape(int cols, int rows, const float* heights, float lo, float hi);

  // The triangles within a box in the shape's frame, as Bullet's own walk gives them.
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;
  // The triangles under a segment in the shape's frame, as Bullet's performRaycast gives them.
  void walkRay(btTriangleCallback* callback, const btVector3& from, const btVector3& to) const;
  // What btCollisionWorld::rayTestSingle does for this shape on `object` placed at `frame`,
  // for a ray between two world points.
  void rayTest(const btVector3& from, const btVector3& to, const btCollisionObject* object, const btTransform& frame,
               btCollisionWorld::RayResultCallback& result) const;

  // The shape when it is one of these (a cheap test: rays ask it of every object they meet).
  static const TerrainShape* of(const btCollisionShape* shape) {
    if (shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE || typeid(*shape) != typeid(TerrainShape)) return nullptr;
    return static_cast<const TerrainShape*>(shape);
  }

 private:
  btScalar gridX(int x) const;
  btScalar gridZ(int z) const;
  btScalar heightAt(int x, int z) const;
  void vertexAt(int x, int z, btVector3& v) const;
  void quadUnderRay(btTriangleCallback* callback, int x, int z) const;
  void gridRay(btTriangleCallback* callback, const btVector3& begin, const btVector3& end) const;
};

}  // namespace eng::physics_detail
