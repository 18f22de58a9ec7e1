// A pass-through volume that counts the truck's passes through "respawn" volumes.
#pragma once

#include "engine/core/object.h"

class RespawnBus : public eng::Component {
  HR_COMPONENT(RespawnBus)
 public:
  void awake() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
};
