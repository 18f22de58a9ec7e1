// Traffic reactions: vehicles hold their heading and roll, stop for obstacles and for
// traffic in detection volumes (wheels stop with them), and straightening volumes take
// their roll away.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "platform/waypoints/parent_frame.h"

namespace eng { class Collider; }

class Traffic : public eng::Component {
  HR_COMPONENT(Traffic)
 public:
  eng::Vec3 initRotation{};     // yaw and roll held; pitch refreshed every frame
  eng::Vec3 currentRotation{};  // as read at the last frame

  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
  // A hard hit by the player's truck knocks its load off (the cargo-loss failure).
  void onCollisionEnter(eng::Collision& c) override;

  static constexpr float kHardHit = 12;    // relative speed, metres per second (43 km/h)
  static constexpr float kStuckWait = 3;   // game seconds inside the truck before moving on

 private:
  void freeFromTruck();
  void moveOnFrom(eng::Object& stopper);
  std::vector<eng::ObjectRef> stoppers_;  // "collider" objects in trigger contact, once per contact
  uint64_t readVersion_ = ~0ull;          // transform version when currentRotation was read
  // The last rotation turned into angles, and those angles: a follower on a straight leg
  // moves the vehicle every frame but leaves its rotation as it was.
  eng::Quat readRotation_{};
  eng::Vec3 readEuler_{};
  bool readKnown_ = false;
  // The local rotation that rotation was read from, in the parent frame stamped so: while
  // both hold, the world rotation is the same without walking up the parents for it.
  eng::Quat readLocal_{};
  uint64_t readStamp_ = 0;
  platform::ParentFrame frame_;
  eng::Vec3 eulerAngles();
  bool held_ = false;                     // the last update set the rotation
  bool followerTurns_ = false;            // its path follower faces it the way it goes
  float stuck_ = 0;                       // game seconds the body has been inside one
};

class ToDetect : public eng::Component {
  HR_COMPONENT(ToDetect)
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
};

class StopZAxisRotation : public eng::Component {
  HR_COMPONENT(StopZAxisRotation)
 public:
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

 private:
  void straighten(eng::Collider& other);
};

class TyreRotation : public eng::Component {
  HR_COMPONENT(TyreRotation)
 public:
  float speed = 0;  // the first frame's duration: the spin step is fixed per frame
  void start() override;
  void update() override { wheelrotate(); }
  void wheelrotate();

 private:
  // The turn one step makes, worked out again only when `speed` changes: every wheel of
  // the traffic turns every frame.
  eng::Quat step_{};
  float stepFor_ = 0;
  bool stepKnown_ = false;
};

// Stops or restarts the wheels of a vehicle: every TyreRotation on it and its active
// children.
void setWheelsSpinning(eng::Object& vehicle, bool spinning);

// Puts stop lines (ToDetect volumes) in place, or lifts them `liftHeight` metres away:
// lifting ends their contacts, so the vehicles they held drive on. `holding` is where they
// are; nothing moves unless `hold` differs from it.
void holdStopLines(std::vector<eng::ObjectRef>& lines, bool& holding, bool hold, float liftHeight);

// A junction, crossing or narrow place that holds traffic while the player's truck is in
// it: its own trigger volume senses the truck, and its stop lines (ToDetect volumes on the
// approaches) are put in place then. Lifting a stop line away (instead of hiding it) ends
// its contacts, so the vehicles it held drive on.
class JunctionGuard : public eng::Component {
  HR_COMPONENT(JunctionGuard)
 public:
  std::vector<eng::ObjectRef> stopLines;
  float liftHeight = 50;  // metres above its place while the junction is clear

  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
  bool holding() const { return holding_; }

 private:
  void setHolding(bool hold);
  eng::ObjectRef truck_;
  int contacts_ = 0;
  bool holding_ = true;  // as built: in place
};
