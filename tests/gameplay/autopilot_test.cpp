#include <gtest/gtest.h>

#include <limits>

#include "app/autopilot.h"

namespace {

// An L-shaped route: 100 m north, a 90-degree turn, 100 m east.
std::vector<eng::Vec3> lRoute() {
  std::vector<eng::Vec3> r;
  for (int i = 0; i <= 10; ++i) r.push_back({0, 0, float(i) * 9});
  for (int k = 1; k < 6; ++k) {
    float a = float(k) / 6 * eng::kPi / 2;
    r.push_back({10 - 10 * std::cos(a), 0, 90 + 10 * std::sin(a)});
  }
  for (int i = 0; i <= 10; ++i) r.push_back({10 + float(i) * 9, 0, 100});
  return r;
}

TEST(Autopilot, SlowsDownBeforeTheCornerAndCruisesOnTheStraight) {
  app::Autopilot pilot(lRoute());
  float straight = pilot.targetSpeedAt(10, 10);
  float beforeCorner = pilot.targetSpeedAt(80, 10);
  float inCorner = pilot.targetSpeedAt(100, 5);
  EXPECT_GT(straight, beforeCorner);
  EXPECT_GT(beforeCorner, inCorner);
  EXPECT_LT(inCorner, 6.0f);
  EXPECT_GT(pilot.targetSpeedAt(140, 5), inCorner);  // speeds up again after it
}

TEST(Autopilot, SteersTowardTheLineAndBrakesAtTheEnd) {
  app::Autopilot pilot(lRoute());
  const eng::Vec3 fwd{0, 0, 1}, right{1, 0, 0};
  // Left of the line (at negative x, right = +x): steer right, and the reverse.
  EXPECT_GT(pilot.controlsFor({-3, 0, 20}, fwd, right, 5).steer, 0.1f);
  app::Autopilot other(lRoute());
  EXPECT_LT(other.controlsFor({3, 0, 20}, fwd, right, 5).steer, -0.1f);
  // Standing at the start: throttle, no brake.
  app::Autopilot fresh(lRoute());
  auto c = fresh.controlsFor({0, 0, 0}, fwd, right, 0);
  EXPECT_GT(c.throttle, 0.2f);
  EXPECT_EQ(c.brake, 0);
  // At the end of the route: stop.
  auto end = fresh.controlsFor({100, 0, 100}, {1, 0, 0}, {0, 0, -1}, 4);
  EXPECT_EQ(end.throttle, 0);
  EXPECT_EQ(end.brake, 1);
}

TEST(Autopilot, FindsTheRouteAgainAfterARespawnFarAhead) {
  app::Autopilot pilot(lRoute());
  pilot.controlsFor({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0);
  EXPECT_LT(pilot.progress(), 1);
  pilot.controlsFor({60, 0, 100}, {1, 0, 0}, {0, 0, -1}, 0);
  EXPECT_NEAR(pilot.progress(), pilot.routeLength() - 40, 3);
}

// The look-ahead walks the route from the segment the driver last tracked; where that walk
// starts must not change the answer (a driver at the start and one tracked to the far end
// plan the same speed for every point).
TEST(Autopilot, PlansTheSameSpeedWhereverItLastTrackedTheRoute) {
  app::Autopilot atStart(lRoute()), atEnd(lRoute());
  atEnd.controlsFor({100, 0, 100}, {1, 0, 0}, {0, 0, -1}, 0);
  ASSERT_GT(atEnd.progress(), atEnd.routeLength() - 1);
  for (float m : {0.0f, 3.3f, 62.5f, 88.0f, 97.25f, 110.0f, 150.0f, 199.0f})
    for (float v : {0.0f, 6.0f, 13.0f}) {
      EXPECT_EQ(atStart.targetSpeedAt(m, v), atEnd.targetSpeedAt(m, v)) << m << " m at " << v << " m/s";
      EXPECT_EQ(atStart.pointAt(m), atEnd.pointAt(m));
    }
}

}  // namespace

// Traffic ahead: the driver slows to stop short of it, holds the brake when it is close,
// and after waiting long for a vehicle that does not move it backs off, then waits again.
TEST(Autopilot, SlowsForTrafficAheadAndBacksOffWhenItWaitsTooLong) {
  const eng::Vec3 fwd{0, 0, 1}, right{1, 0, 0};
  app::Autopilot clear(lRoute()), slowed(lRoute());
  slowed.seeAhead(12, 0.1f);
  EXPECT_GT(clear.controlsFor({0, 0, 20}, fwd, right, 10).throttle, 0);
  auto c = slowed.controlsFor({0, 0, 20}, fwd, right, 10);
  EXPECT_EQ(c.throttle, 0);
  EXPECT_GT(c.brake, 0);
  app::Autopilot waiting(lRoute());
  float backing = 0;
  for (int i = 0; i < 100; ++i) {  // 10 s behind a vehicle 3 m ahead
    waiting.seeAhead(3, 0.1f);
    auto k = waiting.controlsFor({0, 0, 20}, fwd, right, 0);
    if (i < 35) {
      EXPECT_EQ(k.brake, 1) << i;
    }
    if (k.throttle < 0) backing += 0.1f;
  }
  EXPECT_NEAR(backing, 2.5f, 0.25f);
}

// A closing crossing: one it can stop for in comfort it waits at for as long as it takes,
// never backing off; one it sees too late it drives on through, and keeps to that choice
// as the gap shrinks.
TEST(Autopilot, WaitsAtAClosingCrossingItCanStopForAndDrivesThroughOneItCannot) {
  const eng::Vec3 fwd{0, 0, 1}, right{1, 0, 0};
  app::Autopilot waiting(lRoute());
  for (int i = 0; i < 300; ++i) {  // 30 s at the barrier
    waiting.seeAhead(std::numeric_limits<float>::infinity(), 0.1f);
    waiting.seeStop(3);
    auto k = waiting.controlsFor({0, 0, 20}, fwd, right, 0);
    ASSERT_GE(k.throttle, 0) << i;
    ASSERT_EQ(k.brake, 1) << i;
  }
  app::Autopilot late(lRoute());
  for (float gap : {12.0f, 8.0f, 4.0f, 1.0f}) {
    late.seeStop(gap);
    auto k = late.controlsFor({0, 0, 20 + 12 - gap}, fwd, right, 12);
    EXPECT_EQ(k.brake, 0) << gap;
  }
  app::Autopilot early(lRoute());
  early.seeStop(25);
  EXPECT_GT(early.controlsFor({0, 0, 10}, fwd, right, 12).brake, 0);
}
