#include "engine/anim/timeline.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {

void TimelinePlayer::reflect(TypeBuilder<TimelinePlayer>& t) {
  t.method("Play", &TimelinePlayer::play);
  t.method("Stop", &TimelinePlayer::stop);
  t.property("time", [](const TimelinePlayer& p) { return Value(float(p.time())); });
  t.property("playing", [](const TimelinePlayer& p) { return Value(p.playing()); });
}

void TimelinePlayer::awake() {
  if (playOnAwake) play();
}

void TimelinePlayer::play() {
  playing_ = true;
}

void TimelinePlayer::stop() { playing_ = false; }

void TimelinePlayer::update() {
  if (!playing_) return;
  double to = std::min(time_ + double(world().time().deltaTime), duration);
  advance(to);
  if (time_ >= duration) playing_ = false;
}

// Moves the playhead forward, firing the signals in (previous time, to] in order.
void TimelinePlayer::advance(double to) {
  double from = time_;
  time_ = evaluated_ = to;
  std::vector<const Signal*> due;
  for (auto& s : signals)
    if (s.at > from && s.at <= to) due.push_back(&s);
  std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->at < b->at; });
  for (auto* s : due) s->binding.invoke();
}

}  // namespace eng
