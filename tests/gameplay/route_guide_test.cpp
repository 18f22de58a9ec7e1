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
