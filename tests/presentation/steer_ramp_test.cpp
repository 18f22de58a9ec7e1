// The steering ramp of on/off controls: how fast a hold reaches its target, how far it
// reaches with speed, and that letting go centres it faster than it came.
#include <gtest/gtest.h>

#include "platform/vehicle/steer_ramp.h"

namespace {

// Seconds of holding `input` at `kmh` until the ramp's value reaches `level`.
float secondsTo(platform::SteerRamp& r, float input, float kmh, float level, float dt = 1.0f / 60) {
  float t = 0;
  while (t < 5 && std::fabs(r.value() - level) > 1e-4f) {
    r.step(input, kmh, dt);
    t += dt;
  }
  return t;
}

TEST(SteerRamp, HoldRampsInOverAThirdOfASecondAndReachesLessWithSpeed) {
  struct Case {
    float kmh, reach, seconds;
  };
  const Case cases[] = {{0, 1.0f, 0.3f}, {60, 0.5f, 0.15f}, {180, 0.25f, 0.075f}, {1000, 0.25f, 0.075f}};
  for (const Case& c : cases) {
    platform::SteerRamp r;
    EXPECT_NEAR(platform::SteerRamp::reach(c.kmh), c.reach, 1e-4f) << c.kmh;
    EXPECT_NEAR(secondsTo(r, 1, c.kmh, c.reach), c.seconds, 1.5f / 60) << c.kmh;
    EXPECT_NEAR(r.step(-1, -c.kmh, 0), c.reach, 1e-4f) << "reverse speeds ease the same; dt 0 holds";
  }
}

TEST(SteerRamp, LettingGoOrReversingCentresTwiceAsFast) {
  platform::SteerRamp r;
  secondsTo(r, 1, 0, 1);
  EXPECT_NEAR(secondsTo(r, 0, 0, 0), 0.15f, 1.5f / 60);
  secondsTo(r, 1, 0, 1);
  // Through the centre at the quick rate, then out to the other side at the normal one.
  EXPECT_NEAR(secondsTo(r, -1, 0, -1), 0.15f + 0.3f, 2.0f / 60);
  EXPECT_FLOAT_EQ(r.step(-7, 0, 1), -1) << "input is clamped";
}

}  // namespace
