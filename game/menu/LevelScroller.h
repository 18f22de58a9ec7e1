// Pages through groups of level buttons: Next stops at the last page, Previous wraps.
#pragma once

#include <vector>

#include "engine/core/object.h"

class LevelScroller : public eng::Component {
  HR_COMPONENT(LevelScroller)
 public:
  std::vector<eng::ObjectRef> levels;  // the pages, in order
  int currentLevel = 0;

  void OnClickNext();
  void OnClickPrevious();
};
