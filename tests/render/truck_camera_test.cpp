// The driving camera: follows the truck (and its replacement after a respawn), stays
// above the ground on a hillside, and the C key cycles chase, cab and high views.
#include <gtest/gtest.h>

#include <limits>

#include "content/presentation/truck_camera.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct CameraFixture {
  eng::World w;
  eng::Object* truck = nullptr;
  content::TruckCamera* cam = nullptr;
  explicit CameraFixture(float hillHeight) {
    // A ramp rising behind the truck (towards -Z), where a chase camera sits.
    const int n = 41;
    std::vector<float> h(size_t(n * n));
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) h[size_t(r * n + c)] = r < 20 ? hillHeight * float(20 - r) / 20 : 0;
    eng::Object& ground = w.create("Ground");
    ground.transform().setPosition({-40, 0, -40});
    auto& tc = ground.add<eng::TerrainCollider>();
    tc.rows = tc.cols = n;
    tc.cell = 2;
    tc.heights = std::make_shared<const std::vector<float>>(h);
    truck = &w.create("Truck");
    truck->setTag("Player");
    eng::Object& c = w.create("Camera");
    c.add<eng::Camera>();
    cam = &c.add<content::TruckCamera>();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      w.input().beginFrame();
      w.step(kFrame);
    }
  }
};

TEST(TruckCameraTest, ChasesFromBehindAndLooksAtTheTruck) {
  CameraFixture f(0);
  f.run(2);
  eng::Vec3 p = f.cam->transform().position();
  EXPECT_LT(p.z, -8);  // behind a truck that faces +Z
  EXPECT_GT(p.y, 3);
  eng::Vec3 look = -f.cam->transform().forward();  // cameras look along local -Z
  EXPECT_GT(dot(look, (f.truck->transform().position() - p).normalized()), 0.95f);
  // The truck drives on; the camera catches up smoothly, not in one jump.
  f.truck->transform().setPosition({0, 0, 20});
  f.run(1);
  EXPECT_LT(f.cam->transform().position().z, 0);
  f.run(240);
  EXPECT_NEAR(f.cam->transform().position().z, 20 - f.cam->distance, 1.0f);
}

TEST(TruckCameraTest, CutsToTheNewTruckAfterARespawn) {
  CameraFixture f(0);
  f.run(2);
  // The respawn: the old truck goes, a copy stands at a far checkpoint.
  eng::Object& copy = f.w.instantiate(*f.truck, {0, 0, 200}, {});
  f.w.destroy(f.truck);
  f.run(2);  // the old truck goes at the end of the first frame
  ASSERT_EQ(f.w.findWithTag("Player"), &copy);
  EXPECT_NEAR(f.cam->transform().position().z, 200 - f.cam->distance, 1.0f);
}

TEST(TruckCameraTest, StaysAboveRisingGround) {
  CameraFixture f(12);  // 12 m high where the camera would be
  f.run(120);
  eng::Vec3 p = f.cam->transform().position();
  EXPECT_GE(p.y, content::TruckCamera::groundHeight(f.w, p) + f.cam->groundClearance - 0.01f);
  EXPECT_GT(content::TruckCamera::groundHeight(f.w, p), 3);  // the test really is on the hill
}

// The camera keeps a few terrains' corners for its probes and walks the world's list past
// that: far-off terrains (a grid away, no ground under the camera) leave the view alone
// either way.
TEST(TruckCameraTest, FarTerrainsLeaveTheViewAsItWas) {
  auto view = [](int farTerrains) {
    CameraFixture f(12);
    for (int i = 0; i < farTerrains; ++i) {
      eng::Object& o = f.w.create("Far");
      o.transform().setPosition({500.0f + 100.0f * float(i), 0, 500});
      auto& t = o.add<eng::TerrainCollider>();
      t.rows = t.cols = 2;
      t.heights = std::make_shared<const std::vector<float>>(4, 30.0f);
    }
    f.run(120);
    return f.cam->transform().position();
  };
  const eng::Vec3 alone = view(0);
  for (int far : {1, 3, 4, 6}) {
    const eng::Vec3 p = view(far);
    EXPECT_EQ(p.x, alone.x) << far;
    EXPECT_EQ(p.y, alone.y) << far;
    EXPECT_EQ(p.z, alone.z) << far;
  }
}

TEST(TruckCameraTest, KeyCCyclesChaseNearAndHigh) {
  CameraFixture f(0);
  f.run(2);
  float chaseY = f.cam->transform().position().y;
  f.w.input().beginFrame();
  f.w.input().pressKey("c");
  f.w.step(kFrame);
  f.w.input().releaseKey("c");
  EXPECT_EQ(f.cam->mode, content::TruckCamera::Cab);
  // Close behind and above the truck, so the truck stays in view (not a bumper view).
  EXPECT_NEAR(f.cam->transform().position().z, -6.5f, 0.01f);
  EXPECT_NEAR(f.cam->transform().position().y, 5.2f, 0.5f);
  f.cam->NextView();
  f.run(2);
  EXPECT_EQ(f.cam->mode, content::TruckCamera::High);
  EXPECT_GT(f.cam->transform().position().y, chaseY * 2);
  f.cam->NextView();
  EXPECT_EQ(f.cam->mode, content::TruckCamera::Chase);
}

}  // namespace

namespace {

// Bad numbers from the physics (a truck thrown into NaN) must not index past the
// terrain: a point off the grid has no ground, a point on it has the hill's height.
TEST(TruckCameraTest, GroundHeightOfPointsOffTheGridIsZero) {
  CameraFixture f(10);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case { eng::Vec3 at; float ground; } cases[] = {
      {{0, 0, -40}, 10},           // the hill's foot row, on the grid
      {{nan, 0, 0}, 0},  {{0, 0, nan}, 0},  {{nan, nan, nan}, 0},
      {{inf, 0, 0}, 0},  {{-inf, 0, 0}, 0}, {{0, 0, 1e30f}, 0},
      {{-41, 0, 0}, 0},  {{0, 0, 41}, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(content::TruckCamera::groundHeight(f.w, c.at), c.ground) << c.at.x << " " << c.at.z;
  // The camera follows a NaN truck without reading outside the terrain.
  f.truck->transform().setPosition({nan, 0, nan});
  f.run(3);
}

}  // namespace
