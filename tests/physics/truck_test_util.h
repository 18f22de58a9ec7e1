// A truck on flat ground for vehicle tests.
#pragma once

#include <algorithm>

#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_controller.h"
#include "tests/physics/physics_test_util.h"

namespace physics_test {

struct TruckFixture : PhysicsFixture {
  eng::Object* truck;
  platform::TruckController* ctl;
  explicit TruckFixture(int model = 1, eng::Vec3 at = {0, 0.3f, 0}) : PhysicsFixture(8000) {
    truck = &world.create("Truck");
    truck->setTag("Player");
    truck->transform().setPosition(at);
    ctl = &platform::buildTruckPhysics(world, *truck, model);
    run(1);  // settles on its springs
  }
  void hold(float throttle, float steer, float seconds, float brake = 0) {
    platform::VehicleControls c;
    c.throttle = throttle;
    c.steer = steer;
    c.brake = brake;
    ctl->setControls(c);
    run(seconds);
  }
  float kmh() const { return ctl->speedKmh(); }
  float upright() const { return truck->transform().up().y; }  // 1 = upright
  // The least upright the truck was while holding the controls.
  float leastUpright(float throttle, float steer, float seconds) {
    platform::VehicleControls c;
    c.throttle = throttle;
    c.steer = steer;
    ctl->setControls(c);
    float m = 1;
    for (int i = 0, n = int(seconds * 60); i < n; ++i) {
      world.step(1 / 60.0f);
      m = std::min(m, upright());
    }
    return m;
  }
  // Game seconds of full throttle until the speed reaches kmh (or the limit).
  float timeTo(float targetKmh, float limit = 60) {
    platform::VehicleControls c;
    c.throttle = 1;
    ctl->setControls(c);
    float t = 0;
    while (ctl->speedKmh() < targetKmh && t < limit) {
      world.step(1 / 60.0f);
      t += 1 / 60.0f;
    }
    return t;
  }
};

}  // namespace physics_test
