#include "platform/vehicle/route_driver.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float wrapAngle(float a) {
  while (a > eng::kPi) a -= 2 * eng::kPi;
  while (a < -eng::kPi) a += 2 * eng::kPi;
  return a;
}

eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

constexpr float kStopShort = 4;     // metres kept to a vehicle in the way
constexpr float kPatience = 4;      // seconds held before backing off
constexpr float kFirmBraking = 2;   // times the planned braking it will brake for a stop line
constexpr float kBackOffTime = 2.5f;  // reversing, then as long again standing, to let it go

}  // namespace

RouteDriver::RouteDriver(std::vector<eng::Vec3> route) : RouteDriver(std::move(route), Tuning{}) {}

RouteDriver::RouteDriver(std::vector<eng::Vec3> route, Tuning tuning) : route_(std::move(route)), tuning_(tuning) {
  float s = 0;
  for (size_t i = 0; i < route_.size(); ++i) {
    if (i) s += eng::distance(flat(route_[i]), flat(route_[i - 1]));
    cumulative_.push_back(s);
  }
  // The turn at each point, between the flat directions of the segments either side of
  // it (a segment of no length has none: the turn waits for the next one), summed.
  turnUpTo_.assign(route_.size(), 0);
  double px = 0, pz = 0, reach = 1;
  for (size_t k = 1; k < route_.size(); ++k) {
    const double dx = double(route_[k].x) - route_[k - 1].x, dz = double(route_[k].z) - route_[k - 1].z;
    reach = std::max({reach, std::fabs(double(route_[k].x)), std::fabs(double(route_[k].z))});
    if (dx == 0 && dz == 0) continue;
    if (px != 0 || pz != 0) turnUpTo_[k - 1] = std::atan2(std::fabs(px * dz - pz * dx), px * dx + pz * dz);
    px = dx, pz = dz;
  }
  for (size_t k = 1; k < turnUpTo_.size(); ++k) turnUpTo_[k] += turnUpTo_[k - 1];
  // A float point on the route is off by a few units in the last place of its largest
  // coordinate; over a 2 m chord that turns it by a few of those per metre. Allowed ten
  // times over, and the two atan2s and the wrap besides.
  turnSlack_ = 40 * std::ldexp(1.0, std::ilogb(2 * reach) - 23) + 5e-5;
  // Each segment's flat circle, for the nearest-point search; its float distances round
  // by a few units in the last place of the largest coordinate.
  for (size_t k = 0; k + 1 < route_.size(); ++k) {
    const double dx = double(route_[k + 1].x) - route_[k].x, dz = double(route_[k + 1].z) - route_[k].z;
    segments_.push_back({(double(route_[k].x) + route_[k + 1].x) / 2, (double(route_[k].z) + route_[k + 1].z) / 2,
                         std::sqrt(dx * dx + dz * dz) / 2 * (1 + 1e-9)});
  }
  trackSlack_ = 1e-4 * reach + 1e-3;
}

eng::Vec3 RouteDriver::pointAt(float m) const {
  Walk walk;
  if (!route_.empty())
    walk.segment = size_t(std::upper_bound(cumulative_.begin(), cumulative_.end(), m) - cumulative_.begin());
  return pointNear(m, walk);
}

eng::Vec3 RouteDriver::pointAhead(float m) const {
  Walk walk;
  walk.segment = segment_ + 1;
  return pointNear(m, walk);
}

// The walk ends on the segment upper_bound would give, so the point is the same wherever
// it starts from.
eng::Vec3 RouteDriver::pointNear(float m, Walk& walk) const {
  if (m == walk.at) return walk.point;
  if (route_.empty()) return {};
  if (m <= 0) return route_.front();
  if (m >= routeLength()) return route_.back();
  size_t i = std::clamp<size_t>(walk.segment, 1, route_.size() - 1);
  while (i + 1 < route_.size() && cumulative_[i] <= m) ++i;
  while (i > 1 && cumulative_[i - 1] > m) --i;
  float a = cumulative_[i - 1], b = cumulative_[i];
  walk = {i, m, eng::lerp(route_[i - 1], route_[i], b > a ? (m - a) / (b - a) : 0)};
  return walk.point;
}

eng::Vec2 RouteDriver::directionNear(float m, Walk& walk) const {
  eng::Vec3 a = pointNear(m - 1, walk), b = pointNear(m + 1, walk);
  return {b.x - a.x, b.z - a.z};
}

// The nearest point of the route, searched a little way around the last one so that a
// route crossing itself does not make the driver jump; far off the line (a respawn at a
// checkpoint) it searches the whole route.
void RouteDriver::track(eng::Vec3 p) {
  if (route_.size() < 2) return;
  auto nearestOn = [&](size_t first, size_t last, float& bestD, size_t& bestSeg, float& bestS) {
    for (size_t i = first; i < last && i + 1 < route_.size(); ++i) {
      // A segment whose circle lies further than the best so far cannot come nearer,
      // whatever the rounding of the distance below.
      const double cx = p.x - segments_[i].x, cz = p.z - segments_[i].z;
      const double beyond = (bestD + segments_[i].half + trackSlack_) * (1 + 1e-6);
      if (cx * cx + cz * cz > beyond * beyond) continue;
      eng::Vec3 a = flat(route_[i]), b = flat(route_[i + 1]), q = flat(p);
      eng::Vec3 ab = b - a;
      float len2 = ab.lengthSq();
      float t = len2 > 0 ? std::clamp(dot(q - a, ab) / len2, 0.0f, 1.0f) : 0;
      float d = eng::distance(q, a + ab * t);
      if (d < bestD) { bestD = d; bestSeg = i; bestS = cumulative_[i] + t * std::sqrt(len2); }
    }
  };
  float bestD = 1e9f, bestS = progress_;
  size_t bestSeg = segment_;
  size_t from = segment_ > 2 ? segment_ - 2 : 0;
  nearestOn(from, segment_ + 12, bestD, bestSeg, bestS);
  if (bestD > 15) nearestOn(0, route_.size(), bestD, bestSeg, bestS);
  segment_ = bestSeg;
  progress_ = bestS;
}

// True when a curve step from heading `behind` to `ahead` (each a direction over 2 m)
// surely leaves the target where it is: either the float turn is under the straight-road
// threshold, or the speed it asks is at least `target`. The turn is bounded in double by
// the angle between the two directions, plus far more than the rounding of the two
// atan2s and the wrap; each later float step rounds by at most a part in ten million.
bool RouteDriver::surelyNoLower(eng::Vec2 behind, eng::Vec2 ahead, float reach, float target) const {
  const double cr = double(behind.x) * ahead.y - double(behind.y) * ahead.x;
  const double dt = double(behind.x) * ahead.x + double(behind.y) * ahead.y;
  if (!(dt > 0)) return false;
  return turnLeavesTarget(std::fabs(cr) / dt + 2e-5, reach, target);  // atan(x) <= x
}

// `turn` bounds the float turn of a step from above.
bool RouteDriver::turnLeavesTarget(double turn, float reach, float target) const {
  if (turn < 3.99e-4) return true;
  const double lowest = std::sqrt(4 * double(tuning_.lateralAccel) / turn * (1 - 1e-6) + reach) * (1 - 1e-6);
  return lowest >= target;
}

// The same, known before the steps find their points: the two chords a step at `at`
// compares lie in the cone of the route's directions over the 6 m around it (and a
// little more for the rounding of the float sums that place them), so they differ by no
// more than the turns at the points there, and the rounding of the float points. For the
// steps from `near` to `far` the turns over all their stretches bound each. `first` and
// `last` walk on with them; `first` starts from the segment last tracked.
bool RouteDriver::gentleOver(double near, double far, size_t& first, size_t& last, float reach, float target) const {
  const double from = near - 3.01 - 1e-6 * std::fabs(near), to = far + 3.01 + 1e-6 * std::fabs(far);
  if (!(from > 0) || !(to < routeLength())) return false;
  if (first == 0) {
    first = std::min(segment_ + 1, cumulative_.size() - 1);
    while (first > 1 && cumulative_[first - 1] >= from) --first;
  }
  while (first < cumulative_.size() && cumulative_[first] < from) ++first;
  last = std::max(last, first);
  while (last + 1 < cumulative_.size() && cumulative_[last + 1] <= to) ++last;
  double turn = turnSlack_;
  if (first < cumulative_.size() && cumulative_[first] <= to) turn += turnUpTo_[last] - (first ? turnUpTo_[first - 1] : 0);
  return turn < 0.5 && turnLeavesTarget(turn, reach, target);
}

float RouteDriver::targetSpeedAt(float m, float v) const {
  // The end roll first: the least of the limits is the same in any order, and knowing it
  // early lets the look-ahead stop where nothing further can ask less.
  const float left = routeLength() - m;
  const float roll = std::sqrt(tuning_.minSpeed * tuning_.minSpeed + 2 * tuning_.braking * std::max(0.0f, left));
  float target = std::min(tuning_.cruiseSpeed, roll);
  // Look as far ahead as it takes to brake from the current speed, and a bit more.
  float horizon = 12 + v * v / (2 * tuning_.braking);
  // The direction behind one step is the one ahead two steps before, wherever the sums
  // come out the same number: those are kept, one per parity of the step.
  struct Direction { float at; eng::Vec2 value; };
  Direction ahead2[2] = {{std::nanf(""), {}}, {std::nanf(""), {}}};
  Walk walk;
  walk.segment = segment_ + 1;
  size_t first = 0, last = 0;
  // A look-ahead over which the route turns too little to ask less is done at once.
  if (tuning_.braking > 0 && gentleOver(m, double(m) + horizon, first, last, 0, target))
    return std::max(target, tuning_.minSpeed);
  last = 0;
  unsigned step = 0;
  for (float d = 0; d <= horizon; d += 2, ++step) {
    // Below the least speed the answer is the least speed; and a curve d metres on asks
    // at least sqrt(reach), which only grows with d.
    const float reach = 2 * tuning_.braking * d;
    if (target <= tuning_.minSpeed || std::sqrt(reach) >= target) break;
    if (gentleOver(double(m) + d, double(m) + d, first, last, reach, target)) continue;
    const float atAhead = m + d + 2, atBehind = m + d - 2;
    Direction& kept = ahead2[step & 1];
    const eng::Vec2 behind = kept.at == atBehind ? kept.value : directionNear(atBehind, walk);
    const eng::Vec2 ahead = directionNear(atAhead, walk);
    kept = {atAhead, ahead};
    if (surelyNoLower(behind, ahead, reach, target)) continue;
    float turn = std::fabs(wrapAngle(std::atan2(ahead.x, ahead.y) - std::atan2(behind.x, behind.y)));
    float curvature = turn / 4;  // radians per metre
    if (curvature < 1e-4f) continue;
    float vCurve = std::sqrt(tuning_.lateralAccel / curvature);
    // Slow enough now to be at vCurve when the curve begins.
    float vNow = std::sqrt(vCurve * vCurve + reach);
    target = std::min(target, vNow);
  }
  return std::max(target, tuning_.minSpeed);
}

platform::VehicleControls RouteDriver::controlsFor(eng::Vec3 position, eng::Vec3 forward, eng::Vec3 right, float speed) {
  platform::VehicleControls c;
  if (route_.size() < 2) {
    c.brake = 1;
    return c;
  }
  track(position);
  if (backingOff_ > 0) {  // give a vehicle that waits for us room to go
    if (backingOff_ > kBackOffTime) c.throttle = -1;
    else c.brake = 1;
    return c;
  }
  float lookAhead = 7 + 0.8f * std::fabs(speed);
  eng::Vec3 to = flat(pointAhead(progress_ + lookAhead) - position);
  eng::Vec3 f = flat(forward).normalized(), r = flat(right).normalized();
  float angle = std::atan2(dot(to, r), dot(to, f));
  c.steer = std::clamp(angle * eng::kRadToDeg / tuning_.maxSteerDeg, -1.0f, 1.0f);
  float want = targetSpeedAt(progress_, speed);
  // Traffic in the way: slow enough to stop a few metres short of it.
  if (gap_ < 1e8f) want = std::min(want, std::sqrt(2 * tuning_.braking * std::max(0.0f, gap_ - kStopShort)));
  if (stopGap_ < 1e8f) {
    if (!stopSeen_) {  // decided once, when it comes into sight
      stopSeen_ = true;
      // Short of the barrier itself, braking firmly; a truck that is crawling always can.
      stopThrough_ = speed * speed / (2 * kFirmBraking * tuning_.braking) > stopGap_ - 1;
    }
    if (!stopThrough_) want = std::min(want, std::sqrt(2 * tuning_.braking * std::max(0.0f, stopGap_ - kStopShort)));
  } else {
    stopSeen_ = false;
  }
  float error = want - speed;
  if (error >= 0) {
    c.throttle = std::clamp(0.25f + 0.2f * error, 0.0f, 1.0f);
  } else {
    c.throttle = 0;
    c.brake = error < -0.8f ? std::clamp(-0.3f * error, 0.0f, 1.0f) : 0;
  }
  if (progress_ >= routeLength() - 0.5f || want < 0.3f) {
    c.throttle = 0;
    c.brake = 1;
  }
  return c;
}

void RouteDriver::seeAhead(float gap, float dt) {
  gap_ = gap;
  if (backingOff_ > 0) {
    backingOff_ -= dt;
    return;
  }
  waited_ = gap < kStopShort + 2 ? waited_ + dt : 0;
  if (waited_ > kPatience) {
    waited_ = 0;
    backingOff_ = 2 * kBackOffTime;
  }
}

eng::Vec3 RouteDriver::lookDirection(eng::Vec3 position) const {
  eng::Vec3 to = flat(pointAhead(progress_ + 8) - position);
  return to.lengthSq() > 1e-6f ? to.normalized() : eng::Vec3{};
}

}  // namespace platform
