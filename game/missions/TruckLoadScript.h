// On each cargo model: the load touching failure ground or water fails the level and
// removes the truck.
#pragma once

#include <string>

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"

class TruckLoadScript : public eng::Component {
  HR_COMPONENT(TruckLoadScript)
 public:
  eng::ObjectRef Player;

  void update() override;
  void onCollisionEnter(eng::Collision& c) override;
  void FailedLevel();
  // The cargo-loss failure: the level fails and the truck goes, both 2 s later; `why` is
  // what the failed panel says (empty: the load fell on the rocks).
  void LoseLoad(std::string why = {});

 private:
  std::string lossReason_;
  eng::TagWatch player_{"Player"};
};
