// How much each winter surface holds a tyre, and the frozen lake. Grip is a share of the
// tyres' own (summer ground is 1); the wheels read it from the collider under them.
#pragma once

#include "content/gameplay/road_network.h"
#include "engine/core/object.h"

namespace eng { class World; }

namespace content::gameplay {

inline constexpr float kSnowGrip = 0.7f;      // packed snow on the roads and the ground
inline constexpr float kIcyDeckGrip = 0.45f;  // a bridge deck freezes before the road does
inline constexpr float kLakeIceGrip = 0.3f;   // bare ice on the lake

// Rings of the frozen lake, in metres from its centre: ice that carries a truck from the
// shore out to kThinIceRadius, thin ice inside it that a truck falls through.
inline constexpr float kThinIceRadius = 28;
inline constexpr float kShoreIceBeyondBank = 4;  // the shore ice reaches under the bank's slope

// Winter's lake: shore ice to drive on at the water's surface and thin ice further out,
// a "water" volume the truck breaks into (the water failure follows).
void buildFrozenLake(eng::World& w, eng::Object& lake, const WaterBody& b, float surfaceHeight);

}  // namespace content::gameplay
