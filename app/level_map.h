// `haulroad --screenshot OUT.png --level N --map`: the level seen from high above, its
// route drawn in, its loading, delivery and finish points and its hazards marked.
#pragma once

namespace eng { class World; }

namespace app {

// Turns the loaded gameplay scene into the map view: a camera looking straight down over
// the whole world, markers laid over the ground, the HUD hidden.
void showLevelMap(eng::World& world, int level);

}  // namespace app
