// Traffic vehicles by kind: cars, vans, buses and tractors of summer, snowploughs and
// slow lorries of winter. Wheels are separate children (Wheel0..n), so a game component
// can spin each one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng { class World; }

namespace content::art {

struct TrafficShape {
  eng::Vec3 size;  // body box: width, height, length (origin on the ground, centred)
  std::vector<eng::Object*> wheels;
};

// A vehicle of `kind` under `root`; an unknown kind looks like a car. `variant` picks
// the paint.
TrafficShape buildTrafficKind(eng::World& w, eng::Object& root, const std::string& kind, int variant);

}  // namespace content::art
