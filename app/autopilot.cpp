#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/gameplay/level_crossing.h"
#include "content/gameplay/level_route.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "game/missions/traffic.h"
#include "platform/vehicle/truck_controller.h"

namespace app {
namespace {

bool isTraffic(const eng::Collider* c) {
  if (!c) return false;
  if (c->object().compareTag("trafic")) return true;
  eng::RigidBody* rb = c->attachedRigidbody();
  return rb && rb->object().compareTag("trafic");
}

}  // namespace

eng::Object* playerTruck(eng::World& world) { return world.findWithTag("Player"); }

std::vector<eng::Vec3> currentRoute(eng::World& world) {
  auto* route = world.findObjectOfType<content::LevelRoute>();
  return route ? route->points : std::vector<eng::Vec3>{};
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

int trafficCount(eng::World& world) { return int(world.findAllWithTag("trafic").size()); }

bool driveOneFrame(eng::World& world, Autopilot& pilot) {
  eng::Object* truck = playerTruck(world);
  auto* tc = truck ? truck->get<platform::TruckController>() : nullptr;
  if (!tc) return false;
  auto* rb = truck->get<eng::RigidBody>();
  eng::Transform& t = truck->transform();
  eng::Vec3 v = rb ? rb->velocity() : eng::Vec3{};
  float speed = dot(v, t.forward());
  // Far enough to stop from this speed, and a little more.
  float range = 10 + speed * speed / 4;
  const eng::Vec3 look = pilot.lookDirection(t.position());
  pilot.seeAhead(trafficGap(world, *truck, look, range), world.time().deltaTime);
  pilot.seeStop(crossingGap(world, *truck, look, range));
  tc->setControls(pilot.controlsFor(t.position(), t.forward(), t.right(), speed));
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
