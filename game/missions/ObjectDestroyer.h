// A scene object that goes a few seconds after the truck touches it.
#pragma once

#include "engine/core/object.h"

class ObjectDestroyer : public eng::Component {
  HR_COMPONENT(ObjectDestroyer)
 public:
  void onTriggerEnter(eng::Collider& other) override;
};
