// The main menu's camera: circles the truck yard slowly (in real time, so a frozen quit
// dialog does not stop it), always looking at the yard's centre.
#pragma once

#include "engine/core/object.h"

namespace content {

class YardOrbit : public eng::Component {
  HR_COMPONENT(YardOrbit)
 public:
  eng::Vec3 centre{0, 1.5f, 0};
  float distance = 17, height = 5;
  float degreesPerSecond = 6;
  float yaw = 150;  // degrees about the centre; 0 = on +Z
  void lateUpdate() override;
};

}  // namespace content
