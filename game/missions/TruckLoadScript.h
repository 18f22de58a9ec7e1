// On each cargo model: the load touching failure ground or water fails the level and
// removes the truck.
#pragma once

#include "engine/core/object.h"

class TruckLoadScript : public eng::Component {
  HR_COMPONENT(TruckLoadScript)
 public:
  eng::ObjectRef Player;

  void update() override;
  void onCollisionEnter(eng::Collision& c) override;
  void FailedLevel();

 private:
  bool lostInWater_ = false;
};
