/*
 * Switches its object's scale between 1.25 and 0.8, half a period each.
 */
#include "content/art/beacon.h"

#include <cmath>

#include "engine/core/world.h"

namespace content::art {

void Beacon::reflect(eng::TypeBuilder<Beacon>& t) { t.field("period", &Beacon::period); }

void Beacon::update() {
  // The floor of 0.05 keeps a zero period from dividing by zero.
  float t = float(std::fmod(world().time().time / std::max(period, 0.05f) + phase, 1.0));
  float s = t < 0.5f ? 1.25f : 0.8f;
  transform().setLocalScale({s, s, s});
}

}  // namespace content::art
