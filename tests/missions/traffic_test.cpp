// Traffic: stopping for obstacles and detected traffic, wheels with them, straightening.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "game/missions/traffic.h"
#include "platform/waypoints/path_follower.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int timesLogged(eng::World& w, const std::string& text) {
  int n = 0;
  for (auto& l : w.log().lines()) n += l.text == text;
  return n;
}

bool logged(eng::World& w, const std::string& text) {
  for (auto& l : w.log().lines())
    if (l.text == text) return true;
  return false;
}

struct Car {
  eng::Object* root;
  platform::PathFollower* follower;
  TyreRotation* wheel;
};

Car makeCar(eng::World& w, bool withTraffic) {
  w.beginBuild();
  auto& root = w.create("Car");
  root.setTag("trafic");
  root.add<eng::BoxCollider>();
  auto& f = root.add<platform::PathFollower>();
  f.points = {{0, 0, 0}, {0, 0, 100}};
  f.loop = false;
  if (withTraffic) root.add<Traffic>();
  auto& wheel = w.create("Wheel", &root).add<TyreRotation>();
  w.endBuild();
  return {&root, &f, &wheel};
}

eng::BoxCollider& tagged(eng::World& w, const char* tag) {
  auto& o = w.create(std::string("Thing-") + tag);
  o.setTag(tag);
  return o.add<eng::BoxCollider>();
}

TEST(Traffic, ObstacleStopsTheVehicleAndItsWheelsUntilItLeaves) {
  eng::World w;
  Car car = makeCar(w, true);
  for (int i = 0; i < 30; ++i) w.step(kFrame);
  auto& obstacle = tagged(w, "collider");
  car.root->get<Traffic>()->onTriggerEnter(obstacle);
  EXPECT_TRUE(logged(w, "Yes Enter in trafic"));
  EXPECT_TRUE(car.follower->paused());
  EXPECT_FALSE(car.wheel->enabled());
  eng::Vec3 held = car.root->transform().position();
  for (int i = 0; i < 30; ++i) w.step(kFrame);
  EXPECT_EQ(car.root->transform().position(), held);
  car.root->get<Traffic>()->onTriggerExit(obstacle);
  EXPECT_FALSE(car.follower->paused());
  EXPECT_TRUE(car.wheel->enabled());
  for (int i = 0; i < 30; ++i) w.step(kFrame);
  EXPECT_GT(car.root->transform().position().z, held.z);

  auto& other = tagged(w, "Player");  // any other tag: nothing
  car.root->get<Traffic>()->onTriggerEnter(other);
  EXPECT_FALSE(car.follower->paused());
}

// A vehicle stopped by an obstacle stays stopped, facing the way it was going, until the
// obstacle goes: on a bend (its start heading is another) and after a jump (the rotation
// read before the jump is another). Swinging round would take its sensor out of the
// obstacle and back in, a stop that ends and begins again every step.
TEST(Traffic, AStoppedVehicleKeepsItsHeadingAndStaysStopped) {
  for (bool jump : {false, true}) {
    eng::World w;
    w.addSystem(std::make_unique<eng::PhysicsWorld>());
    w.beginBuild();
    auto& root = w.create("Car");
    root.setTag("trafic");
    root.add<eng::RigidBody>();
    root.add<eng::BoxCollider>().size = {2, 1.5f, 4};
    root.add<Traffic>();
    auto& f = root.add<platform::PathFollower>();
    f.points = {{0, 1, 0}, {0, 1, 10}, {100, 1, 10}};  // north, then a bend to the east
    f.speed = 6;
    f.loop = false;
    auto& sensor = w.create("Sensor", &root).add<eng::BoxCollider>();
    sensor.size = {1.4f, 1.2f, 4};
    sensor.center = {0, 0, 4};
    sensor.isTrigger = true;
    auto& obstacle = w.create("Obstacle");
    obstacle.setTag("collider");
    obstacle.transform().setPosition({jump ? 60.0f : 20.0f, 1, 10});
    auto& box = obstacle.add<eng::BoxCollider>();
    box.size = {1, 3, 3};
    box.isTrigger = true;
    w.endBuild();
    if (jump) {  // put down facing east, its sensor in the obstacle at once (a respawn)
      for (int i = 0; i < 10; ++i) w.step(kFrame);
      root.transform().setPositionAndRotation({56, 1, 10}, eng::Quat::lookRotation({1, 0, 0}));
      root.get<eng::RigidBody>()->teleport();
    }
    for (int i = 0; i < 300 && !f.paused(); ++i) w.step(kFrame);
    ASSERT_TRUE(f.paused()) << "jump " << jump;
    for (int i = 0; i < 120; ++i) w.step(kFrame);
    EXPECT_TRUE(f.paused()) << "jump " << jump;
    EXPECT_EQ(timesLogged(w, "Yes Enter in trafic"), 1) << "jump " << jump;
    EXPECT_EQ(timesLogged(w, "exit"), 0) << "jump " << jump;
    EXPECT_GT(root.transform().forward().x, 0.99f) << "jump " << jump;
    obstacle.transform().setPosition({0, 50, -50});
    for (int i = 0; i < 10; ++i) w.step(kFrame);
    EXPECT_FALSE(f.paused()) << "jump " << jump;
  }
}

// The yaw is held in world space: turning what the vehicle sits under turns it, and the
// next frame turns it back.
TEST(Traffic, HoldsItsYawWhenWhatItSitsUnderTurns) {
  eng::World w;
  w.beginBuild();
  auto& level = w.create("Level");
  auto& car = w.create("Car", &level);
  car.transform().setLocalEulerAngles({0, 20, 0});
  car.add<Traffic>();
  w.endBuild();
  w.step(kFrame);
  level.transform().setLocalEulerAngles({0, 30, 0});
  EXPECT_NEAR(car.transform().eulerAngles().y, 50, 1e-3);
  w.step(kFrame);
  EXPECT_NEAR(car.get<Traffic>()->currentRotation.y, 50, 1e-3);  // as it was read: turned
  EXPECT_NEAR(car.transform().eulerAngles().y, 20, 1e-3);
}

TEST(Traffic, DetectionVolumeStopsFollowersOnlyAndStraightensOnStopz) {
  eng::World w;
  Car car = makeCar(w, false);
  auto& structure = w.create("Bridge");
  structure.transform().setLocalEulerAngles({5, 30, 12});
  auto& volume = w.create("Detector", &structure).add<ToDetect>();
  auto& carCollider = *car.root->get<eng::BoxCollider>();
  volume.onTriggerEnter(carCollider);
  EXPECT_TRUE(logged(w, "Tag of other is = trafic"));
  EXPECT_TRUE(car.follower->paused());
  EXPECT_FALSE(car.wheel->enabled());
  volume.onTriggerExit(carCollider);
  EXPECT_FALSE(car.follower->paused());
  EXPECT_TRUE(car.wheel->enabled());

  auto& lone = tagged(w, "trafic");  // tagged traffic without a follower: only the log line
  volume.onTriggerEnter(lone);

  volume.onTriggerExit(tagged(w, "stopz"));
  eng::Vec3 e = structure.transform().localEulerAngles();
  EXPECT_NEAR(e.x, 5, 0.01);
  EXPECT_NEAR(e.y, 30, 0.01);
  EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 0.01);
}

TEST(Traffic, StraighteningVolumeRemovesTheRoll) {
  eng::World w;
  Car car = makeCar(w, false);
  car.root->transform().setLocalEulerAngles({0, 90, 15});
  auto& holder = w.create("Ramp");
  holder.transform().setLocalEulerAngles({8, 0, 0});
  auto& cube = w.create("Cube", &holder);
  cube.transform().setLocalEulerAngles({0, 45, 0});
  auto& s = cube.add<StopZAxisRotation>();
  s.onTriggerExit(*car.root->get<eng::BoxCollider>());
  EXPECT_TRUE(logged(w, "exit from cube"));
  eng::Vec3 e = car.root->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 8, 0.01);
  EXPECT_NEAR(e.y, 45, 0.01);
  EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 0.01);
}

TEST(Traffic, WheelsStopOnlyAtThePauseTimeScale) {
  struct Case { float scale; bool turns; };
  for (Case c : {Case{1, true}, Case{0, true}, Case{0.001f, true}, Case{0.000001f, false}}) {
    eng::World w;
    auto& wheel = w.create("Wheel").add<TyreRotation>();
    w.step(0.02f);  // the first frame sets the step: 0.02 s * 500 = 10 degrees a frame
    EXPECT_FLOAT_EQ(wheel.speed, 0.02f);
    eng::Quat before = wheel.transform().localRotation();
    w.setTimeScale(c.scale);
    w.step(kFrame);
    bool turned = !(wheel.transform().localRotation() == before);
    EXPECT_EQ(turned, c.turns) << c.scale;
  }
}

// Each wheel turns from its own rotation by its own step, to the bits rotate() gives: the
// turn one wheel works out serves only the next that starts from the same bits and steps
// alike (wheels update one after another).
TEST(Traffic, EveryWheelTurnsByItsOwnStepFromItsOwnRotation) {
  eng::World w;
  struct Wheel { eng::Object* o; float speed; eng::Quat start; };
  std::vector<Wheel> wheels;
  const eng::Quat tilted = eng::Quat::fromEulerDegrees({20, 0, 0});
  for (Wheel c : {Wheel{nullptr, 0.02f, {}}, Wheel{nullptr, 0.02f, {}}, Wheel{nullptr, 0.02f, tilted},
                  Wheel{nullptr, 0.03f, tilted}, Wheel{nullptr, 0.03f, {}}}) {
    c.o = &w.create("Wheel" + std::to_string(wheels.size()));
    c.o->transform().setLocalRotation(c.start);
    c.o->add<TyreRotation>();
    wheels.push_back(c);
  }
  w.step(0.02f);  // the first frame: each start() reads the step
  for (Wheel& c : wheels) {
    c.o->get<TyreRotation>()->speed = c.speed;
    c.start = c.o->transform().localRotation();
  }
  w.step(kFrame);
  for (const Wheel& c : wheels) {
    // What rotate() stores: the product with the step, normalised.
    const eng::Quat want = (c.start * eng::Quat::fromEulerDegrees({c.speed * 500.0f, 0, 0})).normalized();
    const eng::Quat got = c.o->transform().localRotation();
    EXPECT_EQ(0, std::memcmp(&want, &got, sizeof want)) << c.o->name();  // a zero's sign too
  }
}

}  // namespace

// A junction guard puts its stop lines in place while the truck is in it, lifts them when
// it leaves, and lifts them too when the truck is gone without leaving (destroyed).
TEST(JunctionGuard, HoldsItsStopLinesWhileTheTruckIsInside) {
  eng::World w;
  w.beginBuild();
  auto& zone = w.create("Junction");
  auto& guard = zone.add<JunctionGuard>();
  auto& stop = w.create("StopLine", &zone);
  stop.transform().setLocalPosition({3, 0, 9});
  guard.stopLines = {&stop};
  w.endBuild();
  w.step(kFrame);
  EXPECT_FALSE(guard.holding());
  EXPECT_FLOAT_EQ(stop.transform().localPosition().y, guard.liftHeight);
  auto& truck = tagged(w, "Player");
  auto& other = tagged(w, "trafic");
  guard.onTriggerEnter(other);  // traffic does not count
  EXPECT_FALSE(guard.holding());
  guard.onTriggerEnter(truck);
  EXPECT_TRUE(guard.holding());
  EXPECT_EQ(stop.transform().localPosition(), (eng::Vec3{3, 0, 9}));
  guard.onTriggerExit(truck);
  EXPECT_FALSE(guard.holding());
  guard.onTriggerEnter(truck);
  w.destroy(&truck.object());
  w.step(kFrame);
  w.step(kFrame);
  EXPECT_FALSE(guard.holding());
  EXPECT_FLOAT_EQ(stop.transform().localPosition().y, guard.liftHeight);
}
