#include <gtest/gtest.h>

#include <cmath>

#include "game/play/RouteGuide.h"

namespace {

TEST(RouteGuide, DistanceReadsInMetresThenKilometres) {
  const struct { float metres; const char* text; } cases[] = {
      {0, "0 m"}, {4, "0 m"}, {236, "240 m"}, {994, "990 m"}, {1000, "1.0 km"}, {2460, "2.5 km"}};
  for (auto& c : cases) EXPECT_EQ(RouteGuide::distanceLabel(c.metres), c.text) << c.metres;
}

// The map turns with the truck: what lies ahead is up, the driver's right is right.
TEST(RouteGuide, MapPointsTurnWithTheTruck) {
  const float kPi = 3.14159265f;
  const struct { float yaw; eng::Vec2 offset, expect; } cases[] = {
      {0, {0, 10}, {0, 10}},          // facing +Z, a point ahead
      {0, {-10, 0}, {10, 0}},         // facing +Z, the driver's right hand is -X
      {kPi / 2, {10, 0}, {0, 10}},    // facing +X, a point ahead
      {kPi / 2, {0, 10}, {10, 0}},    // facing +X, +Z is on the right
      {kPi, {0, 10}, {0, -10}},       // facing -Z, +Z is behind
  };
  for (auto& c : cases) {
    eng::Vec2 p = RouteGuide::mapPoint(c.offset, c.yaw, 1);
    EXPECT_NEAR(p.x, c.expect.x, 1e-3f) << c.yaw;
    EXPECT_NEAR(p.y, c.expect.y, 1e-3f) << c.yaw;
  }
  EXPECT_NEAR(RouteGuide::mapPoint({0, 10}, 0, 2.5f).y, 25, 1e-3f);
}

}  // namespace

// The target's dot is pulled onto the map's edge, along its own direction, when it is off.
TEST(RouteGuide, TargetDotIsPinnedInsideTheMap) {
  const struct { eng::Vec2 at, want; } cases[] = {
      {{3, -4}, {3, -4}},       // on the map: where it is
      {{20, 0}, {10, 0}},       // off to the right
      {{-30, 15}, {-10, 5}},    // off to the left, above the middle
      {{40, -40}, {10, -10}},   // off past a corner
  };
  for (auto& c : cases) {
    const eng::Vec2 p = RouteGuide::pinInside(c.at, 10);
    EXPECT_NEAR(p.x, c.want.x, 1e-4f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(p.y, c.want.y, 1e-4f) << c.at.x << "," << c.at.y;
  }
}

// The arrow eases the short way round, across the half turn too.
TEST(RouteGuide, ArrowTurnsTheShortWay) {
  const struct { float from, to, k, want; } cases[] = {
      {0, 90, 0.5f, 45}, {170, -170, 0.5f, 180}, {-170, 170, 0.5f, -180}, {10, -30, 1, -30}, {350, 10, 0.5f, 0}};
  for (auto& c : cases) {
    const float got = std::remainder(RouteGuide::turnTowards(c.from, c.to, c.k) - c.want, 360.0f);
    EXPECT_NEAR(got, 0, 1e-3f) << c.from << " to " << c.to;
  }
}

// A piece of the route turns on the map as the route's direction does through mapPoint.
TEST(RouteGuide, MapTurnMatchesTheMapPoints) {
  const float kPi = 3.14159265f;
  for (float yaw : {0.0f, 0.7f, kPi / 2, 2.5f, -1.2f})
    for (float ground : {0.0f, 40.0f, 135.0f, -100.0f}) {
      const float r = ground * kPi / 180;
      eng::Vec2 d = RouteGuide::mapPoint({std::cos(r), std::sin(r)}, yaw, 1);
      float want = std::atan2(d.y, d.x) * 180 / kPi;
      float got = std::remainder(RouteGuide::mapTurnDeg(ground, yaw * 180 / kPi) - want, 360.0f);
      EXPECT_NEAR(got, 0, 1e-2f) << "yaw " << yaw << ", ground " << ground;
    }
}
