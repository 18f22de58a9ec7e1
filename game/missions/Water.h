// On the truck's root: drowning fails the level, and it holds the passenger group that
// loading shows and delivery hides.
#pragma once

#include "engine/core/object.h"

class Water : public eng::Component {
  HR_COMPONENT(Water)
 public:
  eng::ObjectRef passengers;

  void onTriggerEnter(eng::Collider& other) override;
};
