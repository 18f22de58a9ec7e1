#include "content/areas.h"
#include "content/game_setup.h"
#include "engine/core/world.h"

namespace content {

void installAds(eng::World& world, const Settings& settings) {
  (void)world;
  (void)settings;
}

}  // namespace content
