// A flashing beacon: the lamp pulses in size (it shares its material, so it still batches).
#pragma once

#include "engine/core/object.h"

namespace content::art {

class Beacon : public eng::Component {
  HR_COMPONENT(Beacon)
 public:
  float period = 1.0f;  // seconds per flash
  float phase = 0;      // 0..1
  void update() override;
};

}  // namespace content::art
