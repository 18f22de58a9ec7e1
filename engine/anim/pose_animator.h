// Plays the clip of an Animator's state on jointed figures: each clip is a set of pose
// tracks with events (bindings called as the clip passes them, e.g. AnimationEvents).
// A clip that does not loop holds its last pose. Boolean parameters switch states: when
// a bool turns true, its state plays.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace eng {

class PoseAnimator : public Component {
  HR_COMPONENT(PoseAnimator)
 public:
  struct Clip {
    std::string state;
    double duration = 1;
    bool loop = false;
    std::vector<PoseTrack> tracks;
    std::vector<TimelinePlayer::Signal> events;
  };
  struct BoolState {
    std::string parameter, state;
  };
  std::vector<Clip> clips;
  std::vector<BoolState> boolStates;
  std::string entryState;  // played every time the object is shown

  void onEnable() override;
  void update() override;
  double clipTime() const { return time_; }

 private:
  const Clip* clipOf(const std::string& state) const;
  std::string playing_;
  std::vector<bool> lastBools_;
  double time_ = 0;
};

}  // namespace eng
