// The level's finish line: the truck stops dead in it and the level completes.
#pragma once

#include "engine/core/object.h"

class FinishLine : public eng::Component {
  HR_COMPONENT(FinishLine)
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void levelPass();
};
