// Helpers that cut-scene timelines and animation clips call by name: the selected
// truck's cut-scene copy, stopping and restarting game time, a timeline played
// backwards, passenger animations and animation events relayed to scene listeners.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class PauseTimeline : public eng::Component {
  HR_COMPONENT(PauseTimeline)
 public:
  std::vector<eng::ObjectRef> cameras, tukTuk, disableObjects;
  void StartTukTuk();
  void EndTimeline();
  void TimeZero();
  void TimeOne();
};

class SpawnTukTuk : public eng::Component {
  HR_COMPONENT(SpawnTukTuk)
 public:
  std::vector<eng::ObjectRef> tuktuk;  // one template per truck model
  void start() override;
};

class ReverseTimeline : public eng::Component {
  HR_COMPONENT(ReverseTimeline)
 public:
  eng::Ref<eng::TimelinePlayer> director;
  void start() override;
  void update() override;

 private:
  double t_ = 0;
};

class ChangePassengerAnimations : public eng::Component {
  HR_COMPONENT(ChangePassengerAnimations)
 public:
  eng::Ref<eng::Animator> anim;
  void start() override;
  void ChangeAnimation();
  void Exit();
};

class ChangeAnimation : public eng::Component {
  HR_COMPONENT(ChangeAnimation)
 public:
  eng::Ref<eng::Animator> driver;
  void SetAnimation(std::string name);
};

class AnimationEvents : public eng::Component {
  HR_COMPONENT(AnimationEvents)
 public:
  using AnimEvent = eng::Event;
  AnimEvent OnAnimationStart, OnAnimationEnd;
  std::vector<AnimEvent> CustomEvent;
  void _OnAnimationStart() { OnAnimationStart.invoke(); }
  void _OnAnimationEnd() { OnAnimationEnd.invoke(); }
  void _CustomEvent(int index);
};

// On a trigger volume (the delivery point): the passengers of the truck that enters it
// get out.
class PassengersExit : public eng::Component {
  HR_COMPONENT(PassengersExit)
 public:
  void onTriggerEnter(eng::Collider& other) override;
};
