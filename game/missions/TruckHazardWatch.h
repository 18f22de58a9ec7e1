// On the player's truck: what the load alone cannot notice. A loaded truck that touches
// "failed" ground or a clearance bar loses its load (the chassis often gets there before
// the load does), and one driven into anything hard enough shakes its load off; a truck that lies on its side or roof for a few seconds, or leaves the
// playable area, is lost the same way. All of it runs the level's cargo-loss failure:
// the truck goes 2 s later with the level-failed flow, and continuing respawns it at the
// last checkpoint.
#pragma once

#include "engine/core/object.h"

class TruckHazardWatch : public eng::Component {
  HR_COMPONENT(TruckHazardWatch)
 public:
  float upsetSeconds = 3;    // on its side or roof this long: lost
  float playRadius = 392;    // |x| or |z| beyond this: out of the world
  float lowestHeight = -25;  // fallen below this: out of the world
  float roughImpact = 8;     // m/s: a loaded truck that hits anything this hard sheds its load

  void update() override;
  void onCollisionEnter(eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  void FailedLevel();
  bool loaded() const;  // a cargo model on the bed is showing
  bool lost() const { return lost_; }
  // How hard a contact hit the truck: the closing speed along the contact's normal, from
  // the truck's velocity before the step that brought them together. The contact's own
  // figure is taken after the solver has stopped the truck, so against something that
  // does not give (a wall, a car that stopped for the truck) a hard hit reads as a touch.
  float impactSpeed(const eng::Collision& c, eng::Vec3 otherVelocity) const;
  // Runs the cargo-loss failure (once): for what it notices, and what runs into it.
  void lose(const std::string& why);

 private:
  float upsetFor_ = 0;
  eng::Vec3 velocity_{};  // as the last frame left it
  bool lost_ = false;
};
