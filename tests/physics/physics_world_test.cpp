#include <gtest/gtest.h>

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "tests/physics/physics_test_util.h"

using namespace physics_test;
using eng::Vec3;

TEST(PhysicsWorld, StepsOnGameTimeOnlyAndCapsStepsPerFrame) {
  struct Case { float timeScale, dt, seconds; uint64_t steps; };
  for (Case c : {Case{1, 1 / 60.0f, 1, 50}, Case{0, 1 / 60.0f, 1, 0}, Case{0.000001f, 1 / 60.0f, 1, 0},
                 Case{1, 0.5f, 1, 10}}) {  // a 0.5 s frame counts 0.1 s: 5 steps
    PhysicsFixture f;
    f.world.setTimeScale(c.timeScale);
    f.run(c.seconds, c.dt);
    EXPECT_EQ(f.physics->stepCount(), c.steps) << "scale " << c.timeScale << " dt " << c.dt;
  }
}

TEST(PhysicsWorld, FrozenTimeHoldsAFallingBody) {
  PhysicsFixture f;
  auto& b = f.box("Box", {0, 10, 0}, {1, 1, 1}, true);
  f.run(0.5f);
  float y = b.transform().position().y;
  EXPECT_LT(y, 10);
  f.world.setTimeScale(0);
  f.run(1);
  EXPECT_FLOAT_EQ(b.transform().position().y, y);
}

TEST(PhysicsWorld, FallingBoxRestsOnGroundAndHitsItOnce) {
  PhysicsFixture f;
  auto& b = f.box("Box", {0, 3, 0}, {1, 1, 1}, true);
  auto& boxLog = b.add<ContactLog>();
  auto& groundLog = f.ground->add<ContactLog>();
  f.run(3);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(boxLog.events, std::vector<std::string>{"hit Ground"});
  EXPECT_EQ(groundLog.events, std::vector<std::string>{"hit Box"});
}

// A hit is as hard as the bodies closed before it, though the solver has stopped them by
// the time it is reported.
TEST(PhysicsWorld, ImpactSpeedIsTheClosingSpeedBeforeTheHit) {
  struct Case { const char* what; Vec3 start, velocity; float impact; };
  const float fall = std::sqrt(2 * 9.81f * 2.5f);  // dropped 2.5 m onto the ground
  for (Case c : {Case{"dropped", {0, 3, 0}, {0, 0, 0}, fall},
                 Case{"thrown at the wall", {0, 0.52f, 0}, {15, 0, 0}, 15}}) {
    PhysicsFixture f;
    f.box("Wall", {3.5f, 2, 0}, {1, 4, 20}, false);
    auto& b = f.box("Box", c.start, {1, 1, 1}, true);
    auto& log = b.add<ContactLog>();
    f.run(0.05f);
    b.get<eng::RigidBody>()->setVelocity(c.velocity);
    f.run(1.5f);
    float hardest = 0;
    for (float v : log.impactSpeeds) hardest = std::max(hardest, v);
    EXPECT_NEAR(hardest, c.impact, c.impact * 0.1f) << c.what;
  }
}

// A static trigger sees a kinematic body that code moves through it: one enter, one leave.
TEST(PhysicsWorld, TriggerSeesKinematicBodyMovedByCode) {
  PhysicsFixture f;
  auto& gate = f.box("Gate", {0, 1, 10}, {4, 2, 1}, false, true);
  auto& gateLog = gate.add<ContactLog>();
  auto& car = f.box("Car", {0, 1, 0}, {2, 1, 4}, true);
  car.get<eng::RigidBody>()->setKinematic(true);
  auto& carLog = car.add<ContactLog>();
  for (int i = 0; i < 120; ++i) {
    car.transform().setPosition({0, 1, 0.2f * float(i)});
    f.world.step(1 / 60.0f);
  }
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Car", "leave Car"}));
  EXPECT_EQ(carLog.events, (std::vector<std::string>{"enter Gate", "leave Gate"}));
}

TEST(PhysicsWorld, SetKinematicStopsWithinOneStepAndReleases) {
  PhysicsFixture f;
  auto& b = f.box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* rb = b.get<eng::RigidBody>();
  f.run(0.1f);
  rb->setVelocity({10, 0, 0});
  f.run(0.1f);
  ASSERT_GT(rb->velocity().length(), 5);
  rb->setKinematic(true);
  EXPECT_EQ(rb->velocity().length(), 0);
  Vec3 held = b.transform().position();
  f.physics->stepOnce();
  EXPECT_EQ(b.transform().position(), held);
  f.run(1);
  EXPECT_EQ(b.transform().position(), held);
  rb->setKinematic(false);
  rb->setVelocity({5, 0, 0});
  f.run(0.2f);
  EXPECT_GT(b.transform().position().x, held.x + 0.5f);
}

// Toggling kinematic inside a trigger keeps the pair: no leave, no second enter.
TEST(PhysicsWorld, KinematicToggleKeepsContacts) {
  PhysicsFixture f;
  auto& zone = f.box("Zone", {0, 1, 0}, {6, 2, 6}, false, true);
  auto& log = zone.add<ContactLog>();
  auto& b = f.box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto& boxLog = b.add<ContactLog>();
  f.run(0.5f);
  b.get<eng::RigidBody>()->setKinematic(true);
  f.run(0.5f);
  b.get<eng::RigidBody>()->setKinematic(false);
  f.run(0.5f);
  EXPECT_EQ(log.events, std::vector<std::string>{"enter Box"});
  EXPECT_EQ(boxLog.count("enter Zone"), 1);
  EXPECT_EQ(boxLog.count("leave Zone"), 0);
  EXPECT_EQ(boxLog.count("hit Ground"), 1);
}

// Deactivating or destroying an object in contact drops the pair without a leave; it
// enters again when it comes back.
TEST(PhysicsWorld, DeactivatedOrDestroyedColliderLeavesSilently) {
  for (bool destroy : {false, true}) {
    PhysicsFixture f;
    auto& zone = f.box("Zone", {0, 1, 0}, {6, 2, 6}, false, true);
    auto& log = zone.add<ContactLog>();
    auto& b = f.box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
    f.run(0.3f);
    if (destroy) f.world.destroy(&b);
    else b.setActive(false);
    f.run(0.3f);
    EXPECT_EQ(log.events, std::vector<std::string>{"enter Box"}) << destroy;
    EXPECT_EQ(f.physics->contactPairCount(), 0u);
    if (!destroy) {
      b.setActive(true);
      f.run(0.3f);
      EXPECT_EQ(log.events, (std::vector<std::string>{"enter Box", "enter Box"}));
    }
  }
}

// Colliders on children form one body; hooks reach the child's object and the body's.
TEST(PhysicsWorld, ChildCollidersFormCompoundAndReportToBoth) {
  PhysicsFixture f;
  auto& truck = f.world.create("Truck");
  truck.transform().setPosition({0, 3, 0});
  truck.add<eng::RigidBody>().mass = 500;
  truck.add<eng::BoxCollider>().size = {2, 1, 4};
  auto& truckLog = truck.add<ContactLog>();
  auto& load = f.world.create("Load", &truck);
  load.transform().setLocalPosition({0, -1, 0});
  load.add<eng::BoxCollider>().size = {1, 1, 1};
  auto& loadLog = load.add<ContactLog>();
  f.run(2);
  // The load hangs below the chassis and touches the ground first.
  EXPECT_EQ(loadLog.events, std::vector<std::string>{"hit Ground"});
  EXPECT_EQ(truckLog.events, std::vector<std::string>{"hit Ground"});
  EXPECT_NEAR(truck.transform().position().y, 1.5f, 0.06f);
  EXPECT_NEAR(load.transform().position().y, 0.5f, 0.06f);
}

TEST(PhysicsWorld, CopiedBodiesGetTheirOwnSimulation) {
  PhysicsFixture f;
  f.world.beginBuild();
  auto& tmpl = f.box("Crate", {0, 2, 0}, {1, 1, 1}, true);
  tmpl.setActive(false);
  f.world.endBuild();
  auto& copy = f.world.instantiate(tmpl, {5, 2, 0}, {});
  copy.setActive(true);
  EXPECT_EQ(tmpl.get<eng::RigidBody>()->backendHandle, nullptr);
  f.run(2);
  EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(copy.transform().position().x, 5, 0.05f);
  EXPECT_EQ(tmpl.transform().position().y, 2);
}

TEST(PhysicsWorld, RaycastFindsColliderAndSkipsTriggers) {
  PhysicsFixture f;
  f.box("Fog", {0, 5, 0}, {4, 1, 4}, false, true);
  eng::RaycastHit hit;
  f.physics->stepOnce();
  ASSERT_TRUE(f.physics->raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(&hit.collider->object(), f.ground);
  EXPECT_NEAR(hit.distance, 10, 0.01f);
}

// A trigger on a child of a kinematic car senses another kinematic car, reports to the
// sensor and to the car that holds it, and never senses its own car.
TEST(PhysicsWorld, BodyTriggerSensesKinematicBodies) {
  PhysicsFixture f;
  auto& car = f.box("Car", {0, 1, 0}, {2, 1, 4}, true);
  car.get<eng::RigidBody>()->setKinematic(true);
  auto& carLog = car.add<ContactLog>();
  auto& sensor = f.world.create("Sensor", &car);
  sensor.transform().setLocalPosition({0, 0, 4});
  auto& zone = sensor.add<eng::BoxCollider>();
  zone.size = {2, 1, 4};
  zone.isTrigger = true;
  auto& sensorLog = sensor.add<ContactLog>();
  auto& other = f.box("Other", {0, 1, 20}, {2, 1, 4}, true);
  other.get<eng::RigidBody>()->setKinematic(true);
  f.run(0.2f);
  EXPECT_TRUE(sensorLog.events.empty());
  for (int i = 0; i < 60; ++i) {  // Other drives into the sensor and stops there
    other.transform().setPosition({0, 1, 20 - 0.25f * float(i)});
    f.world.step(1 / 60.0f);
  }
  f.run(0.5f);
  EXPECT_EQ(sensorLog.events, std::vector<std::string>{"enter Other"});
  EXPECT_EQ(carLog.events, std::vector<std::string>{"enter Other"});
}

// Boxes come to rest on a height field and on a triangle mesh at their surface heights.
TEST(PhysicsWorld, TerrainAndMeshCarryBodies) {
  PhysicsFixture f;
  auto& terrain = f.world.create("Terrain");
  terrain.transform().setPosition({-50, 0, -50});
  auto& tc = terrain.add<eng::TerrainCollider>();
  tc.rows = tc.cols = 11;
  tc.cell = 10;
  std::vector<float> h(121, 2.0f);
  h[0] = 6;  // a far corner raised so the field's bounds are not centred on 2
  tc.heights = std::make_shared<const std::vector<float>>(h);
  auto& deck = f.world.create("Deck");
  deck.transform().setPosition({100, 3, 0});
  auto& mc = deck.add<eng::MeshCollider>();
  mc.vertices = std::make_shared<const std::vector<Vec3>>(
      std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}});
  mc.indices = std::make_shared<const std::vector<uint32_t>>(std::vector<uint32_t>{0, 2, 1, 0, 3, 2});
  auto& onTerrain = f.box("A", {20, 5, 20}, {1, 1, 1}, true);
  auto& onDeck = f.box("B", {100, 6, 0}, {1, 1, 1}, true);
  f.run(3);
  EXPECT_NEAR(onTerrain.transform().position().y, 2.5f, 0.06f);
  EXPECT_NEAR(onTerrain.transform().position().x, 20, 0.05f);
  EXPECT_NEAR(onDeck.transform().position().y, 3.5f, 0.06f);
}

// A resting body has gone to sleep; a trigger that code moves onto it still sees it.
TEST(PhysicsWorld, MovedTriggerMeetsSleepingBody) {
  PhysicsFixture f;
  auto& b = f.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto& zone = f.box("Zone", {20, 1, 0}, {3, 2, 3}, false, true);
  auto& log = zone.add<ContactLog>();
  f.run(5);
  ASSERT_FALSE(static_cast<btCollisionObject*>(b.get<eng::RigidBody>()->backendHandle)->isActive());
  zone.transform().setPosition({0, 1, 0});
  f.run(0.2f);
  EXPECT_EQ(log.events, std::vector<std::string>{"enter Crate"});
}

// Kinematic traffic costs no narrowphase work against the ground or other statics, yet
// still meets static triggers, dynamic bodies and the triggers of other bodies.
TEST(PhysicsWorld, KinematicBodiesSkipStaticsButKeepTheirTriggers) {
  PhysicsFixture f;
  auto& car = f.box("Car", {0, 0.75f, 0}, {2, 1.5f, 4}, true);
  car.get<eng::RigidBody>()->setKinematic(true);
  auto& wall = f.box("Wall", {0, 1, 3}, {4, 2, 1}, false);  // overlaps the car's nose
  (void)wall;
  auto& gate = f.box("Gate", {0, 1, 10}, {4, 2, 1}, false, true);
  auto& gateLog = gate.add<ContactLog>();
  auto& sensor = f.world.create("Sensor", &car);
  auto& zone = sensor.add<eng::BoxCollider>();
  zone.size = {2, 1, 3};
  zone.center = {0, 0, 3.5f};
  zone.isTrigger = true;
  auto& sensorLog = sensor.add<ContactLog>();
  f.run(0.2f);
  EXPECT_EQ(f.physics->contactPairCount(), 0u) << "a kinematic body or its trigger touches a static solid";
  EXPECT_TRUE(sensorLog.events.empty());
  auto& truck = f.box("Truck", {0, 0.5f, 6}, {2, 1, 2}, true);  // a dynamic body in the sensor
  f.run(0.1f);
  EXPECT_EQ(sensorLog.count("enter Truck"), 1);
  for (int i = 0; i < 60; ++i) {
    car.transform().setPosition({0, 0.75f, 0.3f * float(i)});
    f.world.step(1 / 60.0f);
  }
  EXPECT_EQ(gateLog.count("enter Car"), 1);
  EXPECT_EQ(gateLog.count("leave Car"), 1);
  EXPECT_EQ(gateLog.count("enter Sensor"), 1);
  (void)truck;
}
