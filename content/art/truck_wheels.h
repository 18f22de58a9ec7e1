// Turns a vehicle's wheel visuals (children named Wheel0..Wheel5 anywhere below the
// object) with its ground speed, and steers Wheel0 and Wheel1 with the truck's steering.
#pragma once

#include <vector>

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"

namespace platform {
class TruckController;
}

namespace content::art {

class TruckWheels : public eng::Component {
  HR_COMPONENT(TruckWheels)
 public:
  float radius = 0.55f;
  float maxSteerDegrees = 32;
  float spinDegrees = 0;  // current roll angle
  void start() override;
  void lateUpdate() override;

 private:
  std::vector<eng::ObjectRef> wheels_;
  eng::Vec3 last_{};
  bool hasLast_ = false;
  float steer_ = 0;
  eng::KeptComponent<platform::TruckController> truck_;
};

}  // namespace content::art
