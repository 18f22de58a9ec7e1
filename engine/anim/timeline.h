// A timeline player: plays a timeline of a given duration on game time and fires its
// signals (bindings to registered operations) as the playing playhead passes them.
// Setting the time and evaluating (scrubbing, playing backwards by hand) shows that
// moment without firing signals.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace eng {

class TimelinePlayer : public Component {
  HR_COMPONENT(TimelinePlayer)
 public:
  struct Signal {
    double at;
    Binding binding;
  };
  double duration = 0;
  bool playOnAwake = true;
  std::vector<Signal> signals;

  void awake() override;
  void update() override;

  void play();
  void stop();
  bool playing() const { return playing_; }
  double time() const { return time_; }
  void setTime(double t) { time_ = t < 0 ? 0 : t; }
  // Shows the timeline at its current time.
  void evaluate() { evaluated_ = time_; }
  double lastEvaluated() const { return evaluated_; }

 private:
  void advance(double to);
  double time_ = 0, evaluated_ = 0;
  bool playing_ = false;
};

}  // namespace eng
