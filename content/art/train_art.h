// The railway of a level crossing: track, a locomotive and its wagons, the crossing's
// boards with their red lamps and the striped barrier arms. The line runs along local X.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace eng { class World; }

namespace content::art {

// Ballast (a bank where the ground falls away), sleepers and two rails along a profile:
// `heights[i]` is the top of rail at x = from + i * step.
constexpr float kRailTop = 0.35f;  // above the ballast's foot
void buildTrack(eng::World& w, eng::Object& parent, float from, float step, const std::vector<float>& heights);
// A tunnel mouth where the line (top of rail `height`) runs into a hill at x = `at`;
// `dir` (+1 or -1) is the way into the hill.
void buildTunnelMouth(eng::World& w, eng::Object& parent, float at, float height, float dir);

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
