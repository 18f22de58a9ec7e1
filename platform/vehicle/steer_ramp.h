// Steering from controls that are only on or off (keys, on-screen buttons): the steer
// value ramps in over about 0.3 s, comes back to centre twice as fast, and reaches less
// far the faster the truck goes, so a tap corrects and a hold turns without spinning.
// The player's sensitivity (1 = as tuned) scales both the reach and how fast it ramps.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

class SteerRamp {
 public:
  static constexpr float kRampSeconds = 0.3f;   // 0 to full reach
  static constexpr float kEaseKmh = 60;         // at this speed a hold reaches half way
  static constexpr float kLeastReach = 0.25f;

  // The farthest a held control steers at this speed (1 at standstill).
  static float reach(float speedKmh) {
    float v = std::fabs(speedKmh);
    return std::max(kLeastReach, 1.0f / (1.0f + v / kEaseKmh));
  }
  // `input` is -1..1 as pressed; returns the steer value to write this frame.
  float step(float input, float speedKmh, float dt, float sensitivity = 1.0f) {
    float target = std::clamp(input, -1.0f, 1.0f) * std::min(1.0f, reach(speedKmh) * sensitivity);
    bool back = std::fabs(target) < std::fabs(value_) || target * value_ < 0;
    float rate = (back ? 2.0f : 1.0f) * sensitivity / kRampSeconds;
    float d = target - value_, most = rate * std::max(dt, 0.0f);
    value_ = std::fabs(d) <= most ? target : value_ + std::copysign(most, d);
    return value_;
  }
  float value() const { return value_; }
  // An analog steer (stick, tilt, wheel) under the same sensitivity.
  static float scaled(float steer, float sensitivity) { return std::clamp(steer * sensitivity, -1.0f, 1.0f); }
  void reset() { value_ = 0; }

 private:
  float value_ = 0;
};

}  // namespace platform
