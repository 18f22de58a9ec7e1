// The autopilot as it was before its per-frame costs were cut, kept to prove that the
// cheaper one decides exactly the same: the same gaps seen and the same controls, bit for
// bit, in every frame of every level. Nothing here may change unless the driving is
// meant to change, and then the reference changes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/autopilot.h"
#include "content/game_setup.h"
#include "content/gameplay/level_data.h"
#include "content/gameplay/level_crossing.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/missions/traffic.h"
#include "game/play/Manager.h"
#include "platform/vehicle/truck_controller.h"
#include "tests/physics/physics_test_util.h"

namespace reference {

class RouteDriver {
 public:
  struct Tuning {
    float cruiseSpeed = 13;     // m/s on straight road
    float minSpeed = 4;         // m/s through the tightest corner
    float lateralAccel = 2.2f;  // m/s^2 allowed in curves
    float braking = 2.5f;       // m/s^2 the look-ahead for curves plans with
    float maxSteerDeg = 32;     // road-wheel angle at full lock
  };

  explicit RouteDriver(std::vector<eng::Vec3> route);
  RouteDriver(std::vector<eng::Vec3> route, Tuning tuning);

  // The controls for a truck at `position` facing `forward` (right = its right side),
  // moving at `speed` m/s.
  platform::VehicleControls controlsFor(eng::Vec3 position, eng::Vec3 forward, eng::Vec3 right, float speed);
  // What it sees ahead before the next controlsFor: the gap in metres to the nearest
  // vehicle in its way (infinity for none), and the frame's seconds (for waiting).
  void seeAhead(float gap, float dt);
  // A stop line ahead that is closing (a level crossing), metres from the nose; infinity
  // for none. It waits there as long as it takes, without backing off. One it can't stop
  // short of comfortably when it first sees it, it drives on through: stopping hard would
  // leave it standing where the stop line protects.
  void seeStop(float gap) { stopGap_ = gap; }
  // Where it looks for traffic: the way it is about to steer, from the truck's nose.
  eng::Vec3 lookDirection(eng::Vec3 position) const;

  float routeLength() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  float progress() const { return progress_; }  // metres along the route
  // The speed the driver aims at `metres` along the route.
  float targetSpeedAt(float metres, float currentSpeed) const;
  eng::Vec3 pointAt(float metres) const;

 private:
  void track(eng::Vec3 position);
  // A walk along the route in small steps: it keeps the segment it reached and the last
  // point it found, so a look-up near the last one costs little. The points are pointAt's.
  struct Walk {
    size_t segment = 1;  // the first index whose distance along the route is past the point
    float at = std::numeric_limits<float>::quiet_NaN();
    eng::Vec3 point{};
  };
  eng::Vec3 pointNear(float metres, Walk& walk) const;
  // The route's heading at `metres`, over 2 m.
  float headingNear(float metres, Walk& walk) const;

  std::vector<eng::Vec3> route_;
  std::vector<float> cumulative_;
  Tuning tuning_;
  size_t segment_ = 0;
  float progress_ = 0;
  float gap_ = 1e9f;      // to the traffic ahead
  float waited_ = 0;      // seconds held by it
  float backingOff_ = 0;  // seconds of reversing left
  float stopGap_ = 1e9f;  // to a closing stop line
  bool stopSeen_ = false, stopThrough_ = false;
};


namespace detail {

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

}  // namespace detail
using namespace detail;

RouteDriver::RouteDriver(std::vector<eng::Vec3> route) : RouteDriver(std::move(route), Tuning{}) {}

RouteDriver::RouteDriver(std::vector<eng::Vec3> route, Tuning tuning) : route_(std::move(route)), tuning_(tuning) {
  float s = 0;
  for (size_t i = 0; i < route_.size(); ++i) {
    if (i) s += eng::distance(flat(route_[i]), flat(route_[i - 1]));
    cumulative_.push_back(s);
  }
}

eng::Vec3 RouteDriver::pointAt(float m) const {
  Walk walk;
  if (!route_.empty())
    walk.segment = size_t(std::upper_bound(cumulative_.begin(), cumulative_.end(), m) - cumulative_.begin());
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

float RouteDriver::headingNear(float m, Walk& walk) const {
  eng::Vec3 a = pointNear(m - 1, walk), b = pointNear(m + 1, walk);
  return std::atan2(b.x - a.x, b.z - a.z);
}

// The nearest point of the route, searched a little way around the last one so that a
// route crossing itself does not make the driver jump; far off the line (a respawn at a
// checkpoint) it searches the whole route.
void RouteDriver::track(eng::Vec3 p) {
  if (route_.size() < 2) return;
  auto nearestOn = [&](size_t first, size_t last, float& bestD, size_t& bestSeg, float& bestS) {
    for (size_t i = first; i < last && i + 1 < route_.size(); ++i) {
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

float RouteDriver::targetSpeedAt(float m, float v) const {
  float target = tuning_.cruiseSpeed;
  // Look as far ahead as it takes to brake from the current speed, and a bit more.
  float horizon = 12 + v * v / (2 * tuning_.braking);
  // The heading behind one step is the one ahead two steps before, wherever the sums
  // come out the same number: those are kept, one per parity of the step.
  struct Heading { float at, value; };
  Heading ahead2[2] = {{std::nanf(""), 0}, {std::nanf(""), 0}};
  Walk walk;
  walk.segment = segment_ + 1;
  unsigned step = 0;
  for (float d = 0; d <= horizon; d += 2, ++step) {
    const float atAhead = m + d + 2, atBehind = m + d - 2;
    Heading& kept = ahead2[step & 1];
    const float behind = kept.at == atBehind ? kept.value : headingNear(atBehind, walk);
    const float ahead = headingNear(atAhead, walk);
    kept = {atAhead, ahead};
    float turn = std::fabs(wrapAngle(ahead - behind));
    float curvature = turn / 4;  // radians per metre
    if (curvature < 1e-4f) continue;
    float vCurve = std::sqrt(tuning_.lateralAccel / curvature);
    // Slow enough now to be at vCurve when the curve begins.
    float vNow = std::sqrt(vCurve * vCurve + 2 * tuning_.braking * d);
    target = std::min(target, vNow);
  }
  // Roll gently to the end of the route.
  float left = routeLength() - m;
  target = std::min(target, std::sqrt(tuning_.minSpeed * tuning_.minSpeed + 2 * tuning_.braking * std::max(0.0f, left)));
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
  eng::Vec3 to = flat(pointAt(progress_ + lookAhead) - position);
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
  eng::Vec3 to = flat(pointAt(progress_ + 8) - position);
  return to.lengthSq() > 1e-6f ? to.normalized() : eng::Vec3{};
}


bool isTraffic(const eng::Collider* c) {
  if (!c) return false;
  if (c->object().compareTag("trafic")) return true;
  eng::RigidBody* rb = c->attachedRigidbody();
  return rb && rb->object().compareTag("trafic");
}


// A ray can only meet traffic where it passes within a vehicle's bounding sphere. Testing
// the spheres first spares the physics rays on most frames; the answer is the same, since
// a ray that meets no vehicle sees no traffic whatever else it hits. One walk over the
// vehicles marks which of the rays (bit i for origin i) may meet one.
unsigned raysThatMayMeetTraffic(eng::World& world, const eng::Vec3 (&from)[3], eng::Vec3 dir, float range) {
  unsigned rays = 0;
  for (eng::Component* c : world.activeComponentsOfType(eng::typeOf<Traffic>())) {
    eng::Object& car = c->object();
    const auto* box = car.get<eng::BoxCollider>();
    const eng::Vec3 scale = car.transform().lossyScale();
    const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z), 1.0f});
    const eng::Vec3 centre = box ? car.transform().transformPoint(box->center) : car.transform().position();
    const float radius = (box ? box->size.length() / 2 : 6.0f) * grow + 1.0f;
    for (unsigned i = 0; i < 3; ++i) {
      const eng::Vec3 to = centre - from[i];
      const float along = std::clamp(dot(to, dir), 0.0f, range);
      if ((to - dir * along).lengthSq() <= radius * radius) rays |= 1u << i;
    }
    if (rays == 7) break;
  }
  return rays;
}

// Three rays over the truck's width at bumper height, the way it is about to go.
float trafficGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range) {
  float gap = std::numeric_limits<float>::infinity();
  auto* physics = world.system<eng::PhysicsWorld>();
  if (!physics || dir.lengthSq() == 0) return gap;
  eng::Transform& t = truck.transform();
  float halfLength = 4, halfWidth = 1.2f;
  if (auto* body = truck.get<eng::BoxCollider>()) {
    halfLength = body->size.z / 2;
    halfWidth = body->size.x / 2 - 0.1f;
  }
  const eng::Vec3 side{dir.z, 0, -dir.x};
  const eng::Vec3 nose = t.position() + t.forward() * halfLength + eng::Vec3{0, 1.1f, 0};
  const eng::Vec3 from[3] = {nose - side * halfWidth, nose, nose + side * halfWidth};
  const unsigned rays = raysThatMayMeetTraffic(world, from, dir.normalized(), range);
  for (unsigned i = 0; i < 3; ++i) {
    if (!(rays & (1u << i))) continue;
    eng::RaycastHit hit;
    if (physics->raycast(from[i], dir, range, &hit, truck.get<eng::RigidBody>()) && isTraffic(hit.collider))
      gap = std::min(gap, hit.distance);
  }
  return gap;
}

float crossingGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range) {
  float gap = std::numeric_limits<float>::infinity();
  eng::Transform& t = truck.transform();
  const auto* body = truck.get<eng::BoxCollider>();
  const eng::Vec3 nose = t.position() + t.forward() * (body ? body->size.z / 2 : 4.0f);
  for (eng::Component* c : world.componentsOfType(eng::typeOf<content::LevelCrossing>()))
    if (c->isActiveAndEnabled()) gap = std::min(gap, static_cast<content::LevelCrossing*>(c)->stopGap(nose, dir));
  return gap <= range ? gap : std::numeric_limits<float>::infinity();
}

}  // namespace reference

namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// What one frame of driving decided, as the reference and as the autopilot see it.
struct Decision {
  bool drove = false;
  float gap = 0, stop = 0, progress = 0;
  platform::VehicleControls controls;
  bool operator==(const Decision& o) const {
    return drove == o.drove && bits(gap) == bits(o.gap) && bits(stop) == bits(o.stop) &&
           bits(progress) == bits(o.progress) && bits(controls.throttle) == bits(o.controls.throttle) &&
           bits(controls.brake) == bits(o.controls.brake) && bits(controls.steer) == bits(o.controls.steer) &&
           controls.handbrake == o.controls.handbrake;
  }
};

std::ostream& operator<<(std::ostream& os, const Decision& d) {
  return os << (d.drove ? "drove" : "no truck") << ", gap " << d.gap << ", stop " << d.stop << ", progress "
            << d.progress << ", throttle " << d.controls.throttle << ", brake " << d.controls.brake << ", steer "
            << d.controls.steer;
}

// The reference's frame, the way app::driveOneFrame drives, without writing the controls.
Decision referenceFrame(eng::World& w, reference::RouteDriver& pilot) {
  Decision d;
  eng::Object* truck = app::playerTruck(w);
  auto* tc = truck ? truck->get<platform::TruckController>() : nullptr;
  if (!tc) return d;
  auto* rb = truck->get<eng::RigidBody>();
  eng::Transform& t = truck->transform();
  eng::Vec3 v = rb ? rb->velocity() : eng::Vec3{};
  float speed = dot(v, t.forward());
  float range = 10 + speed * speed / 4;
  const eng::Vec3 look = pilot.lookDirection(t.position());
  d.gap = reference::trafficGap(w, *truck, look, range);
  d.stop = reference::crossingGap(w, *truck, look, range);
  pilot.seeAhead(d.gap, w.time().deltaTime);
  pilot.seeStop(d.stop);
  d.controls = pilot.controlsFor(t.position(), t.forward(), t.right(), speed);
  d.progress = pilot.progress();
  d.drove = true;
  return d;
}

// The autopilot's frame; the gaps are asked again, as driveOneFrame asks them, before it:
// afresh, and with what is kept between frames (which must see the same).
Decision autopilotFrame(eng::World& w, app::Autopilot& pilot, app::TrafficParents& kept) {
  Decision d;
  if (eng::Object* truck = app::playerTruck(w)) {
    auto* rb = truck->get<eng::RigidBody>();
    eng::Transform& t = truck->transform();
    const float speed = dot(rb ? rb->velocity() : eng::Vec3{}, t.forward());
    const float range = 10 + speed * speed / 4;
    const eng::Vec3 look = pilot.lookDirection(t.position());
    d.gap = app::trafficGap(w, *truck, look, range);
    const float keptGap = app::trafficGap(w, *truck, look, range, kept);
    if (bits(keptGap) != bits(d.gap)) d.gap = std::numeric_limits<float>::quiet_NaN();
    d.stop = app::crossingGap(w, *truck, look, range);
  }
  d.drove = app::driveOneFrame(w, pilot);
  if (d.drove) d.controls = app::playerTruck(w)->get<platform::TruckController>()->controls();
  else d.gap = d.stop = 0;
  d.progress = d.drove ? pilot.progress() : 0;
  return d;
}

bool showing(const eng::ObjectRef& panel) {
  eng::Object* o = panel.get();
  return o && o->activeInHierarchy();
}

// The speed planned for every point of every level's route, at speeds from standing to
// above cruising, with the driver tracked at the start or further on.
TEST(AutopilotReference, PlansTheSameSpeedsAsTheReferenceAlongEveryRoute) {
  for (const content::LevelFile& f : content::shippedLevels()) {
    const std::vector<eng::Vec3>& route = f.data.route;
    app::Autopilot pilot(route);
    reference::RouteDriver ref(route);
    ASSERT_EQ(bits(pilot.routeLength()), bits(ref.routeLength()));
    for (float m = -3; m < pilot.routeLength() + 3; m += 0.37f) {
      if (int(m) % 97 == 0) {  // now and then track further on, as the driver does
        const eng::Vec3 p = pilot.pointAt(m);
        ASSERT_EQ(pilot.controlsFor(p, {0, 0, 1}, {1, 0, 0}, 5).steer, ref.controlsFor(p, {0, 0, 1}, {1, 0, 0}, 5).steer);
      }
      for (float v : {0.0f, 3.5f, 9.0f, 13.0f, 17.5f})
        ASSERT_EQ(bits(pilot.targetSpeedAt(m, v)), bits(ref.targetSpeedAt(m, v)))
            << "level " << f.data.level << ", " << m << " m at " << v << " m/s";
    }
  }
}

// Every level, played to its end by the autopilot while the reference decides beside it.
TEST(AutopilotReference, DecidesTheSameAsTheReferenceInEveryFrameOfEveryLevel) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  content::installGame(w, content::Settings{});
  for (int level = 1; level <= 30; ++level) {
    SelectLevel::CurrentLevel = level;
    w.loadSceneNow(2);
    w.step(1.0f / 60);
    if (Manager* m = Manager::instance.get()) m->OnClickOK();
    app::Autopilot pilot(app::currentRoute(w));
    reference::RouteDriver ref(app::currentRoute(w));
    app::TrafficParents kept;
    long frames = 0;
    for (; frames < 600 * 60; ++frames) {
      w.input().beginFrame();
      const Decision expected = referenceFrame(w, ref);
      const Decision got = autopilotFrame(w, pilot, kept);
      ASSERT_EQ(got, expected) << "level " << level << ", frame " << frames;
      w.step(1.0f / 60);
      Manager* m = Manager::instance.get();
      if (!m || showing(m->levelCompletePanel) || showing(m->levelFailedPanel) ||
          showing(m->levelFailedPanelForTimeEnd))
        break;
    }
    EXPECT_GT(frames, 1000) << "level " << level;
  }
}

// The traffic kept between frames sees what a fresh look sees, however a car comes into
// the rays after it was found far from them: by a jump, a steady approach, its parent
// moving it, or the rays swinging onto it as the truck looks another way.
TEST(AutopilotReference, TrafficKeptBetweenFramesSeesWhatAFreshLookSees) {
  struct Case {
    const char* what;
    eng::Vec3 (*move)(eng::Object& car, int frame);  // gives the way the truck looks
  };
  const Case cases[] = {
      {"jump", [](eng::Object& car, int frame) {
         if (frame == 5) car.transform().setLocalPosition({0, 1.5f, 20});
         return eng::Vec3{0, 0, 1};
       }},
      {"approach", [](eng::Object& car, int frame) {
         car.transform().setLocalPosition({60.0f - 1.5f * frame, 1.5f, 20});
         return eng::Vec3{0, 0, 1};
       }},
      {"parent", [](eng::Object& car, int frame) {
         if (frame == 5) car.parent()->transform().setPosition({-80, 0, 0});
         return eng::Vec3{0, 0, 1};
       }},
      {"swing", [](eng::Object&, int frame) {
         const float a = 0.04f * frame;  // past the car's bearing (atan 80/20) by frame 34
         return eng::Vec3{std::sin(a), 0, std::cos(a)};
       }},
  };
  for (const Case& c : cases) {
    physics_test::PhysicsFixture f;
    eng::Object& truck = f.box("Truck", {0, 1, 0}, {2.4f, 2, 8}, true);
    truck.setTag("Player");
    eng::Object& group = f.world.create("Traffic");
    group.transform().setPosition({0, 0, 0});
    eng::Object& car = f.box("Car", {80, 1.5f, 20}, {2, 3, 4}, false);
    car.setParent(&group);
    car.setTag("trafic");
    car.add<Traffic>();
    f.world.step(1.0f / 60);
    app::TrafficParents kept;
    bool seen = false;
    for (int frame = 0; frame < 40; ++frame) {
      const eng::Vec3 look = c.move(car, frame);
      f.world.step(1.0f / 60);
      const float fresh = app::trafficGap(f.world, truck, look, 90);
      ASSERT_EQ(bits(app::trafficGap(f.world, truck, look, 90, kept)), bits(fresh)) << c.what << ", frame " << frame;
      seen = seen || fresh < 90;
    }
    EXPECT_TRUE(seen) << c.what;  // the car did come into the rays
  }
}

}  // namespace
