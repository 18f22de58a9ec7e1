// A level crossing: a railway across a road of the route, a train on a timetable loop,
// red lamps and barriers. The crossing object's local +Z is the way the road runs, +X the
// line. From the lamps coming on until the barriers are up again, stop lines (ToDetect
// volumes on both approaches) hold the traffic; the barriers go down once the truck is
// off the crossing and are solid only while down. The train is kinematic and "failed":
// a truck it catches is lost, loaded or not.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/object.h"

namespace eng { class World; }

namespace content {

struct TrafficCrossing;

// One turn of the timetable, in seconds from the lamps coming on.
struct CrossingTimes {
  static constexpr float kWarning = 4;   // lamps alone, before the barriers move
  static constexpr float kLowering = 2;  // barriers down (or up)
  static constexpr float kMargin = 3;    // barriers down before the train reaches the road
  static constexpr float kRoadHalf = 5;  // the train is at the road this far from its middle
  float speed = 16;        // m/s
  float trainLength = 70;  // metres

  float trainAtRoad() const { return kWarning + kLowering + kMargin; }
  float trainClear() const { return trainAtRoad() + (trainLength + 2 * kRoadHalf) / speed; }
  float raiseAt() const { return trainClear() + 1; }
  float openAt() const { return raiseAt() + kLowering; }
  // Where the train's front is along the line at `t` (0 is the road's middle).
  float frontAt(float t) const { return -kRoadHalf + speed * (t - trainAtRoad()); }

  static float lengthOf(int wagons);
  // How long the crossing stays closed each turn: the period must be longer.
  static float closedFor(const TrafficCrossing& c);
};

class LevelCrossing : public eng::Component {
  HR_COMPONENT(LevelCrossing)
 public:
  float period = 75;     // seconds from one train to the next
  float offset = 0;      // seconds into the timetable at the level's start
  float lineFrom = -100;  // where the line comes out of the hills, metres along it
  float lineTo = 100;     // and goes in again
  float barrierGap = 7;  // the barriers stand this far either side of the line
  CrossingTimes times;

  eng::ObjectRef train;                    // holds the cars
  std::vector<eng::ObjectRef> cars;        // kinematic, each on the rails by itself
  std::vector<float> carBehind;            // each car's middle, metres behind the front
  std::vector<float> carLength;
  std::vector<float> rails;                // top of rail every kRailStep metres from lineFrom
  static constexpr float kRailStep = 2;
  std::vector<eng::ObjectRef> barriers;    // pivots; the arm's collider is on its child 1
  std::vector<float> barrierYaw;           // each pivot's yaw: its arm reaches along its +X
  std::vector<eng::ObjectRef> lamps;       // lit lamps, A and B of each sign in turn
  std::vector<eng::ObjectRef> stopLines;   // ToDetect volumes for the traffic
  float liftHeight = 50;                   // stop lines this far up while open

  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

  // The lamps are on: the next train is coming or passing.
  bool closed() const { return phase() < times.openAt(); }
  float barrierDown() const { return down_; }  // 0 up .. 1 down
  bool truckOn() const { return contacts_ > 0; }  // the player's truck is between the barriers
  bool trainOnLine() const;
  float railHeightAt(float x) const;  // top of rail, in the crossing's frame
  // Metres from `nose` to the barrier ahead along `dir`, while closed and `nose` is on
  // the road short of it; infinity otherwise.
  float stopGap(eng::Vec3 nose, eng::Vec3 dir) const;
  // Sets the timetable so that the lamps come on in `seconds` (scenarios, tests).
  void TrainDueIn(float seconds);

 private:
  float phase() const;
  void moveTrain(float t);
  float clock_ = 0;
  float down_ = 0;
  int contacts_ = 0;  // the truck's colliders on the crossing
  eng::ObjectRef truck_;
  bool holding_ = true;  // stop lines as built: in place
};

// The train: a truck it runs into is lost.
class CrossingTrain : public eng::Component {
  HR_COMPONENT(CrossingTrain)
 public:
  void onCollisionEnter(eng::Collision& c) override;
};

namespace gameplay {
// A crossing under `parent`, as described.
void buildLevelCrossing(eng::World& w, eng::Object& parent, const TrafficCrossing& c, int index);
}  // namespace gameplay

}  // namespace content
