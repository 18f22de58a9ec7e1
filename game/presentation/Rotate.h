// Circles its object around the player's truck, facing it from a fixed distance.
#pragma once

#include "engine/core/object.h"

class Rotate : public eng::Component {
  HR_COMPONENT(Rotate)
 public:
  eng::ObjectRef target;
  float distance = 10;
  float x = 0;  // yaw, degrees
  float y = 0;  // pitch, degrees; fixed after start

  void start() override;
  void lateUpdate() override;
};
