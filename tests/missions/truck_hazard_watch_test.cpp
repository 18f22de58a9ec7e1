#include <gtest/gtest.h>

#include "game/missions/TruckHazardWatch.h"
#include "tests/physics/physics_test_util.h"

namespace {

// A stand-in truck: a box body whose first child holds the seven cargo slots.
struct WatchFixture : physics_test::PhysicsFixture {
  eng::Object* truck;
  eng::ObjectRef ref;
  TruckHazardWatch* watch;
  explicit WatchFixture(eng::Vec3 at, eng::Vec3 euler = {}, bool loaded = false) {
    truck = &box("Truck", at, {2.5f, 2, 7}, true);
    truck->transform().setRotation(eng::Quat::fromEulerDegrees(euler));
    eng::Object& holder = world.create("CargoHolder", truck);
    for (int i = 0; i < 7; ++i) world.create("Slot" + std::to_string(i), &holder).setActive(loaded && i == 3);
    watch = &truck->add<TruckHazardWatch>();
    ref = truck;
  }
};

TEST(TruckHazardWatch, LosesATruckOnItsRoofOrOutOfTheWorld) {
  const struct { const char* what; eng::Vec3 at, euler; float before, after; bool lost; } cases[] = {
      {"upright", {0, 1.2f, 0}, {}, 2.8f, 3.5f, false},
      {"on its roof", {0, 1.2f, 0}, {0, 0, 180}, 2.8f, 3.5f, true},
      {"on its side", {0, 1.6f, 0}, {0, 0, 90}, 2.8f, 3.5f, true},
      {"beyond the rim", {395, 1.2f, 0}, {}, 0.0f, 0.1f, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    WatchFixture f(c.at, c.euler);
    f.run(c.before);
    EXPECT_FALSE(f.watch->lost() && c.before > 0) << "lost too soon";
    f.run(c.after - c.before);
    EXPECT_EQ(f.watch->lost(), c.lost);
    f.run(2.1f);
    EXPECT_EQ(f.ref.get() == nullptr, c.lost) << "a lost truck is removed 2 s later";
  }
}

TEST(TruckHazardWatch, FailedGroundCatchesOnlyALoadedTruck) {
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "loaded" : "empty");
    WatchFixture f({0, 1.2f, 0}, {}, loaded);
    EXPECT_EQ(f.watch->loaded(), loaded);
    eng::Object& bar = f.box("Bar", {0, 2.2f, 0}, {6, 0.5f, 1}, false, true);
    bar.setTag("failed");
    f.run(0.2f);
    EXPECT_EQ(f.watch->lost(), loaded);
  }
}

// Against something that does not give, the solver stops the truck before the contact is
// reported; the hit still counts at the speed the truck came in at. Sliding along the
// ground at that speed is no hit.
TEST(TruckHazardWatch, AHardHitOnAWallShakesTheLoadOffAGentleOneDoesNot) {
  const struct { const char* what; float speed; bool lost; } cases[] = {
      {"at 12 m/s", 12, true},
      {"at 3 m/s", 3, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    WatchFixture f({0, 1.0f, 0}, {}, true);
    f.box("Wall", {0, 1.5f, 5.5f}, {6, 3, 1}, false);
    f.run(0.05f);
    EXPECT_FALSE(f.watch->lost()) << "resting on the ground";
    f.truck->get<eng::RigidBody>()->setVelocity({0, 0, c.speed});
    f.run(0.6f);
    EXPECT_LT(f.truck->transform().position().z, 1.5f) << "stopped by the wall";
    EXPECT_EQ(f.watch->lost(), c.lost);
  }
}

}  // namespace
