// The railway of a level crossing: track, a locomotive and its wagons, the crossing's
// boards with their red lamps and the striped barrier arms. The line runs along local X.
#pragma once

#include "engine/core/object.h"

namespace eng { class World; }

namespace content::art {

// Ballast, sleepers and two rails from x = -halfLength to +halfLength, top of rail at
// y = kRailTop.
constexpr float kRailTop = 0.35f;
void buildTrack(eng::World& w, eng::Object& parent, float halfLength);

// One car of the train, origin on the rails' top, centred; it faces +X. Returns its box
// (x: length, y: height, z: width).
eng::Vec3 buildTrainCar(eng::World& w, eng::Object& parent, bool locomotive, int variant);

// A post with the crossed boards and two lamps, facing -Z (the traffic it warns comes
// from there). The lit lamps are the children `lampA` and `lampB` return.
struct CrossingSign {
  eng::Object* lampA = nullptr;
  eng::Object* lampB = nullptr;
};
CrossingSign buildCrossingSign(eng::World& w, eng::Object& parent);

// A barrier arm `length` metres long, red and white, reaching along +X from its pivot.
void buildBarrierArm(eng::World& w, eng::Object& pivot, float length);

}  // namespace content::art
