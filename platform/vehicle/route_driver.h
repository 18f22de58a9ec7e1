// The route driver: drives a truck along a route, as a careful driver would. It follows
// the line a little ahead of the truck, slows down before curves and for traffic ahead,
// and backs off when it has waited long for a vehicle that waits for it. It only ever
// writes the truck's control struct, like the on-screen controls (the player's driver)
// do; the autopilot, traffic and cut-scene copies use it side by side with them.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "platform/vehicle/truck_controller.h"

namespace platform {

class RouteDriver {
 public:
  struct Tuning {
    float cruiseSpeed = 13;     // m/s on straight road
    float minSpeed = 4;         // m/s through the tightest corner
    float lateralAccel = 2.2f;  // m/s^2 allowed in curves
    float braking = 2.5f;       // m/s^2 the look-ahead for curves plans with
    float maxSteerDeg = 32;     // road-wheel angle at full lock
  };

  explicit RouteDriver(std::vector<eng::Vec3> route);
  RouteDriver(std::vector<eng::Vec3> route, Tuning tuning);

  // The controls for a truck at `position` facing `forward` (right = its right side),
  // moving at `speed` m/s.
  platform::VehicleControls controlsFor(eng::Vec3 position, eng::Vec3 forward, eng::Vec3 right, float speed);
  // What it sees ahead before the next controlsFor: the gap in metres to the nearest
  // vehicle in its way (infinity for none), and the frame's seconds (for waiting).
  void seeAhead(float gap, float dt);
  // A stop line ahead that is closing (a level crossing), metres from the nose; infinity
  // for none. It waits there as long as it takes, without backing off. One it can't stop
  // short of comfortably when it first sees it, it drives on through: stopping hard would
  // leave it standing where the stop line protects.
  void seeStop(float gap) { stopGap_ = gap; }
  // Where it looks for traffic: the way it is about to steer, from the truck's nose.
  eng::Vec3 lookDirection(eng::Vec3 position) const;

  float routeLength() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  float progress() const { return progress_; }  // metres along the route
  // The speed the driver aims at `metres` along the route.
  float targetSpeedAt(float metres, float currentSpeed) const;
  eng::Vec3 pointAt(float metres) const;

 private:
  void track(eng::Vec3 position);
  // A walk along the route in small steps: it keeps the segment it reached and the last
  // point it found, so a look-up near the last one costs little. The points are pointAt's.
  struct Walk {
    size_t segment = 1;  // the first index whose distance along the route is past the point
    float at = std::numeric_limits<float>::quiet_NaN();
    eng::Vec3 point{};
  };
  eng::Vec3 pointNear(float metres, Walk& walk) const;
  // pointAt, walked from the segment last tracked.
  eng::Vec3 pointAhead(float metres) const;
  // The route's direction at `metres`, over 2 m: x and z of the chord.
  eng::Vec2 directionNear(float metres, Walk& walk) const;
  // Whether a look-ahead step surely leaves the planned speed `target` as it is.
  bool surelyNoLower(eng::Vec2 behind, eng::Vec2 ahead, float reach, float target) const;
  bool turnLeavesTarget(double turn, float reach, float target) const;
  bool gentleOver(double near, double far, size_t& first, size_t& last, float reach, float target) const;

  std::vector<eng::Vec3> route_;
  std::vector<float> cumulative_;
  std::vector<double> turnUpTo_;  // the route's turns at its points, summed to each
  double turnSlack_ = 0;          // what the float points' rounding can add to a turn
  struct SegmentCircle { double x, z, half; };  // middle and half length, flat
  std::vector<SegmentCircle> segments_;
  double trackSlack_ = 0;
  Tuning tuning_;
  size_t segment_ = 0;
  float progress_ = 0;
  float gap_ = 1e9f;      // to the traffic ahead
  float waited_ = 0;      // seconds held by it
  float backingOff_ = 0;  // seconds of reversing left
  float stopGap_ = 1e9f;  // to a closing stop line
  bool stopSeen_ = false, stopThrough_ = false;
};

}  // namespace platform
