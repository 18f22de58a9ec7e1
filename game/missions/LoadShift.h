// On the player's truck: the load is strapped, not welded. Rough driving (hard cornering,
// harsh braking, a hard landing, a knock against something) slides it across the bed a
// little at a time; a load that has slid all the way goes over the side and the level's
// cargo-loss failure runs. Driving calmly moves it not at all, and what has slid stays
// slid. The share slid shows on the HUD and the load sits off-centre by as much.
#pragma once

#include "engine/core/object.h"

class LoadShift : public eng::Component {
  HR_COMPONENT(LoadShift)
 public:
  // What the straps hold without moving, in g: across and braking together, and a jolt
  // upwards (a landing, a kerb taken fast).
  float hold = 0.55f;
  float joltHold = 1.6f;
  float slidePerGSecond = 1.0f;  // share of the limit slid per second and g beyond the hold
  float knockFrom = 3.0f;        // m/s: a hit softer than this moves nothing
  float knockShare = 0.08f;      // share slid per m/s of a hit beyond knockFrom
  float furthest = 0.45f;        // metres the load sits off-centre when it goes

  void update() override;
  void onCollisionEnter(eng::Collision& c) override;
  // 0 (in place) .. 1 (over the side).
  float shift() const { return shift_; }
  bool shed() const { return shed_; }
  bool carrying() const { return activeLoad() != nullptr; }

 private:
  void slide(float amount, eng::Vec3 push);
  void show();
  eng::Object* activeLoad() const;
  eng::Vec3 lastVelocity_{};
  eng::Vec3 sideways_{};  // where the load has gone, in the truck's frame (x across, z along)
  float window_ = 0;
  float calmFor_ = 0;  // seconds left in which a jolt is traffic's to judge
  bool measuring_ = false;
  float shift_ = 0;
  bool shed_ = false;
};
