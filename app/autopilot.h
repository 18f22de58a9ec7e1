// Drives the player's truck along a level's route, as a careful driver would: it follows
// the line a little ahead of the truck and slows down before curves. It only ever writes
// the truck's control struct, like the on-screen controls do.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "platform/vehicle/truck_controller.h"

namespace eng { class World; class Object; }

namespace app {

class Autopilot {
 public:
  struct Tuning {
    float cruiseSpeed = 13;     // m/s on straight road
    float minSpeed = 4;         // m/s through the tightest corner
    float lateralAccel = 2.2f;  // m/s^2 allowed in curves
    float braking = 2.5f;       // m/s^2 the look-ahead for curves plans with
    float maxSteerDeg = 32;     // road-wheel angle at full lock
  };

  explicit Autopilot(std::vector<eng::Vec3> route);
  Autopilot(std::vector<eng::Vec3> route, Tuning tuning);

  // The controls for a truck at `position` facing `forward` (right = its right side),
  // moving at `speed` m/s.
  platform::VehicleControls controlsFor(eng::Vec3 position, eng::Vec3 forward, eng::Vec3 right, float speed);

  float routeLength() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  float progress() const { return progress_; }  // metres along the route
  // The speed the driver aims at `metres` along the route.
  float targetSpeedAt(float metres, float currentSpeed) const;
  eng::Vec3 pointAt(float metres) const;

 private:
  void track(eng::Vec3 position);
  float headingAt(float metres) const;

  std::vector<eng::Vec3> route_;
  std::vector<float> cumulative_;
  Tuning tuning_;
  size_t segment_ = 0;
  float progress_ = 0;
};

// The player's truck: the first object tagged "Player".
eng::Object* playerTruck(eng::World& world);
// The route of the level being played (the active level's route), empty when none.
std::vector<eng::Vec3> currentRoute(eng::World& world);
// One frame of driving: writes the controls of the player's truck. False when there is
// no truck with a controller to drive.
bool driveOneFrame(eng::World& world, Autopilot& pilot);
// Takes the hands off: no throttle, full brake.
void releaseControls(eng::World& world);

}  // namespace app
