// The gameplay camera: rides behind and above the player's truck, whichever truck that is.
#pragma once

#include "engine/core/object.h"

namespace content {

class ChaseCamera : public eng::Component {
  HR_COMPONENT(ChaseCamera)
 public:
  float distance = 14, height = 6, smoothing = 4;
  void lateUpdate() override;

 private:
  bool placed_ = false;
};

}  // namespace content
