// The ghost truck: a translucent copy of a truck that follows the poses of an earlier run
// (the level's best), drawn only: no body, no collider, no tag, so nothing in the level
// meets it and the attempt plays as it would without it.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace content::gameplay {

struct GhostPose {
  float t = 0;  // seconds of game time into the run
  eng::Vec3 position;
  eng::Quat rotation;
};

// The pose at `t`, between the two recorded around it; the first before them, the last after.
GhostPose ghostPoseAt(const std::vector<GhostPose>& poses, float t);

class GhostTruck : public eng::Component {
  HR_COMPONENT(GhostTruck)
 public:
  std::vector<GhostPose> poses;
  double startTime = 0;  // game time the run began
  void lateUpdate() override;
};

// A ghost of truck `model` (0..4) under no parent, following `poses` from now on.
eng::Object& spawnGhostTruck(eng::World& w, int model, std::vector<GhostPose> poses);

}  // namespace content::gameplay
