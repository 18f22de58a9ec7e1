// The replay's free camera: the player's hands move it round the truck within bounds, C
// hands the view back to the chase camera, and placed it looks at the truck from where
// it says it is.
#include <gtest/gtest.h>

#include <cmath>

#include "app/replay/free_camera.h"
#include "content/presentation/truck_camera.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace {

using app::replay::FreeCamera;

eng::Input drag(eng::Vec2 delta) {
  eng::Input in;
  eng::Touch t;
  t.position = {400, 300};
  t.deltaPosition = delta;
  t.phase = eng::TouchPhase::Moved;
  in.setTouches({t});
  return in;
}

TEST(FreeCamera, HandsTurnAndZoomItWithinBoundsAndCGivesTheViewBack) {
  FreeCamera cam;
  cam.steer(eng::Input{}, 0.016f);
  EXPECT_FALSE(cam.on());
  const float yaw = cam.yaw(), pitch = cam.pitch();
  cam.steer(drag({20, 0}), 0.016f);  // a drag switches it on
  EXPECT_TRUE(cam.on());
  EXPECT_NE(cam.yaw(), yaw);
  EXPECT_EQ(cam.pitch(), pitch);
  cam.steer(drag({0, -10000}), 0.016f);
  EXPECT_EQ(cam.pitch(), FreeCamera::kMaxPitch);
  cam.steer(drag({0, 10000}), 0.016f);
  EXPECT_EQ(cam.pitch(), FreeCamera::kMinPitch);

  eng::Input wheel;
  wheel.setAxis("Mouse ScrollWheel", 50);
  cam.steer(wheel, 0.016f);
  EXPECT_EQ(cam.distance(), FreeCamera::kMinDistance);
  wheel.setAxis("Mouse ScrollWheel", -50);
  cam.steer(wheel, 0.016f);
  EXPECT_EQ(cam.distance(), FreeCamera::kMaxDistance);

  eng::Input key;
  key.pressKey("c");
  cam.steer(key, 0.016f);
  EXPECT_FALSE(cam.on());
  eng::Input f;
  f.pressKey("f");
  cam.steer(f, 0.016f);
  EXPECT_TRUE(cam.on());
  cam.steer(f, 0.016f);
  EXPECT_FALSE(cam.on());
}

TEST(FreeCamera, PlacedItLooksAtTheTruckFromItsDistance) {
  eng::World w;
  eng::Object& truck = w.create("Truck");
  truck.setTag("Player");
  truck.transform().setPosition({10, 0, -5});
  eng::Object& camera = w.create("Camera");
  camera.add<content::TruckCamera>();
  camera.transform().setPosition({1, 2, 3});

  FreeCamera cam;
  cam.place(w);  // off: the chase camera keeps its place
  EXPECT_EQ(camera.transform().position().x, 1);
  cam.steer(drag({40, 0}), 0.016f);
  cam.place(w);
  const eng::Vec3 focus{10, 2, -5}, eye = camera.transform().position();
  const eng::Vec3 to = focus - eye;
  EXPECT_NEAR(to.length(), cam.distance(), 1e-3f);
  EXPECT_GT(eye.y, focus.y);  // from above, never under the ground
  // The camera looks down its -z axis (the scene's convention).
  const eng::Vec3 look = camera.transform().rotation().rotate({0, 0, -1});
  EXPECT_NEAR(look.x * to.x + look.y * to.y + look.z * to.z, to.length(), 1e-2f);
}

}  // namespace
