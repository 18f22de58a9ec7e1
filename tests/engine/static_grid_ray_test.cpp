// Rays find statics through a grid of them; the answers must be the ones Bullet's own
// ray test through its broadphase tree gives, for short and long rays, and must follow
// statics that code moves, disables or brings back.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "tests/physics/physics_test_util.h"

using namespace physics_test;
using eng::Vec3;

namespace {

// Bullet's own nearest hit over every object in the world, triggers left out.
struct Reference : btCollisionWorld::ClosestRayResultCallback {
  Reference(const btVector3& a, const btVector3& b, const btCollisionObject* ignore)
      : ClosestRayResultCallback(a, b), ignore_(ignore) {
    m_collisionFilterGroup = 1 << 7;  // what a dynamic body meets
  }
  const btCollisionObject* ignore_;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != ignore_ && o->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
  }
};

struct Scatter : PhysicsFixture {
  uint32_t seed = 7;
  float rnd(float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
  }
  eng::Object& sphere(const std::string& name, Vec3 at, float r, bool trigger = false) {
    eng::Object& o = world.create(name);
    o.transform().setPosition(at);
    auto& c = o.add<eng::SphereCollider>();
    c.radius = r;
    c.isTrigger = trigger;
    return o;
  }
  // Spheres, capsules and a height field: shapes both searches test with Bullet's own code.
  Scatter() : PhysicsFixture(1) {
    ground->setActive(false);
    auto& terrain = world.create("Terrain");
    terrain.transform().setPosition({-200, 0, -200});
    auto& tc = terrain.add<eng::TerrainCollider>();
    tc.rows = tc.cols = 41;
    tc.cell = 10;
    std::vector<float> h(41 * 41);
    for (size_t i = 0; i < h.size(); ++i) h[i] = 2 * std::sin(float(i % 41) * 0.4f) + std::cos(float(i / 41) * 0.3f);
    tc.heights = std::make_shared<const std::vector<float>>(h);
    for (int i = 0; i < 300; ++i)
      sphere("Rock", {rnd(-190, 190), rnd(0, 6), rnd(-190, 190)}, rnd(0.3f, 12));
    for (int i = 0; i < 40; ++i) {
      eng::Object& o = world.create("Pole");
      o.transform().setPosition({rnd(-190, 190), 3, rnd(-190, 190)});
      o.transform().setRotation(eng::Quat::fromEulerDegrees({rnd(0, 90), rnd(0, 360), 0}));
      auto& c = o.add<eng::CapsuleCollider>();
      c.radius = rnd(0.2f, 2);
      c.height = rnd(4, 40);
    }
    for (int i = 0; i < 20; ++i) sphere("Mist", {rnd(-190, 190), 2, rnd(-190, 190)}, 6, true);
    physics->stepOnce();
  }
  // The same ray through the game's raycast and through Bullet's tree.
  void expectSame(Vec3 from, Vec3 to, const char* what) {
    Vec3 d = to - from;
    eng::RaycastHit hit;
    bool got = physics->raycast(from, d, d.length(), &hit);
    to = from + d.normalized() * d.length();  // the end the raycast works to
    btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
    Reference ref(a, b, nullptr);
    physics->bullet().rayTest(a, b, ref);
    ASSERT_EQ(got, ref.hasHit()) << what << " from " << from.x << "," << from.y << "," << from.z;
    if (!got) return;
    EXPECT_EQ(hit.object, ref.m_collisionObject) << what;
    EXPECT_EQ(hit.distance, float(ref.m_closestHitFraction) * d.length()) << what;
  }
};

}  // namespace

TEST(StaticGridRay, SameAnswersAsTheBroadphaseTree) {
  Scatter s;
  for (int i = 0; i < 1500; ++i) {
    Vec3 at{s.rnd(-200, 200), s.rnd(1, 14), s.rnd(-200, 200)};
    s.expectSame(at, at + Vec3{0, -3, 0}, "wheel-length drop");
    s.expectSame(at, at + Vec3{s.rnd(-30, 30), s.rnd(-12, 2), s.rnd(-30, 30)}, "slanted, over a few cells");
    s.expectSame(at, at + Vec3{s.rnd(-400, 400), -6, s.rnd(-400, 400)}, "across the level");
  }
  s.expectSame({-300, 5, 0}, {-250, -5, 0}, "outside every cell");
}

TEST(StaticGridRay, FollowsStaticsThatMoveOrLeave) {
  PhysicsFixture f;
  auto& post = f.box("Post", {30, 2, 30}, {1, 4, 1}, false);
  auto& shed = f.box("Shed", {-40, 2, 10}, {6, 4, 6}, false);
  f.physics->stepOnce();
  eng::RaycastHit hit;
  auto hitAt = [&](float x, float z) {
    return f.physics->raycast({x, 10, z}, {0, -1, 0}, 20, &hit) ? &hit.collider->object() : nullptr;
  };
  EXPECT_EQ(hitAt(30, 30), &post);
  post.transform().setPosition({-30, 2, -30});  // moved by code: off the grid, tested by every ray
  f.physics->stepOnce();
  EXPECT_EQ(hitAt(30, 30), f.ground);
  EXPECT_EQ(hitAt(-30, -30), &post);
  post.transform().setPosition({5, 2, 5});
  f.physics->stepOnce();
  EXPECT_EQ(hitAt(5, 5), &post);
  EXPECT_EQ(hitAt(-30, -30), f.ground);
  shed.setActive(false);
  EXPECT_EQ(hitAt(-40, 10), f.ground);
  shed.setActive(true);
  f.physics->stepOnce();
  EXPECT_EQ(hitAt(-40, 10), &shed);
  EXPECT_NEAR(hit.distance, 6, 1e-4f);
}

// Statics hundreds of kilometres apart: the grid takes coarser cells instead of billions
// of them, and short rays still find each one.
TEST(StaticGridRay, StaticsFarApartStillFound) {
  PhysicsFixture f(10);
  std::vector<eng::Object*> pads;
  for (Vec3 at : {Vec3{-400000, 0, -400000}, Vec3{400000, 0, 400000}, Vec3{400000, 0, -400000}, Vec3{3, 0, 3}})
    pads.push_back(&f.box("Pad", at, {4, 1, 4}, false));
  f.physics->stepOnce();
  eng::RaycastHit hit;
  for (eng::Object* p : pads) {
    Vec3 at = p->transform().position();
    ASSERT_TRUE(f.physics->raycast(at + Vec3{0.5f, 3, 0.5f}, {0, -1, 0}, 5, &hit));
    EXPECT_EQ(&hit.collider->object(), p);
  }
  EXPECT_FALSE(f.physics->raycast({-399990, 3, -400000}, {0, -1, 0}, 5, &hit));
}
