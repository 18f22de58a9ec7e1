// Game time (scaled) and unscaled time, shared by the whole world.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
  double time = 0;           // game seconds since start, advanced by dt * timeScale
  double unscaledTime = 0;   // real seconds since start
  float deltaTime = 0;       // this frame's game step
  float unscaledDeltaTime = 0;
  float timeScale = 1;       // global; 0 and 1e-6 both freeze play
  uint64_t frameCount = 0;
  static constexpr float kFixedStep = 0.02f;  // physics step, in game seconds
  static constexpr float kMaxFrameStep = 0.1f;  // a slow frame advances at most this much
};

}  // namespace eng
