// A developer scene (build index 97) that shows every piece of art: terrain with its
// splat layers, a road, river, bridge, yard with signs, houses, forest, the five trucks
// and seven loads, traffic, the sky of the current level, and a driving HUD. Level 16
// and above dress it for winter. The player's truck drives itself along the road.
#pragma once

#include "engine/core/object.h"

namespace eng { class World; }

namespace content {

constexpr int kRenderSandboxScene = 97;

// Moves its object along the road at `speed` (a stand-in driver for looking at art).
class SandboxCruise : public eng::Component {
  HR_COMPONENT(SandboxCruise)
 public:
  float speed = 9;  // m/s
  float startZ = 40, endZ = 470;
  int presses = 0;
  void Press() { ++presses; }
  void update() override;
};

void buildRenderSandbox(eng::World& w);
// Height of the sandbox ground (also used by its terrain collider).
float sandboxGround(float x, float z);
float sandboxRoadX(float z);

}  // namespace content
