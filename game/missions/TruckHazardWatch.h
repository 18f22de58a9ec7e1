// On the player's truck: what the load alone cannot notice. A loaded truck that touches
// "failed" ground or a clearance bar loses its load (the chassis often gets there before
// the load does), and one driven into anything hard enough shakes its load off; a truck that lies on its side or roof for a few seconds, or leaves the
// playable area, is lost the same way. All of it runs the level's cargo-loss failure:
// the truck goes 2 s later with the level-failed flow, and continuing respawns it at the
// last checkpoint.
#pragma once

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"

namespace eng {
class RigidBody;
}

class TruckHazardWatch : public eng::Component {
  HR_COMPONENT(TruckHazardWatch)
 public:
  float upsetSeconds = 3;    // on its side or roof this long: lost
  float playRadius = 392;    // |x| or |z| beyond this: out of the world
  float lowestHeight = -25;  // fallen below this: out of the world
  float roughImpact = 8;     // m/s into the obstacle: a loaded truck that hits anything this hard sheds its load

  void update() override;
  void onCollisionEnter(eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  void FailedLevel();
  bool loaded() const;  // a cargo model on the bed is showing
  bool lost() const { return lost_; }
  // Runs the cargo-loss failure (once): for what it notices, and what runs into it.
  // `why` goes to the log, `shown` (a word-table key) to the failed panel.
  void lose(const std::string& why, const char* shown = "failed.load_on_rocks");

 private:
  eng::KeptComponent<eng::RigidBody> body_;
  std::string shown_;
  float upsetFor_ = 0;
  bool lost_ = false;
};
