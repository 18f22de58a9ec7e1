/*
 * Advances the clip that belongs to the Animator's current state and poses its targets. update
 * first turns the rise of a watched boolean into a play call, then looks up the clip, moves time_
 * and applies the tracks; events run last, once the pose is set. Clearing playing_ in onEnable
 * makes the next update begin the clip again.
 */
#include "engine/anim/pose_animator.h"

#include <cmath>

#include "engine/core/world.h"

namespace eng {

void PoseAnimator::reflect(TypeBuilder<PoseAnimator>& t) {
  t.property("clipTime", [](const PoseAnimator& a) { return Value(float(a.clipTime())); });
}

const PoseAnimator::Clip* PoseAnimator::clipOf(const std::string& state) const {
  for (const Clip& c : clips)
    if (c.state == state) return &c;
  return nullptr;
}

void PoseAnimator::onEnable() {
  lastBools_.assign(boolStates.size(), false);
  if (auto* a = object().get<Animator>(); a && !entryState.empty()) {
    a->play(entryState);
    for (const BoolState& b : boolStates) a->setBool(b.parameter, false);
  }
  playing_.clear();
}

void PoseAnimator::update() {
  auto* a = object().get<Animator>();
  if (!a) return;
  lastBools_.resize(boolStates.size(), false);  // set up after the object was shown
  for (size_t i = 0; i < boolStates.size(); ++i) {
    bool now = a->getBool(boolStates[i].parameter);
    if (now && !lastBools_[i]) a->play(boolStates[i].state);
    lastBools_[i] = now;
  }
  const Clip* clip = clipOf(a->state);
  if (!clip) return;
  double from = time_;
  if (a->state != playing_) {  // a new state starts from its first frame
    playing_ = a->state;
    from = -1;
    time_ = 0;
  } else {
    time_ += double(world().time().deltaTime);
  }
  double to = time_;
  // With duration 1, from 0.9 and a step of 0.3, time_ wraps to 0.2 and `to` becomes 1: events in
  // (0.9, 1] fire first, then the second loop fires those up to 0.2.
  if (clip->loop && clip->duration > 0 && time_ >= clip->duration) {
    time_ = std::fmod(time_, clip->duration);
    to = clip->duration;
  }
  applyPoseTracks(clip->tracks, std::min(time_, clip->duration));
  // Events in (from, to]; one at 0 fires when the clip starts.
  for (const auto& e : clip->events)
    if (e.at > from && e.at <= to) e.binding.invoke();
  if (clip->loop && to == clip->duration && time_ < from)
    for (const auto& e : clip->events)
      if (e.at <= time_) e.binding.invoke();
}

}  // namespace eng
