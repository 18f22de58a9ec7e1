#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/gameplay/level_crossing.h"
#include "content/gameplay/level_route.h"
#include "engine/core/same_bits.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "game/missions/traffic.h"
#include "platform/vehicle/truck_controller.h"

namespace app {

eng::Object* playerTruck(eng::World& world) { return world.findWithTag("Player"); }

std::vector<eng::Vec3> currentRoute(eng::World& world) {
  auto* route = world.findObjectOfType<content::LevelRoute>();
  return route ? route->points : std::vector<eng::Vec3>{};
}

namespace {

bool isTraffic(const eng::Collider* c) {
  if (!c) return false;
  if (c->object().compareTag("trafic")) return true;
  eng::RigidBody* rb = c->attachedRigidbody();
  return rb && rb->object().compareTag("trafic");
}

// The three rays of trafficGap: origins over the truck's width, one way, one length.
struct Rays {
  eng::Vec3 from[3];
  eng::Vec3 dir;
  float range;
  double spread;  // how far the side origins are from the middle one
};

// The middle ray in double, and what the test below allows besides a car's own reach:
// the side rays' spread and the rounding that does not depend on the car.
struct Reach {
  double from[3], dir[3], range, slack;
};

// The rotation a quaternion's rotate() applies, as a matrix: v + 2w(u x v) + 2u x (u x v).
void rotationOf(eng::Quat q, double r[3][3]) {
  const double u[3] = {q.x, q.y, q.z}, w = q.w, uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = 2 * u[i] * u[j] + (i == j ? 1 - 2 * uu : 0);
  r[0][1] -= 2 * w * u[2], r[0][2] += 2 * w * u[1];
  r[1][0] += 2 * w * u[2], r[1][2] -= 2 * w * u[0];
  r[2][0] -= 2 * w * u[1], r[2][1] += 2 * w * u[0];
}

void buildChain(ParentChain& c, const eng::Object* parent, uint64_t& builds) {
  c = ParentChain{};
  c.build = ++builds;
  c.parent = parent;
  c.version = parent ? parent->transform().version() : 0;
  for (const eng::Object* o = parent; o; o = o->parent()) {
    if (c.depth < ParentChain::kDepth) c.seq[c.depth] = o->sequence();
    const eng::Transform& tr = o->transform();
    const eng::Vec3 s = tr.localScale(), p = tr.localPosition();
    const double sv[3] = {s.x, s.y, s.z}, pv[3] = {p.x, p.y, p.z};
    double r[3][3], m[3][3], t[3];
    rotationOf(tr.localRotation(), r);
    for (int i = 0; i < 3; ++i) {
      t[i] = pv[i];
      for (int j = 0; j < 3; ++j) {
        m[i][j] = 0;
        t[i] += r[i][j] * sv[j] * c.t[j];
        for (int k = 0; k < 3; ++k) m[i][j] += r[i][k] * sv[k] * c.m[k][j];
      }
    }
    std::copy(&m[0][0], &m[0][0] + 9, &c.m[0][0]);
    std::copy(t, t + 3, c.t);
    const double smax = std::max({std::fabs(sv[0]), std::fabs(sv[1]), std::fabs(sv[2])});
    c.reach = c.reach * smax + std::sqrt(pv[0] * pv[0] + pv[1] * pv[1] + pv[2] * pv[2]);
    c.growth *= smax;
    c.rounding = 1e-4 * (c.depth + 2);
    for (int i = 0; i < 3; ++i) c.scale[i] *= sv[i];
    ++c.depth;
  }
  double frobenius = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) frobenius += c.m[i][j] * c.m[i][j];
  c.norm = std::sqrt(frobenius) * (1 + 1e-9);
}

// True when no ray can pass within reach of the car, whatever the float rounding of the
// exact test: the car's world point is found here in double, and the margins cover the
// rounding of the float walk (a few parts in ten million per step, allowed a hundred
// times over) and of the test itself.
// `excess` is by how much (the gap less all it allows), `size` the car's distance.
bool surelyOutOfReach(const ParentChain& c, eng::Vec3 x, eng::Vec3 ls, const eng::BoxCollider* box, const Reach& rays,
                      double& excess, double& size) {
  // The middle ray; the others lie within `spread` of it.
  double to[3];
  for (int i = 0; i < 3; ++i) to[i] = c.t[i] + c.m[i][0] * x.x + c.m[i][1] * x.y + c.m[i][2] * x.z - rays.from[i];
  const double s[3] = {ls.x * c.scale[0], ls.y * c.scale[1], ls.z * c.scale[2]};
  const double grow = std::max(std::max(std::fabs(s[0]), std::fabs(s[1])), std::max(std::fabs(s[2]), 1.0));
  double offset = 0, radius = 6 * grow + 1;
  if (box) {
    const double o[3] = {box->center.x * s[0], box->center.y * s[1], box->center.z * s[2]};
    offset = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
    radius = std::sqrt(double(box->size.lengthSq())) / 2 * grow + 1;
  }
  const double along = std::clamp(to[0] * rays.dir[0] + to[1] * rays.dir[1] + to[2] * rays.dir[2], 0.0, rays.range);
  const double d[3] = {to[0] - rays.dir[0] * along, to[1] - rays.dir[1] * along, to[2] - rays.dir[2] * along};
  const double gap = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  size = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
  const double walk = c.growth * std::sqrt(double(x.x) * x.x + double(x.y) * x.y + double(x.z) * x.z) + c.reach + offset;
  const double allowed = (radius + offset) * 1.001 + c.rounding * walk + 1e-4 * size + rays.slack;
  excess = gap - allowed;
  return gap > allowed;
}

double length3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

using eng::sameBits;

// Whether a car found out of reach before surely still is. Its world point has moved by
// no more than the chain's norm times its own move; the gap to the rays shrinks by no
// more than that and the rays' travel (a point's distance to a segment moves no more
// than the point or either end does); what the test allows grows with the car's move,
// the rays' travel and margin. The rest (its box, scale and chain) is as it was, or it
// is measured again. The test's direction is a float unit, so its gap exceeds the true
// distance to the segment by a few parts in ten million of its size and range: allowed
// a hundred times over.
void rememberOut(CarMemo& m, const eng::BoxCollider* box, const ParentChain& c, eng::Vec3 x, eng::Vec3 ls,
                 const TrafficParents& kept, const Reach& rays, double excess, double size) {
  m.out = true;
  m.centre = box ? box->center : eng::Vec3{};
  m.size = box ? box->size : eng::Vec3{};
  m.scale = ls;
  m.at = x;
  m.chainBuild = c.build;
  m.travel = kept.travel;
  m.budget = excess + rays.slack - 1e-5 * (size + rays.range) - 1e-6;
  m.perMetre = (c.norm * (1 + 1e-9) * (1 + 1e-4) + c.rounding * c.growth) * (1 + 1e-9);
}

bool stillOutOfReach(const CarMemo& m, const eng::BoxCollider* box, const ParentChain& c, eng::Vec3 x, eng::Vec3 ls,
                     const TrafficParents& kept, const Reach& rays) {
  if (m.chainBuild != c.build || !sameBits(ls, m.scale)) return false;
  if (box && !(sameBits(box->center, m.centre) && sameBits(box->size, m.size))) return false;
  const double shift = ((kept.travel - m.travel) * (1 + 1e-9) + 1e-9 * kept.travel) * (1 + 1e-4);
  const double left = m.budget - rays.slack - shift;
  if (!(left > 0)) return false;
  const double dx = length3(double(x.x) - m.at.x, double(x.y) - m.at.y, double(x.z) - m.at.z);
  return left > m.perMetre * dx;
}

// The same objects up the chain, none of them moved since: each transform's own count of
// changes only grows, so an unchanged sum means none changed.
bool stillAsBuilt(const ParentChain& c, const eng::Object* parent) {
  if (c.depth > ParentChain::kDepth) return false;
  int i = 0;
  for (const eng::Object* o = parent; o; o = o->parent(), ++i)
    if (i >= c.depth || o->sequence() != c.seq[i]) return false;
  return i == c.depth && (!parent || parent->transform().version() == c.version);
}

// The chain for the parent of a car, checked once a frame, built again when it moved.
const ParentChain* chainFor(TrafficParents& kept, const eng::Object* parent) {
  for (int i = 0; i < kept.known; ++i) {
    ParentChain& c = kept.chains[i];
    if (c.parent != parent || (parent && c.seq[0] != parent->sequence())) continue;
    if (c.checkedIn != kept.call) {
      if (!stillAsBuilt(c, parent)) buildChain(c, parent, kept.builds);
      c.checkedIn = kept.call;
    }
    return &c;
  }
  ParentChain& c = kept.chains[kept.known < TrafficParents::kChains ? kept.known++ : kept.call % TrafficParents::kChains];
  buildChain(c, parent, kept.builds);
  c.checkedIn = kept.call;
  return &c;
}

// A ray can only meet traffic where it passes within a vehicle's bounding sphere. Testing
// the spheres first spares the physics rays on most frames; the answer is the same, since
// a ray that meets no vehicle sees no traffic whatever else it hits. One walk over the
// vehicles marks which of the rays (bit i for origin i) may meet one. A car far from all
// three is passed over without its transform's walk up the parents: the cars share a few
// parents, whose chain is worked out once.
unsigned raysThatMayMeetTraffic(eng::World& world, const Rays& r, TrafficParents& kept) {
  unsigned rays = 0;
  ++kept.call;
  const Reach reach{{r.from[1].x, r.from[1].y, r.from[1].z}, {r.dir.x, r.dir.y, r.dir.z}, r.range,
                    r.spread + 1e-4 * (double(r.range) + r.spread) + 0.01};
  const double end[3] = {reach.from[0] + reach.dir[0] * reach.range, reach.from[1] + reach.dir[1] * reach.range,
                         reach.from[2] + reach.dir[2] * reach.range};
  if (kept.raysKnown)
    kept.travel += std::max(length3(reach.from[0] - kept.from[0], reach.from[1] - kept.from[1], reach.from[2] - kept.from[2]),
                            length3(end[0] - kept.end[0], end[1] - kept.end[1], end[2] - kept.end[2]));
  std::copy(reach.from, reach.from + 3, kept.from);
  std::copy(end, end + 3, kept.end);
  kept.raysKnown = true;
  const std::vector<eng::Component*>& traffic = world.activeComponentsOfType(eng::typeOf<Traffic>());
  if (kept.world != &world) kept.cars.clear(), kept.world = &world;
  if (kept.cars.size() < traffic.size()) kept.cars.resize(traffic.size());
  for (size_t n = 0; n < traffic.size(); ++n) {
    eng::Component* c = traffic[n];
    eng::Object& car = c->object();
    CarMemo& memo = kept.cars[n];
    if (memo.traffic != c || memo.sequence != car.sequence()) {
      memo = CarMemo{};
      memo.traffic = c;
      memo.sequence = car.sequence();
    }
    const eng::BoxCollider* box = memo.box.on(&car);
    const ParentChain& chain = *chainFor(kept, car.parent());
    const eng::Vec3 x = car.transform().localPosition(), ls = car.transform().localScale();
    if (memo.out && stillOutOfReach(memo, box, chain, x, ls, kept, reach)) continue;
    double excess, size;
    if (surelyOutOfReach(chain, x, ls, box, reach, excess, size)) {
      rememberOut(memo, box, chain, x, ls, kept, reach, excess, size);
      continue;
    }
    memo.out = false;
    const eng::Vec3 scale = car.transform().lossyScale();
    const float grow = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z), 1.0f});
    const eng::Vec3 centre = box ? car.transform().transformPoint(box->center) : car.transform().position();
    const float radius = (box ? box->size.length() / 2 : 6.0f) * grow + 1.0f;
    for (unsigned i = 0; i < 3; ++i) {
      const eng::Vec3 to = centre - r.from[i];
      const float along = std::clamp(dot(to, r.dir), 0.0f, r.range);
      if ((to - r.dir * along).lengthSq() <= radius * radius) rays |= 1u << i;
    }
    if (rays == 7) break;
  }
  return rays;
}

Rays withSpread(Rays r) {
  r.spread = std::max(double(eng::distance(r.from[0], r.from[1])), double(eng::distance(r.from[2], r.from[1]))) * 1.001;
  return r;
}

// What a frame reads of the truck once, for all it asks.
struct TruckPose {
  const eng::BoxCollider* body;
  const eng::RigidBody* rigidBody;
  eng::Vec3 position, forward;
};

TruckPose poseOf(eng::Object& truck) {
  return {truck.get<eng::BoxCollider>(), truck.get<eng::RigidBody>(), truck.transform().position(),
          truck.transform().forward()};
}

// Three rays over the truck's width at bumper height, the way it is about to go.
float trafficGapFrom(eng::World& world, const TruckPose& truck, eng::Vec3 dir, float range, TrafficParents& kept) {
  float gap = std::numeric_limits<float>::infinity();
  auto* physics = world.system<eng::PhysicsWorld>();
  if (!physics || dir.lengthSq() == 0) return gap;
  float halfLength = 4, halfWidth = 1.2f;
  if (truck.body) {
    halfLength = truck.body->size.z / 2;
    halfWidth = truck.body->size.x / 2 - 0.1f;
  }
  const eng::Vec3 side{dir.z, 0, -dir.x};
  const eng::Vec3 nose = truck.position + truck.forward * halfLength + eng::Vec3{0, 1.1f, 0};
  const Rays r{{nose - side * halfWidth, nose, nose + side * halfWidth}, dir.normalized(), range, 0};
  const unsigned rays = raysThatMayMeetTraffic(world, withSpread(r), kept);
  for (unsigned i = 0; i < 3; ++i) {
    if (!(rays & (1u << i))) continue;
    eng::RaycastHit hit;
    if (physics->raycast(r.from[i], dir, range, &hit, truck.rigidBody) && isTraffic(hit.collider))
      gap = std::min(gap, hit.distance);
  }
  return gap;
}

float crossingGapFrom(eng::World& world, const TruckPose& truck, eng::Vec3 dir, float range) {
  float gap = std::numeric_limits<float>::infinity();
  const eng::Vec3 nose = truck.position + truck.forward * (truck.body ? truck.body->size.z / 2 : 4.0f);
  for (eng::Component* c : world.componentsOfType(eng::typeOf<content::LevelCrossing>()))
    if (c->isActiveAndEnabled()) gap = std::min(gap, static_cast<content::LevelCrossing*>(c)->stopGap(nose, dir));
  return gap <= range ? gap : std::numeric_limits<float>::infinity();
}

}  // namespace

float trafficGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range, TrafficParents& kept) {
  return trafficGapFrom(world, poseOf(truck), dir, range, kept);
}

float trafficGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range) {
  TrafficParents kept;
  return trafficGap(world, truck, dir, range, kept);
}

float crossingGap(eng::World& world, eng::Object& truck, eng::Vec3 dir, float range) {
  return crossingGapFrom(world, poseOf(truck), dir, range);
}

int trafficCount(eng::World& world) { return int(world.findAllWithTag("trafic").size()); }

bool driveOneFrame(eng::World& world, Autopilot& pilot) {
  eng::Object* truck = playerTruck(world);
  if (!truck) return false;
  TruckParts& parts = pilot.truckParts;
  auto* tc = parts.controller.on(truck);
  if (!tc) return false;
  auto* rb = parts.body.on(truck);
  // The truck's rotation once for its forward and right (each of Transform's walks up
  // the parents); the same numbers as asking the transform for each.
  eng::Transform& t = truck->transform();
  const eng::Quat q = t.rotation();
  const TruckPose pose{parts.box.on(truck), rb, t.position(), q.rotate({0, 0, 1})};
  eng::Vec3 v = rb ? rb->velocity() : eng::Vec3{};
  float speed = dot(v, pose.forward);
  // Far enough to stop from this speed, and a little more.
  float range = 10 + speed * speed / 4;
  const eng::Vec3 look = pilot.lookDirection(pose.position);
  pilot.seeAhead(trafficGapFrom(world, pose, look, range, pilot.trafficParents), world.time().deltaTime);
  pilot.seeStop(crossingGapFrom(world, pose, look, range));
  tc->setControls(pilot.controlsFor(pose.position, pose.forward, q.rotate({1, 0, 0}), speed));
  return true;
}

void releaseControls(eng::World& world) {
  eng::Object* truck = playerTruck(world);
  if (auto* tc = truck ? truck->get<platform::TruckController>() : nullptr) {
    platform::VehicleControls c;
    c.brake = 1;
    tc->setControls(c);
  }
}

}  // namespace app
