// The loading and unloading scenes of a level: cameras that frame the truck and the cargo
// on every level and, on the cut-scene levels, a crane on the engine's timeline player
// that lifts the cargo onto a copy of the selected truck (and off it again, played
// backwards, at delivery). Also the passengers in the truck's cab.
#pragma once

#include "content/gameplay/level_data.h"

class StartTrigger;
namespace eng { class World; class Object; }

namespace content::gameplay {

// The loading view of `st` (its FadeCamera) and, when the level has one, its cut-scene.
void buildLoadingScene(eng::World& w, eng::Object& loading, StartTrigger& st, const LevelData& d, bool winter);
// The object the delivery point shows while it unloads (its endScene), hidden.
eng::Object& buildUnloadingScene(eng::World& w, eng::Object& delivery, const LevelData& d, bool winter);

// The passengers of a truck `truckLength` long: two figures that climb into the cab
// when `passengers` is shown (at loading), sit, and get out when the truck enters the
// delivery point (which hides them ten seconds later).
void buildPassengers(eng::World& w, eng::Object& passengers, float truckLength);
// Makes the trigger volume `point` send the passengers of the truck entering it out.
void addPassengersExit(eng::Object& point);

}  // namespace content::gameplay
