// The traffic of the gameplay scene, built from content/traffic/level_NN.json under each
// level's object, and the bumper that makes traffic stop for the player's truck.
#pragma once

#include "engine/core/math.h"

namespace eng { class World; class Object; }

namespace content::gameplay {

// Adds a "Traffic" child to `level` (level number `number`) with its vehicles, junction
// guards and straightening volumes; a level without a traffic file gets none.
void buildLevelTraffic(eng::World& w, eng::Object& level, int number);
// A trigger around the truck tagged "collider": the front sensor of every traffic vehicle
// stops for it. `size` is the truck body's box (centred `center`).
void addTrafficBumper(eng::World& w, eng::Object& truck, eng::Vec3 size, eng::Vec3 center);

}  // namespace content::gameplay
