/*
 * Keeps the original rectangle of each tracked control and places the control from it whenever
 * handedness or scale changes, so repeated changes never add up.
 */
#include "content/presentation/driving_layout.h"

#include "engine/core/world.h"
#include "game/progress/control_settings.h"

void DrivingLayout::reflect(eng::TypeBuilder<DrivingLayout>&) {}

void DrivingLayout::track(eng::Object& o) {
  auto* rt = o.get<eng::RectTransform>();
  if (!rt) return;
  // A control tracked after the first apply() keeps its place until a setting changes.
  tracked_.push_back({rt, rt->anchorMin, rt->anchoredPosition, rt->sizeDelta});
}

void DrivingLayout::trackPair(eng::Object& left, eng::Object& right) {
  size_t first = tracked_.size();
  track(left);
  track(right);
  // Pairs only when both had a rectangle; indices stay valid as the vector grows.
  if (tracked_.size() != first + 2) return;
  tracked_[first].partner = int(first + 1);
  tracked_[first + 1].partner = int(first);
}

void DrivingLayout::apply(bool leftHanded, float scale) {
  for (const Base& own : tracked_) {
    eng::RectTransform* rt = own.rect.get();
    if (!rt) continue;
    // A mirrored pair trades places so its order on screen stays.
    const Base& b = leftHanded && own.partner >= 0 ? tracked_[size_t(own.partner)] : own;
    // Example: anchor x 1 and position x -130 at scale 1.2 become anchor 0 and +156 when mirrored.
    eng::Vec2 anchor = b.anchor, pos = b.position * scale;
    if (leftHanded) {
      anchor.x = 1 - anchor.x;
      pos.x = -pos.x;
    }
    rt->place(anchor, pos, b.size * scale);
  }
  leftHanded_ = leftHanded;
  scale_ = scale;
  applied_ = true;
}

void DrivingLayout::follow() {
  eng::Log* log = &world().log();
  const controls::Settings& s =
      settings_.get(world().prefs(), [log](const eng::PrefStore& prefs) { return controls::readLayout(prefs, log); });
  if (!applied_ || s.leftHanded != leftHanded_ || s.hudFactor() != scale_) apply(s.leftHanded, s.hudFactor());
}
