// A pass-through volume that counts the truck's passes through "respawn" volumes.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

class RespawnBus : public eng::Component {
  HR_COMPONENT(RespawnBus)
 public:
  void awake() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  // The line logged every frame, formatted again only when the store has changed.
  char line_[48] = {};
  uint64_t lineRevision_ = 0;  // no store has revision 0
};
