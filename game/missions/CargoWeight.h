// On the player's truck: the load weighs. While the truck is held (at a yard, behind a
// panel) its body takes the mass of the truck plus whatever cargo is on the bed, so the
// loaded truck pulls away, brakes and corners heavier after the loading yard.
#pragma once

#include "engine/core/object.h"

class CargoWeight : public eng::Component {
  HR_COMPONENT(CargoWeight)
 public:
  float emptyMass = 0;  // kg; the truck's own, taken at start when left at 0

  void start() override;
  void update() override;
  // Kilograms of one load of a cargo slot (0 wood .. 6 barrel); 0 outside.
  static float cargoKilograms(int slot);
  float currentMass() const;
};
