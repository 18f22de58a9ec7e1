/*
 * Poses objects from keyed tracks and moves a playhead that fires signals. update passes the new
 * time to advance, which poses the tracks before it invokes the due signals, so bindings find the
 * objects already in place. evaluate only poses.
 */
#include "engine/anim/timeline.h"

#include <algorithm>
#include <cstring>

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

void TimelinePlayer::onEnable() {
  if (!playOnEnable) return;
  time_ = 0;
  evaluate();
  play();
}

Quat PoseKey::heldRotation() const {
  // Compared by bytes, so a change from 0 to -0 counts as new angles and an unchanged NaN does
  // not.
  if (!hasHeld_ || std::memcmp(&heldFrom_, &euler, sizeof euler) != 0) {
    // The angles as the blend of a key with itself gives them (f = 0), so the rotation is
    // the one a fresh computation would make.
    held_ = Quat::fromEulerDegrees(lerp(euler, euler, 0.0f));
    heldFrom_ = euler;
    hasHeld_ = true;
  }
  return held_;
}

void applyPoseTracks(const std::vector<PoseTrack>& tracks, double t) {
  for (const PoseTrack& tr : tracks) {
    Object* o = tr.target.get();
    if (!o || tr.keys.empty()) continue;
    // a ends as the last key before t and b as the first at or after it: keys at 0, 2 and 4 with t
    // = 3 give 2 and 4, f = 0.5. Outside the keys both are the same one, and f stays 0 without a
    // division.
    const PoseKey* a = &tr.keys.front();
    const PoseKey* b = a;
    for (const PoseKey& k : tr.keys) {
      b = &k;
      if (k.at >= t) break;
      a = &k;
    }
    float f = b->at > a->at ? float(std::clamp((t - a->at) / (b->at - a->at), 0.0, 1.0)) : 0.0f;
    o->transform().setLocalPosition(lerp(a->position, b->position, f));
    o->transform().setLocalRotation(a == b ? a->heldRotation() : Quat::fromEulerDegrees(lerp(a->euler, b->euler, f)));
  }
}

void TimelinePlayer::evaluate() {
  evaluated_ = time_;
  applyPoseTracks(tracks, time_);
}

void TimelinePlayer::play() { playing_ = true; }

void TimelinePlayer::stop() { playing_ = false; }

void TimelinePlayer::update() {
  if (!playing_) return;
  const Time& clock = world().time();
  double to = std::min(time_ + double(unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime), duration);
  advance(to);
  // Read after the signals have run, so a signal that sets the time back keeps the player going.
  if (time_ >= duration) playing_ = false;
}

// Moves the playhead forward, firing the signals in (previous time, to] in order.
void TimelinePlayer::advance(double to) {
  double from = time_;
  time_ = to;
  evaluate();
  // These point into signals, so that list must keep its storage until the last binding returns.
  // The stable sort keeps list order for equal times.
  std::vector<const Signal*> due;
  for (auto& s : signals)
    if (s.at > from && s.at <= to) due.push_back(&s);
  std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->at < b->at; });
  for (auto* s : due) s->binding.invoke();
}

}  // namespace eng
