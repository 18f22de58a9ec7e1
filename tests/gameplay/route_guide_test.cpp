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

TEST(RouteGuide, MapLineIsCutAtTheMapEdge) {
  struct Case { eng::Vec2 a, b; bool shown; eng::Vec2 wantA, wantB; };
  const Case cases[] = {
      {{-5, 0}, {5, 0}, true, {-5, 0}, {5, 0}},        // inside: kept whole
      {{0, 0}, {20, 0}, true, {0, 0}, {10, 0}},        // leaves the map: cut at the edge
      {{-20, -20}, {20, 20}, true, {-10, -10}, {10, 10}},  // crosses it corner to corner
      {{-20, 15}, {20, 15}, false, {}, {}},            // passes above it
      {{12, 0}, {12, 0}, false, {}, {}},               // a point outside
  };
  for (const Case& c : cases) {
    eng::Vec2 a = c.a, b = c.b;
    ASSERT_EQ(RouteGuide::clipToSquare(a, b, 10), c.shown) << c.a.x << "," << c.a.y;
    if (!c.shown) continue;
    EXPECT_NEAR(a.x, c.wantA.x, 1e-4f);
    EXPECT_NEAR(a.y, c.wantA.y, 1e-4f);
    EXPECT_NEAR(b.x, c.wantB.x, 1e-4f);
    EXPECT_NEAR(b.y, c.wantB.y, 1e-4f);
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
