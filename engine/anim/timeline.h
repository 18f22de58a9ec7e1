// A timeline player: plays a timeline of a given duration on game time (or on real time,
// so that it goes on while game time is stopped) and fires its signals (bindings to
// registered operations) as the playing playhead passes them. Transform tracks pose
// objects at the playhead. Setting the time and evaluating (scrubbing, playing backwards
// by hand) shows that moment without firing signals.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace eng {

struct PoseKey {
  double at;
  Vec3 position;
  Vec3 euler;
  // The rotation while this key holds (a track of one key, before the first, after the
  // last): made once from the angles, again only if they are changed.
  Quat heldRotation() const;
  // Its cache (left out of brace-initialisation: keys are written {at, position, euler}).
  mutable Quat held_{};
  mutable Vec3 heldFrom_{};
  mutable bool hasHeld_ = false;
};
// A local pose of `target` per key time; between keys it moves in a straight line
// (angles in degrees, each axis on its own), before the first and after the last it holds.
struct PoseTrack {
  ObjectRef target;
  std::vector<PoseKey> keys;  // in time order
};
// Poses every track's target at time `t`.
void applyPoseTracks(const std::vector<PoseTrack>& tracks, double t);

class TimelinePlayer : public Component {
  HR_COMPONENT(TimelinePlayer)
 public:
  struct Signal {
    double at;
    Binding binding;
  };
  using Key = PoseKey;
  using Track = PoseTrack;
  double duration = 0;
  bool playOnAwake = true;
  bool playOnEnable = false;   // from the start, every time the object is shown
  bool unscaledTime = false;   // real time: runs on while game time stands still
  std::vector<Signal> signals;
  std::vector<Track> tracks;

  void awake() override;
  void onEnable() override;
  void update() override;

  void play();
  void stop();
  bool playing() const { return playing_; }
  double time() const { return time_; }
  void setTime(double t) { time_ = t < 0 ? 0 : t; }
  // Shows the timeline at its current time.
  void evaluate();
  double lastEvaluated() const { return evaluated_; }

 private:
  void advance(double to);
  double time_ = 0, evaluated_ = 0;
  bool playing_ = false;
};

}  // namespace eng
