// The autopilot: the route driver (platform/vehicle/route_driver.h) at the wheel of the
// player's truck on the level's route, with eyes for the traffic ahead.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/kept_lookup.h"
#include "engine/core/math.h"
#include "platform/vehicle/route_driver.h"

namespace eng { class World; class Object; class RigidBody; class BoxCollider; }

namespace app {

// Where the parents of the traffic put a car, as one affine map in double, kept between
// frames while none of them moves (they are the level's fixed groups). It only decides
// which cars are surely out of reach of the traffic rays; a car that may be near is
// measured with its transform's own float walk, so the rays cast are the same.
struct ParentChain {
  static constexpr int kDepth = 8;  // deeper chains are built again every frame
  const eng::Object* parent = nullptr;
  uint64_t seq[kDepth]{};  // the objects up the chain, by creation number
  uint64_t version = 0;    // the parent's transform version when built
  int depth = 0;
  double m[3][3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, t[3]{};
  double scale[3]{1, 1, 1};  // the product of the parents' scales
  double growth = 1;         // how much the chain can stretch a length
  double reach = 0;          // how far the parents' offsets can carry a point
  double rounding = 1e-4;    // the float walk's rounding, per metre it carries
  double norm = 1;           // how much the map can stretch a move (its Frobenius norm)
  uint64_t checkedIn = 0;    // the last call it was checked in
  uint64_t build = 0;        // which build of the chains this is
};
// What is kept of a car at a place in the list of awake traffic: its box, found once for
// the car (eng::KeptComponent), and, when it was found surely
// out of reach, by how much: while it has moved less than that (allowing for the rays'
// own moves since), it still is, and is passed over unmeasured.
struct CarMemo {
  const void* traffic = nullptr;
  uint64_t sequence = 0;  // the car object's
  eng::KeptComponent<eng::BoxCollider> box;
  bool out = false;  // the rest holds only while this is set
  eng::Vec3 centre{}, size{}, scale{}, at{};  // the box, the car's own scale and place then
  uint64_t chainBuild = 0;
  double travel = 0;  // the rays' travel then
  double budget = 0;  // what the excess leaves for the moves since
  double perMetre = 0;  // what each metre the car moves takes of it
};
struct TrafficParents {
  static constexpr int kChains = 4;
  ParentChain chains[kChains];
  int known = 0;
  uint64_t call = 0;
  uint64_t builds = 0;
  std::vector<CarMemo> cars;  // by place in the list of awake traffic
  // How far the middle ray's ends have moved, summed over the calls.
  double travel = 0;
  double from[3]{}, end[3]{};
  bool raysKnown = false;
  const eng::World* world = nullptr;  // the memos are of this world's cars
};

// The truck's parts the autopilot reads, found once for the truck.
struct TruckParts {
  eng::KeptComponent<platform::TruckController> controller;
  eng::KeptComponent<eng::RigidBody> body;
  eng::KeptComponent<eng::BoxCollider> box;
};

// The route driver at the wheel, with what it keeps between frames about the truck and
// the traffic.
class Autopilot : public platform::RouteDriver {
 public:
  using RouteDriver::RouteDriver;
  TruckParts truckParts;
  TrafficParents trafficParents;
};

// The player's truck: the first object tagged "Player".
eng::Object* playerTruck(eng::World& world);
// The route of the level being played (the active level's route), empty when none.
std::vector<eng::Vec3> currentRoute(eng::World& world);
// How far ahead of the truck (along `dir` from its nose, over its width) the nearest
// traffic vehicle is, within `range` metres; infinity when none.
float trafficGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range);
// The same, with what is kept about the traffic from the last call (as the autopilot asks).
float trafficGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range, TrafficParents& kept);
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
