// A pass-through volume that counts the truck's passes through "respawn" volumes.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/prefs/pref_reading.h"

class RespawnBus : public eng::Component {
  HR_COMPONENT(RespawnBus)
 public:
  void awake() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  // The line logged every frame, formatted again only when the store has changed.
  eng::PrefReading<std::array<char, 48>> line_;
};
