// A checkpoint: remembers itself as the last one the truck passed; Reset() builds a new
// truck of the selected model there, carrying the level's cargo.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

class SpotPoint : public eng::Component {
  HR_COMPONENT(SpotPoint)
 public:
  std::vector<eng::ObjectRef> playerPrefabs;
  std::string tagToCheck = "Player";

  // Shared by every checkpoint of the running game.
  static inline eng::ObjectRef lastPoint;
  static inline eng::ObjectRef moto;
  static inline int levelNo = 0;

  void start() override;
  void onTriggerEnter(eng::Collider& other) override;
  static void Reset();
};
