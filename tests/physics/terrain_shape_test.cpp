// The terrain's own triangle walks must hand out exactly what Bullet's height field hands
// out: the same triangles, vertices to the bit, in the same order, with the same indices,
// for boxes and rays anywhere on, off and across the grid; and its ray test must report
// the same hits as Bullet's.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/physics/terrain_shape.h"

using eng::physics_detail::TerrainShape;

namespace {

// Vertices are compared by their bytes, not with ==, so 0.0 and -0.0 count as different and two
// NaNs with the same bits count as equal. Both walks must therefore do the same float arithmetic,
// not merely come close.
struct Triangle {
  float v[9];
  int part, index;
  bool operator==(const Triangle& o) const {
    return std::memcmp(v, o.v, sizeof v) == 0 && part == o.part && index == o.index;
  }
};

// Copies each triangle as it arrives, because the vertex array belongs to the walker and may be
// overwritten for the next one. Only x, y and z are kept; the fourth float of a btVector3 carries
// padding that means nothing here.
struct Recorder : btTriangleCallback {
  std::vector<Triangle> got;
  void processTriangle(btVector3* t, int part, int index) override {
    Triangle r{};
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) r.v[3 * i + k] = t[i][k];
    r.part = part;
    r.index = index;
    got.push_back(r);
  }
};

// Four floats and two ints leave no padding, so the whole struct can be compared with one memcmp.
// A member of another size could bring in padding bytes with random contents and make equal hits
// differ.
struct Hit {
  float fraction, nx, ny, nz;
  int part, index;
  bool operator==(const Hit& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

// Every hit the test reports, keeping the nearest as Bullet's closest-hit callback does.
struct HitRecorder : btCollisionWorld::RayResultCallback {
  std::vector<Hit> got;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    EXPECT_TRUE(normalInWorldSpace);
    got.push_back({r.m_hitFraction, r.m_hitNormalLocal.x(), r.m_hitNormalLocal.y(), r.m_hitNormalLocal.z(),
                   r.m_localShapeInfo->m_shapePart, r.m_localShapeInfo->m_triangleIndex});
    // Lowering the closest fraction, and returning it, makes Bullet pass over later triangles that
    // lie farther along the ray. The recorded list thus depends on the order of the walk as well
    // as on the geometry, which is why whole lists are compared and not just the nearest hit.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

// One height array feeds both shapes. Bullet's keeps the raw pointer, so heights must not grow or
// move once the shapes are built; the unique_ptr members also keep a Field from being copied.
struct Field {
  int cols, rows;
  btVector3 scale;
  std::vector<float> heights;
  float lo = 0, hi = 0;
  std::unique_ptr<btHeightfieldTerrainShape> bullet;
  std::unique_ptr<TerrainShape> ours;
  uint32_t seed = 11;
  // A fixed seed makes the sequence repeatable. The top 24 bits fit a float exactly, so the
  // fraction lies in [0, 1): the first call turns seed 11 into 1032213998, whose top bits 4032085
  // give 0.24, and rnd(-2, 2) returns about -1.04.
  float rnd(float a, float b) {
    seed = seed * 1664525u + 1013904223u;
    return a + (b - a) * float(seed >> 8) / float(1u << 24);
  }
  Field(int c, int r, btVector3 s, bool flat = false) : cols(c), rows(r), scale(s) {
    for (int i = 0; i < cols * rows; ++i)
      heights.push_back(flat ? 1.5f : 3 * std::sin(float(i % cols) * 0.7f) + rnd(-2, 2) + float(i / cols) * 0.05f);
    // Bullet centres a height field on the middle of these bounds, so both shapes must get the
    // same pair or their vertices would be shifted in height against each other.
    lo = hi = heights[0];
    for (float h : heights) lo = std::min(lo, h), hi = std::max(hi, h);
    bullet = std::make_unique<btHeightfieldTerrainShape>(cols, rows, heights.data(), 1.0f, lo, hi, 1, PHY_FLOAT, false);
    ours = std::make_unique<TerrainShape>(cols, rows, heights.data(), lo, hi);
    bullet->setLocalScaling(scale);
    ours->setLocalScaling(scale);
  }
  // A point in the shape's frame, up to `out` grid cells beyond the edges.
  btVector3 point(float out) {
    // With 37 columns and out = 4, hx is 18 + 4 = 22 cells, or 55 units at a scale of 2.5. The
    // extra 2 in hy keeps points above and below the surface even on the flat field, where hi - lo
    // is 0.
    float hx = (cols - 1) * 0.5f + out, hz = (rows - 1) * 0.5f + out, hy = (hi - lo) * 0.5f + 2;
    return btVector3(rnd(-hx, hx) * scale.x(), rnd(-hy, hy) * scale.y(), rnd(-hz, hz) * scale.z());
  }
  // A grid point (x, z) with height y, exactly, in the shape's frame.
  btVector3 gridPoint(int x, float y, int z) const {
    return btVector3((float(x) - (cols - 1) * 0.5f) * scale.x(), y, (float(z) - (rows - 1) * 0.5f) * scale.z());
  }
};

// The fields are built once and shared by the tests, and so are their random sequences. Running
// one test alone gives it other points than it gets after the others, so an index in a failure
// message is only comparable between runs of the same tests.
std::vector<Field*> fields() {
  static Field a(37, 29, btVector3(2.5f, 1, 2.5f));
  static Field b(20, 45, btVector3(0.7f, 1.3f, 1.9f));
  static Field c(33, 33, btVector3(2, 1, 0.5f));  // powers of two: rays start exactly on grid lines
  static Field d(9, 9, btVector3(4, 1, 4), true);
  return {&a, &b, &c, &d};
}

TEST(TerrainShape, BoxWalkHandsOutBulletsTriangles) {
  size_t total = 0;
  for (Field* f : fields()) {
    for (int i = 0; i < 3000; ++i) {
      btVector3 p = f->point(4), q = p;
      // Box sizes come in three ranges in turn: within about a cell, a few cells, and large enough
      // to cover much or all of a field.
      float reach = i % 3 == 0 ? f->rnd(0, 0.5f) : i % 3 == 1 ? f->rnd(0, 6) : f->rnd(0, 60);
      btVector3 half(reach * f->rnd(0.2f, 1.5f), reach * f->rnd(0.1f, 1), reach * f->rnd(0.2f, 1.5f));
      if (i % 50 == 0) p = q = f->gridPoint(i % f->cols, 0, (i / 7) % f->rows);  // on grid points
      Recorder want, got;
      f->bullet->processAllTriangles(&want, p - half, q + half);
      f->ours->processAllTriangles(&got, p - half, q + half);
      // The sizes are asserted first so that the loop below cannot index past the shorter list.
      ASSERT_EQ(want.got.size(), got.got.size()) << "box " << i;
      for (size_t k = 0; k < want.got.size(); ++k) ASSERT_TRUE(want.got[k] == got.got[k]) << "box " << i << " tri " << k;
      total += got.got.size();
    }
  }
  // Two empty lists are equal too, so this makes sure the boxes really met triangles.
  EXPECT_GT(total, 10000u);
}

TEST(TerrainShape, RayWalkHandsOutBulletsTriangles) {
  size_t total = 0;
  for (Field* f : fields()) {
    for (int i = 0; i < 4000; ++i) {
      btVector3 a = f->point(3), b;
      switch (i % 5) {
        case 0: b = a + btVector3(0, -f->rnd(0.1f, 5), 0); break;                                   // straight down
        case 1: b = a + btVector3(f->rnd(-0.3f, 0.3f), -f->rnd(0.5f, 3), f->rnd(-0.3f, 0.3f)); break;  // a wheel's
        case 2: b = f->point(3); break;                                                             // anywhere
        case 3: b = a + btVector3(f->rnd(-1, 1) * f->scale.x(), 0, 0); break;                      // along X
        default: {  // from a grid point or along a grid line
          int x = i % f->cols, z = (i / 3) % f->rows;
          a = f->gridPoint(x, a.y(), z);
          // Odd i keeps x and moves z by -3 to 3 cells, so the ray runs along a grid line: i = 9
          // goes from z = 3 to z = 2. When i % 7 is 3 it drops straight down through the grid
          // point.
          b = i % 2 ? f->gridPoint(x, a.y() - 2, z + (i % 7) - 3) : f->point(3);
        }
      }
      Recorder want, got;
      f->bullet->performRaycast(&want, a, b);
      f->ours->walkRay(&got, a, b);
      ASSERT_EQ(want.got.size(), got.got.size()) << "ray " << i;
      for (size_t k = 0; k < want.got.size(); ++k) ASSERT_TRUE(want.got[k] == got.got[k]) << "ray " << i << " tri " << k;
      total += got.got.size();
    }
  }
  EXPECT_GT(total, 10000u);
}

TEST(TerrainShape, RayTestReportsBulletsHits) {
  Field& f = *fields()[0];
  btCollisionObject object;
  object.setCollisionShape(f.ours.get());
  size_t hits = 0;
  for (int i = 0; i < 3000; ++i) {
    // Even i gives an angle of 0, so half the frames are only shifted. The axis has y = 1 before
    // it is normalized and so can never have zero length.
    btTransform frame(btQuaternion(btVector3(f.rnd(-1, 1), 1, f.rnd(-1, 1)).normalized(), i % 2 ? f.rnd(-0.5f, 0.5f) : 0),
                      btVector3(f.rnd(-50, 50), f.rnd(-5, 5), f.rnd(-50, 50)));
    btVector3 a = frame * f.point(2), b = i % 3 ? a + btVector3(f.rnd(-1, 1), -f.rnd(1, 12), f.rnd(-1, 1)) : frame * f.point(2);
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    from.setOrigin(a);
    to.setOrigin(b);
    HitRecorder want, got;
    // Bullet's shape is passed in explicitly, so the object's own shape is not the one tested
    // here; the object serves both calls as the identity that ends up in m_collisionObject.
    btCollisionWorld::rayTestSingle(from, to, &object, f.bullet.get(), frame, want);
    f.ours->rayTest(a, b, &object, frame, got);
    ASSERT_EQ(want.got.size(), got.got.size()) << "ray " << i;
    for (size_t k = 0; k < want.got.size(); ++k) ASSERT_TRUE(want.got[k] == got.got[k]) << "ray " << i << " hit " << k;
    EXPECT_EQ(want.m_collisionObject, got.m_collisionObject);
    hits += got.got.size();
  }
  EXPECT_GT(hits, 1000u);
}

TEST(TerrainShape, KnowsItsOwnKind) {
  Field& f = *fields()[3];
  btBoxShape box(btVector3(1, 1, 1));
  // A Bullet height field over the same heights must give null, not be taken for a TerrainShape.
  EXPECT_EQ(TerrainShape::of(f.ours.get()), f.ours.get());
  EXPECT_EQ(TerrainShape::of(f.bullet.get()), nullptr);
  EXPECT_EQ(TerrainShape::of(&box), nullptr);
}

}  // namespace
