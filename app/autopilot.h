// The autopilot: the route driver (platform/vehicle/route_driver.h) at the wheel of the
// player's truck on the level's route, with eyes for the traffic ahead.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "platform/vehicle/route_driver.h"

namespace eng { class World; class Object; }

namespace app {

using Autopilot = platform::RouteDriver;

// The player's truck: the first object tagged "Player".
eng::Object* playerTruck(eng::World& world);
// The route of the level being played (the active level's route), empty when none.
std::vector<eng::Vec3> currentRoute(eng::World& world);
// How far ahead of the truck (along `dir` from its nose, over its width) the nearest
// traffic vehicle is, within `range` metres; infinity when none.
float trafficGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range);
// How far ahead of the truck's nose the barrier of a closing level crossing is, within
// `range` metres along `dir`; infinity when none.
float crossingGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range);
// Traffic vehicles (tagged "trafic") active in the scene.
int trafficCount(eng::World& world);
// One frame of driving: writes the controls of the player's truck. False when there is
// no truck with a controller to drive.
bool driveOneFrame(eng::World& world, Autopilot& pilot);
// Takes the hands off: no throttle, full brake.
void releaseControls(eng::World& world);

}  // namespace app
