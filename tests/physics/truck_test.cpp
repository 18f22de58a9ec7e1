/*
 * Drives simulated trucks and checks how fast they speed up, stop, turn and tip, and how their
 * controller treats odd input, bad tunings and engine switches. Controls go in through the
 * controller or the fixture's hold(), world steps turn them into motion, and the results are read
 * back from the truck's transform and speed. Each test builds its own world, so tests do not
 * depend on one another; what they share is the table of tunings, which they only read. Inside a
 * test the order matters, since each phase starts from the speed and place the last one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/vehicle/truck_tuning.h"
#include "tests/physics/truck_test_util.h"

using namespace physics_test;
using platform::EngineState;
using platform::SteeringMode;
using platform::VehicleControls;

TEST(TruckTuning, FiveDistinctPossibleTrucks) {
  const auto& table = platform::truckTunings();
  ASSERT_EQ(table.size(), 5u);
  std::set<std::string> names;
  for (const auto& t : table) {
    EXPECT_EQ(platform::badTuningField(t), "") << t.name;
    EXPECT_GE(t.mass, 6000) << t.name;
    EXPECT_LE(t.mass, 12000) << t.name;
    EXPECT_GE(t.topSpeedKmh, 70) << t.name;
    EXPECT_LE(t.topSpeedKmh, 100) << t.name;
    names.insert(t.name);
  }
  // The set drops duplicates, so two trucks with the same name would leave fewer than five.
  EXPECT_EQ(names.size(), 5u);
}

// From rest on flat ground: 50 km/h within a band of game time, and the top speed
// each truck settles at stays in the 70-100 km/h band.
TEST(Truck, AcceleratesWithinBandAndTopsOut) {
  for (int model = 0; model < 5; ++model) {
    TruckFixture f(model);
    float t50 = f.timeTo(50);
    EXPECT_GE(t50, 7.0f) << model;
    EXPECT_LE(t50, 13.0f) << model;
    // 500 km/h is far beyond the 100 allowed below, so the target cannot end this run; it is there
    // to let the truck settle at its top speed, and the returned time is not used.
    f.timeTo(500, 60);
    EXPECT_GE(f.kmh(), 70) << model;
    EXPECT_LE(f.kmh(), 100) << model;
  }
}

TEST(Truck, FullBrakeFrom50StopsWithinBand) {
  for (int model = 0; model < 5; ++model) {
    TruckFixture f(model);
    f.timeTo(50);
    eng::Vec3 from = f.truck->transform().position();
    f.hold(0, 0, 6, 1);
    // 50 km/h is 13.9 m/s, so stopping within 8 to 25 m means an average braking of roughly 12
    // down to 3.9 m/s². The speed check below makes sure the distance covers the whole stop.
    float d = eng::distance(f.truck->transform().position(), from);
    EXPECT_GT(d, 8) << model;
    EXPECT_LT(d, 25) << model;
    EXPECT_LT(std::fabs(f.kmh()), 0.5f) << model;
  }
}

// The tyres grip as the ground under them allows: on ice the same stop takes much longer.
TEST(Truck, SlipperyGroundLengthensTheStop) {
  float dry = 0;
  // The dry run has to come first: it sets the distance that the icy run is measured against, and
  // with dry still 0 that comparison would prove nothing.
  for (float grip : {1.0f, 0.3f}) {
    TruckFixture f(1);
    f.timeTo(50);
    // The grip changes only after the truck has reached 50, so both runs speed up on the same
    // ground and differ in the braking alone.
    f.ground->get<eng::BoxCollider>()->friction = grip;
    eng::Vec3 from = f.truck->transform().position();
    f.hold(0, 0, 12, 1);
    float d = eng::distance(f.truck->transform().position(), from);
    EXPECT_LT(std::fabs(f.kmh()), 0.5f) << grip;
    if (grip == 1) dry = d;
    else EXPECT_GT(d, dry * 2) << "dry " << dry << ", icy " << d;
  }
}

// A negative throttle brakes while rolling forward and reverses from a standstill.
TEST(Truck, AutomaticReverse) {
  TruckFixture f;
  f.timeTo(30);
  float z0 = f.truck->transform().position().z;
  f.hold(-1, 0, 1.5f);
  EXPECT_GT(f.kmh(), -0.5f);  // still braking, not yet reversing
  EXPECT_GT(f.truck->transform().position().z, z0);
  f.hold(-1, 0, 6);
  EXPECT_LT(f.kmh(), -8);
  // The limit comes from entry 1 of the table, so it must be the tuning of the truck that the
  // fixture builds by default. The extra 1 km/h allows a small overshoot.
  EXPECT_GE(f.kmh(), -platform::truckTunings()[1].reverseSpeedKmh - 1);
}

TEST(Truck, DrivesThroughTriggerWithOneEnterAndOneLeave) {
  TruckFixture f;
  auto& gate = f.box("Gate", {0, 2, 25}, {8, 4, 2}, false, true);
  auto& gateLog = gate.add<ContactLog>();
  auto& truckLog = f.truck->add<ContactLog>();
  f.hold(1, 0, 10);
  // The gate fills z from 24 to 26, so beyond 40 the truck has passed it and its leave is due.
  // Comparing whole lists also rules out a second enter, and any "hit Ground" from the chassis
  // while driving.
  EXPECT_GT(f.truck->transform().position().z, 40);
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Truck", "leave Truck"}));
  EXPECT_EQ(truckLog.events, (std::vector<std::string>{"enter Gate", "leave Gate"}));
}

// Each steering mode turns the truck from its own input and ignores the others'.
TEST(Truck, SteeringModesTurnFromTheirOwnInput) {
  // A sign of 1 means the input must turn the truck right, and 0 means the chosen mode must ignore
  // it. The inputs not under test stay at zero.
  struct Case { SteeringMode mode; int input; float sign; };
  // input: 0 = controls.steer, 1 = tilt, 2 = wheel angle
  const Case cases[] = {
      {SteeringMode::Buttons, 0, 1}, {SteeringMode::Tilt, 1, 1}, {SteeringMode::Wheel, 2, 1},
      {SteeringMode::Buttons, 1, 0}, {SteeringMode::Tilt, 0, 0},  {SteeringMode::Wheel, 0, 0},
  };
  for (const Case& c : cases) {
    TruckFixture f;
    f.ctl->setSteeringMode(c.mode);
    f.timeTo(20);
    VehicleControls v;
    v.throttle = 0.4f;
    v.steer = c.input == 0 ? 1.0f : 0.0f;
    f.ctl->setControls(v);
    if (c.input == 1) f.ctl->setTiltInput(1);
    if (c.input == 2) f.ctl->setWheelAngle(450);
    // The x of the forward vector is the sine of the heading from +Z, not an angle: a change of
    // 0.3 from straight ahead is about 17 degrees.
    float yaw0 = f.truck->transform().forward().x;
    f.run(3);
    float turned = f.truck->transform().forward().x - yaw0;  // towards +X = right
    if (c.sign > 0) EXPECT_GT(turned, 0.3f) << int(c.mode) << "/" << c.input;
    else EXPECT_NEAR(turned, 0, 0.02f) << int(c.mode) << "/" << c.input;
  }
}

// The rows run in order on one controller, and the NaN row expects the clamped values of the row
// before it, so rows cannot be moved freely. Throttle and steer are limited to -1..1 and brake to
// 0..1. The handbrake flag is still taken from a call whose numbers are NaN.
TEST(Truck, ControlsAreClampedAndNaNIgnored) {
  TruckFixture f;
  struct Case { VehicleControls in; float throttle, brake, steer; };
  const float nan = std::nanf("");
  const Case cases[] = {
      {{0.5f, 0.25f, -0.5f, false}, 0.5f, 0.25f, -0.5f},
      {{3, 2, -7, false}, 1, 1, -1},
      {{-3, -1, 7, true}, -1, 0, 1},
      {{nan, nan, nan, false}, -1, 0, 1},  // the previous values stay
  };
  for (const Case& c : cases) {
    f.ctl->setControls(c.in);
    EXPECT_EQ(f.ctl->controls().throttle, c.throttle);
    EXPECT_EQ(f.ctl->controls().brake, c.brake);
    EXPECT_EQ(f.ctl->controls().steer, c.steer);
    EXPECT_EQ(f.ctl->controls().handbrake, c.in.handbrake);
  }
  f.ctl->setSteeringMode(SteeringMode::Tilt);
  f.ctl->setTiltInput(0.5f);
  f.ctl->setTiltInput(nan);
  EXPECT_EQ(f.ctl->steerInput(), 0.5f);
  f.ctl->setTiltInput(-9);
  EXPECT_EQ(f.ctl->steerInput(), -1);
  f.ctl->setSteeringMode(SteeringMode::Wheel);
  f.ctl->setWheelAngle(225);
  // Half of 450 degrees gives 0.5, so 450 is full lock; 9000 is clamped to 1, and the NaN after it
  // leaves that 1 in place.
  EXPECT_FLOAT_EQ(f.ctl->steerInput(), 0.5f);
  f.ctl->setWheelAngle(9000);
  EXPECT_FLOAT_EQ(f.ctl->steerInput(), 1);
  f.ctl->setWheelAngle(nan);
  EXPECT_FLOAT_EQ(f.ctl->steerInput(), 1);
}

// Covers zero, negative, NaN and infinite values. A refused tuning must name the truck and the
// field in the log and leave the truck standing.
TEST(Truck, ImpossibleTuningIsRejectedByName) {
  struct Case { const char* field; void (*spoil)(platform::TruckTuning&); };
  const Case cases[] = {
      {"mass", [](platform::TruckTuning& t) { t.mass = 0; }},
      {"mass", [](platform::TruckTuning& t) { t.mass = -5; }},
      {"wheels", [](platform::TruckTuning& t) { t.wheels = 0; }},
      {"engineForce", [](platform::TruckTuning& t) { t.engineForce = std::nanf(""); }},
      {"frictionSlip", [](platform::TruckTuning& t) { t.frictionSlip = INFINITY; }},
  };
  for (const Case& c : cases) {
    eng::World world;
    world.addSystem(std::make_unique<eng::PhysicsWorld>());
    auto& ground = world.create("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.add<eng::BoxCollider>().size = {500, 1, 500};
    auto& truck = world.create("Truck");
    auto& ctl = platform::buildTruckPhysics(world, truck, 2);
    // Spoils a copy, so the shared table stays good for the other tests. The log text expected
    // below contains this entry's name, Tipper, and so depends on index 2.
    platform::TruckTuning t = platform::truckTunings()[2];
    c.spoil(t);
    ctl.setTuning(t);
    VehicleControls v;
    v.throttle = 1;
    ctl.setControls(v);
    // 180 frames are 3 s at full throttle, long enough for a truck that still had drive to roll
    // well past the 5 cm allowed.
    for (int i = 0; i < 180; ++i) world.step(1 / 60.0f);
    EXPECT_TRUE(ctl.tuningRejected()) << c.field;
    EXPECT_TRUE(world.log().containsSinceMark("truck tuning rejected: Tipper: impossible " + std::string(c.field)))
        << c.field;
    EXPECT_LT(std::fabs(truck.transform().position().z), 0.05f) << c.field;
  }
}

TEST(Truck, EngineStopsStartsAndStopsDriving) {
  TruckFixture f;
  std::vector<EngineState> seen;
  f.ctl->onEngineState = [&](EngineState s) { seen.push_back(s); };
  ASSERT_EQ(f.ctl->engineState(), EngineState::Running);
  f.ctl->toggleEngine();
  EXPECT_EQ(f.ctl->engineState(), EngineState::Stopped);
  f.hold(1, 0, 2);
  EXPECT_LT(std::fabs(f.kmh()), 0.5f);  // no drive with the engine off

  f.ctl->toggleEngine();
  EXPECT_EQ(f.ctl->engineState(), EngineState::Starting);
  f.run(0.5f);
  f.ctl->toggleEngine();  // ignored while starting
  EXPECT_EQ(f.ctl->engineState(), EngineState::Starting);
  // With time stopped, 3 s of frames must not advance the start. Only 0.5 + 0.9 = 1.4 s have
  // counted at the last Starting check and 1.6 s at the Running one, so the sequence has to last
  // between those two.
  f.world.setTimeScale(0);
  f.run(3);  // the start sequence counts game time
  EXPECT_EQ(f.ctl->engineState(), EngineState::Starting);
  f.world.setTimeScale(1);
  f.run(0.9f);
  EXPECT_EQ(f.ctl->engineState(), EngineState::Starting);
  f.run(0.2f);
  EXPECT_EQ(f.ctl->engineState(), EngineState::Running);
  // One entry per real change: the toggle ignored during the start must not call the hook.
  EXPECT_EQ(seen, (std::vector<EngineState>{EngineState::Stopped, EngineState::Starting, EngineState::Running}));
  f.hold(1, 0, 2);
  EXPECT_GT(f.kmh(), 5);
}

// Stable in ordinary driving; a full steer at 80 km/h is enough to roll the lighter and
// the top-heavy trucks.
TEST(Truck, StableWhenDrivenSanelyTipsWhenNot) {
  for (int model = 0; model < 5; ++model) {
    TruckFixture f(model);
    f.timeTo(50);
    EXPECT_GT(f.leastUpright(0.5f, 0.5f, 5), 0.95f) << model;
    // A second truck is built because the first has already been through its own turn, and the
    // gentler speed has to be reached from rest.
    TruckFixture g(model);
    g.timeTo(30);
    EXPECT_GT(g.leastUpright(0.5f, 1, 5), 0.95f) << model;
  }
  // Only these two models are required to roll; the test asks nothing of the other three at this
  // speed.
  for (int model : {0, 3}) {
    TruckFixture f(model);
    f.timeTo(76);
    EXPECT_LT(f.leastUpright(1, 1, 4), 0.5f) << model;
  }
}

TEST(Truck, KinematicTruckStopsDeadAndDrivesAgainWhenReleased) {
  TruckFixture f;
  f.timeTo(40);
  auto* rb = f.truck->get<eng::RigidBody>();
  rb->setKinematic(true);
  // Read after the switch and compared exactly, so two seconds of full throttle may not shift the
  // truck at all.
  eng::Vec3 held = f.truck->transform().position();
  f.hold(1, 0, 2);
  EXPECT_EQ(f.truck->transform().position(), held);
  EXPECT_EQ(rb->velocity().length(), 0);
  rb->setKinematic(false);
  f.hold(1, 0, 2);
  EXPECT_GT(f.kmh(), 5);
}

TEST(Truck, WheelObjectsFollowTheWheels) {
  PhysicsFixture f;
  auto& truck = f.world.create("Truck");
  std::vector<eng::Object*> wheels;
  // The wheel objects are made as children of the truck before buildTruckPhysics() runs, since
  // that call is given only the world and the truck and no list of wheels.
  for (int i = 0; i < 6; ++i) wheels.push_back(&f.world.create("Wheel" + std::to_string(i), &truck));
  auto& ctl = platform::buildTruckPhysics(f.world, truck, 1);
  f.run(1);
  const auto& t = ctl.tuning();
  // The top of the ground box is at y = 0 (centre -0.5, height 1), so the centre of a resting
  // wheel is at its radius.
  for (eng::Object* w : wheels)  // resting on the ground, one radius up
    EXPECT_NEAR(w->transform().position().y, t.wheelRadius, 0.05f) << w->name();
  EXPECT_GT(wheels[0]->transform().localPosition().z, 0);  // the steering axle is in front
  EXPECT_LT(wheels[5]->transform().localPosition().z, 0);
  eng::Quat before = wheels[2]->transform().localRotation();
  VehicleControls v;
  v.throttle = 1;
  ctl.setControls(v);
  f.run(1);
  EXPECT_FALSE(wheels[2]->transform().localRotation() == before);  // it spins
}

// The same drive gives the same truck, to the bit.
TEST(Truck, RunsAreRepeatable) {
  // Each call makes a new world, so anything carried over from the first drive, or an order that
  // varies between runs, would show up here. The floats are compared without tolerance, and a NaN
  // would fail as well because it never equals itself.
  auto drive = [] {
    TruckFixture f(3);
    f.hold(1, 0, 4);
    f.hold(0.6f, -0.7f, 3);
    f.hold(-1, 0.2f, 2);
    eng::Vec3 p = f.truck->transform().position();
    eng::Quat q = f.truck->transform().rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
  };
  EXPECT_EQ(drive(), drive());
}
