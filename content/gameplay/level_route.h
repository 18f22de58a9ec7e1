// The way a level is meant to be driven, start to finish line: the autopilot follows it.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace content {

class LevelRoute : public eng::Component {
  HR_COMPONENT(LevelRoute)
 public:
  std::vector<eng::Vec3> points;
};

}  // namespace content
