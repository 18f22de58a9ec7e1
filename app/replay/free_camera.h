// The free camera of a replay being watched: it circles the truck at the player's
// bidding instead of chasing it. A drag (mouse or one finger) or the arrows turn it round
// the truck, the wheel, a pinch or - and = bring it nearer or further, a right-button or
// two-finger drag slides it aside. F switches it on and off; any drag switches it on; C
// goes back to the chase views.
#pragma once

#include "engine/core/math.h"

namespace eng { class Input; class World; }

namespace app::replay {

class FreeCamera {
 public:
  static constexpr float kMinDistance = 4, kMaxDistance = 120, kMinPitch = 3, kMaxPitch = 85;

  bool on() const { return on_; }
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float distance() const { return distance_; }
  eng::Vec3 pan() const { return pan_; }

  // One frame of the player's hands (`dt` in real seconds, the replay may be paused).
  void steer(const eng::Input& in, float dt);
  // After the world's step: puts the scene's driving camera at the free view of the
  // truck, clear of the ground, starting from where the chase view was. Nothing while off.
  void place(eng::World& w);

 private:
  void switchOn();
  void slide(eng::Vec2 pixels);
  bool on_ = false, rightHeld_ = false;
  bool fromChase_ = false;  // just switched on: it starts where the chase view was
  float yaw_ = 0, pitch_ = 25, distance_ = 22;  // degrees round the truck, metres away
  eng::Vec3 pan_{};                              // the point looked at, from the truck
  eng::Vec2 lastMouse_{}, lastPinch_{};
  float lastSpread_ = 0;
};

}  // namespace app::replay
