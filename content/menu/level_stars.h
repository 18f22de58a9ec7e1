// The stars a level button shows under its number: the best won in that level, from the
// player's records; none while the level is locked or not yet completed.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace content {

class LevelStars : public eng::Component {
  HR_COMPONENT(LevelStars)
 public:
  int level = 0;
  eng::ObjectRef row;                       // shown once the level has a record
  std::vector<eng::Ref<eng::Image>> stars;  // three
  void lateUpdate() override;
};

}  // namespace content
