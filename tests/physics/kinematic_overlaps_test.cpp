// Kinematic bodies without a vehicle (traffic) and their triggers are met by the engine's
// own overlap pass, not Bullet's broadphase: the same hooks, exact box contact, real
// contacts with dynamic bodies and rays that still see them.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/physics_test_util.h"

using physics_test::ContactLog;
using physics_test::PhysicsFixture;

namespace {

eng::Object& kinematicCar(PhysicsFixture& f, const std::string& name, eng::Vec3 pos) {
  auto& car = f.box(name, pos, {2, 2, 2}, true);
  car.get<eng::RigidBody>()->setKinematic(true);
  return car;
}

}  // namespace

// A turned static trigger and a kinematic car placed off one of its faces, where their
// bounds overlap: they meet only when the boxes themselves touch.
TEST(KinematicOverlaps, TurnedBoxesMeetOnlyWhenTheyTouch) {
  struct Case {
    const char* what;
    eng::Vec3 turn;  // Euler degrees of the trigger
    eng::Vec3 face;  // the trigger's local axis the car sits off
    float gap;
    bool meets;
  } cases[] = {
      {"turned about the vertical, apart", {0, 45, 0}, {1, 0, 0}, 0.1f, false},
      {"turned about the vertical, touching", {0, 45, 0}, {1, 0, 0}, -0.1f, true},
      {"pitched, apart", {45, 0, 0}, {0, 1, 0}, 0.1f, false},
      {"pitched, touching", {45, 0, 0}, {0, 1, 0}, -0.1f, true},
  };
  for (const Case& c : cases) {
    PhysicsFixture f;
    const eng::Vec3 centre{0, 4, 0};
    auto& gate = f.box("Gate", centre, {2, 2, 2}, false, true);
    const eng::Quat turn = eng::Quat::fromEulerDegrees(c.turn);
    gate.transform().setRotation(turn);
    auto& log = gate.add<ContactLog>();
    eng::Vec3 n = turn.rotate(c.face);
    float carRadius = std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);  // an unturned 2 m box along n
    kinematicCar(f, "Car", centre + n * (1 + carRadius + c.gap));
    f.run(0.1f);
    EXPECT_EQ(log.count("enter Car"), c.meets ? 1 : 0) << c.what;
  }
}

// Two cars' triggers meet each other and their bodies; a car's own trigger never meets it.
TEST(KinematicOverlaps, CarsSenseEachOtherButNotThemselves) {
  PhysicsFixture f;
  auto& a = kinematicCar(f, "A", {0, 1, 0});
  auto& sensor = f.world.create("Sensor", &a);
  auto& zone = sensor.add<eng::BoxCollider>();
  zone.size = {2, 2, 4};
  zone.center = {0, 0, 3};
  zone.isTrigger = true;
  auto& sensorLog = sensor.add<ContactLog>();
  auto& b = kinematicCar(f, "B", {0, 1, 20});
  f.run(0.1f);
  EXPECT_TRUE(sensorLog.events.empty());
  b.transform().setPosition({0, 1, 4});
  f.run(0.1f);
  b.transform().setPosition({0, 1, 20});
  f.run(0.1f);
  EXPECT_EQ(sensorLog.events, (std::vector<std::string>{"enter B", "leave B"}));
}

// A car driving into a loose box pushes it like a solid and the box is hit once.
TEST(KinematicOverlaps, CarPushesDynamicBodies) {
  PhysicsFixture f;
  auto& car = kinematicCar(f, "Car", {0, 1, -30});
  auto& crate = f.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto& crateLog = crate.add<ContactLog>();
  f.run(0.5f);
  for (int i = 0; i < 90; ++i) {
    car.transform().setPosition({0, 1, -30 + 0.4f * float(i)});
    f.world.step(1 / 60.0f);
  }
  EXPECT_EQ(crateLog.count("hit Car"), 1);
  EXPECT_GT(crate.transform().position().z, 5.0f) << "the crate was not pushed";
}

// Rays meet a car far from anything dynamic (outside Bullet's world) all the same.
TEST(KinematicOverlaps, RaysSeeCarsAwayFromTheTruck) {
  PhysicsFixture f;
  auto& car = kinematicCar(f, "Car", {0, 1, 50});
  f.run(0.1f);
  eng::RaycastHit hit;
  ASSERT_TRUE(f.physics->raycast({0, 1, 0}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit.collider, car.get<eng::BoxCollider>());
  EXPECT_NEAR(hit.distance, 49, 0.01f);
  EXPECT_FALSE(f.physics->raycast({0, 1, 0}, {0, 0, 1}, 100, &hit, car.get<eng::RigidBody>()));
}

// A car's trigger rides with it without its own frame being written each step: it is met
// where the car has taken it, whether it is found by the overlap pass (while the car is
// kinematic) or by Bullet (once the car turns dynamic), and moving it on the car counts.
TEST(KinematicOverlaps, ATriggerIsMetWhereItsCarTookIt) {
  PhysicsFixture f;
  auto& car = kinematicCar(f, "Car", {0, 1, 0});
  auto& zone = f.childTrigger(car, "Sensor", {0, 0, 4}, {1, 1, 2});
  eng::Object& sensor = zone.object();
  auto& log = sensor.add<ContactLog>();
  f.box("GateA", {0, 1, 34}, {4, 2, 2}, false, true);
  f.box("GateB", {8, 1, 50}, {4, 2, 4}, false, true);
  auto drive = [&](float from, float to) {
    for (int i = 1; i <= 30; ++i) {
      car.transform().setPosition({0, 1, from + (to - from) * float(i) / 30});
      f.world.step(1 / 60.0f);
    }
  };
  f.run(0.1f);
  drive(0, 30);  // the sensor from z = 4 into GateA
  EXPECT_EQ(log.events, std::vector<std::string>{"enter GateA"});
  sensor.transform().setLocalPosition({8, 0, 4});  // moved on the car, out of GateA
  f.run(0.1f);
  drive(30, 46);  // riding along again, into GateB
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter GateA", "leave GateA", "enter GateB"}));
  car.get<eng::RigidBody>()->setKinematic(false);  // Bullet meets the trigger from now on
  f.run(0.2f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter GateA", "leave GateA", "enter GateB"}));
  EXPECT_TRUE(f.physics->touching(zone, *f.world.findByName("GateB")->get<eng::BoxCollider>()));
}

// A trigger moved on its car in the frame the car moves too is met where it went, not
// where riding along would have put it.
TEST(KinematicOverlaps, ATriggerMovedAsItsCarMovesIsMetWhereItWent) {
  for (bool kinematic : {true, false}) {
    PhysicsFixture f;
    auto& car = kinematicCar(f, "Car", {0, 1, 0});
    if (!kinematic) car.get<eng::RigidBody>()->setKinematic(false);
    auto& zone = f.childTrigger(car, "Sensor", {0, 0, 4}, {1, 1, 2});
    auto& log = zone.object().add<ContactLog>();
    f.box("Gate", {8, 1, 10}, {4, 2, 2}, false, true);
    f.run(0.1f);
    for (int i = 1; i <= 30; ++i) {
      car.transform().setPosition({0, 1, 6.0f * float(i) / 30});
      if (i == 30) zone.object().transform().setLocalPosition({8, 0, 4});  // into the gate
      f.world.step(1 / 60.0f);
    }
    f.run(0.1f);
    EXPECT_EQ(log.events, std::vector<std::string>{"enter Gate"}) << (kinematic ? "kinematic" : "dynamic");
  }
}

// Large turned volumes far apart, as a level's mission and junction volumes: a car and its
// sensor are met once on the way into each and once on the way out, stay met while deep
// inside, and are not met within a volume's bounds but beside its turned box.
TEST(KinematicOverlaps, LargeVolumesMeetCarsThatCrossThem) {
  PhysicsFixture f;
  auto& near = f.box("Near", {0, 2, 0}, {40, 6, 40}, false, true);
  near.transform().setRotation(eng::Quat::fromEulerDegrees({0, 30, 0}));
  auto& nearLog = near.add<ContactLog>();
  auto& far = f.box("Far", {600, 2, 0}, {10, 6, 10}, false, true);
  auto& farLog = far.add<ContactLog>();
  auto& car = kinematicCar(f, "Car", {-60, 1, 0});
  f.childTrigger(car, "Sensor", {0, 0, 4}, {1, 1, 2});
  auto drive = [&](float from, float to, int steps) {
    for (int i = 1; i <= steps; ++i) {
      car.transform().setPosition({from + (to - from) * float(i) / float(steps), 1, 0});
      f.world.step(1 / 60.0f);
    }
  };
  f.run(0.1f);
  drive(-60, 0, 120);
  EXPECT_EQ(nearLog.events.size(), 2u);
  EXPECT_EQ(nearLog.count("enter Car"), 1);
  EXPECT_EQ(nearLog.count("enter Sensor"), 1);
  f.run(0.5f);  // parked in the middle
  EXPECT_EQ(nearLog.events.size(), 2u);
  EXPECT_TRUE(f.physics->touching(*near.get<eng::BoxCollider>(), *car.get<eng::BoxCollider>()));
  drive(0, 60, 120);
  EXPECT_EQ(nearLog.count("leave Car"), 1);
  EXPECT_EQ(nearLog.count("leave Sensor"), 1);
  drive(60, 600, 600);
  EXPECT_EQ(farLog.count("enter Car"), 1);
  EXPECT_EQ(farLog.count("enter Sensor"), 1);
  nearLog.events.clear();
  car.transform().setPosition({24, 1, 24});  // inside Near's bounds, well off its turned box
  f.run(0.2f);
  EXPECT_TRUE(nearLog.events.empty());
  EXPECT_EQ(farLog.count("leave Car"), 1);
}
