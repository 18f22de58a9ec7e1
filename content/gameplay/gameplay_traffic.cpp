// Traffic vehicles: a kinematic body tagged "trafic" that a path follower moves, with
// Traffic on the root, a front sensor (stops for anything tagged "collider", the player's
// truck above all), a tail volume with ToDetect (the vehicle behind stops there) and
// TyreRotation on every wheel. Junction guards and straightening volumes come from the
// same file, and the level crossings.
#include "content/gameplay/gameplay_traffic.h"

#include <string>

#include "content/art/traffic_art.h"
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/level_crossing.h"
#include "content/gameplay/traffic_data.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/traffic.h"
#include "platform/waypoints/path_follower.h"

namespace content::gameplay {
namespace {

constexpr float kSensorLength = 4.0f;  // how far ahead a vehicle looks for an obstacle
constexpr float kTailLength = 3.0f;    // the gap kept to the vehicle in front

void placeBox(eng::Object& o, const TrafficBox& b) {
  o.transform().setPosition(b.position);
  o.transform().setRotation(eng::Quat::fromEulerDegrees({0, b.yaw, 0}));
}

void buildVehicle(eng::World& w, eng::Object& parent, const TrafficVehicle& v, int index) {
  eng::Object& car = w.create("Traffic" + std::to_string(index) + " " + v.kind, &parent);
  car.setTag("trafic");
  car.transform().setPosition(v.start);
  eng::Vec3 ahead = v.path[v.towards] - v.start;
  if (ahead.lengthSq() > 1e-6f) car.transform().setRotation(eng::Quat::lookRotation(ahead.normalized()));
  art::TrafficShape shape = art::buildTrafficKind(w, car, v.kind, index);
  const eng::Vec3 s = shape.size;
  car.add<eng::RigidBody>().mass = 1500;
  addBoxCollider(car, s, {0, s.y / 2 + 0.05f, 0}, false);
  // Traffic before the follower: the follower's heading is the last word each frame.
  car.add<Traffic>();
  auto& follow = car.add<platform::PathFollower>();
  follow.points = v.path;
  follow.speed = v.speed;
  follow.loop = v.loop;
  follow.restart = v.restart;
  follow.firstPoint = v.towards;

  eng::Object& sensor = w.create("Sensor", &car);
  addBoxCollider(sensor, {s.x * 0.7f, s.y * 0.8f, kSensorLength}, {0, s.y * 0.45f, s.z / 2 + kSensorLength / 2}, true);
  eng::Object& tail = w.create("Tail", &car);
  addBoxCollider(tail, {s.x + 0.3f, s.y * 0.8f, kTailLength}, {0, s.y * 0.45f, -s.z / 2 - kTailLength / 2}, true);
  tail.add<ToDetect>();
  for (eng::Object* wheel : shape.wheels) wheel->add<TyreRotation>();
}

}  // namespace

void buildLevelTraffic(eng::World& w, eng::Object& level, int number) {
  const auto& files = shippedTraffic();
  if (number < 1 || size_t(number) > files.size()) return;
  const TrafficFile& f = files[size_t(number - 1)];
  for (const std::string& e : f.errors) w.log().write("Traffic data: " + e);
  const LevelTraffic& t = f.traffic;
  if (t.vehicles.empty() && t.junctions.empty() && t.straighteners.empty() && t.crossings.empty()) return;
  eng::Object& root = w.create("Traffic", &level);
  int n = 0;
  for (const TrafficVehicle& v : t.vehicles) buildVehicle(w, root, v, n++);
  n = 0;
  for (const TrafficJunction& j : t.junctions) {
    eng::Object& zone = w.create("Junction" + std::to_string(n++), &root);
    placeBox(zone, j.zone);
    addBoxCollider(zone, j.zone.size, {0, j.zone.size.y / 2, 0}, true);
    auto& guard = zone.add<JunctionGuard>();
    int k = 0;
    for (const TrafficBox& b : j.stops) {
      // A child of the guard: "the structure it serves".
      eng::Object& stop = w.create("StopLine" + std::to_string(k++), &zone);
      placeBox(stop, b);
      addBoxCollider(stop, b.size, {0, b.size.y / 2, 0}, true);
      stop.add<ToDetect>();
      guard.stopLines.push_back(&stop);
    }
  }
  n = 0;
  for (const TrafficBox& b : t.straighteners) {
    eng::Object& o = w.create("Straightener" + std::to_string(n++), &root);
    placeBox(o, b);
    addBoxCollider(o, b.size, {0, b.size.y / 2, 0}, true);
    o.add<StopZAxisRotation>();
  }
  n = 0;
  for (const TrafficCrossing& c : t.crossings) buildLevelCrossing(w, root, c, n++);
}

void addTrafficBumper(eng::World& w, eng::Object& truck, eng::Vec3 size, eng::Vec3 center) {
  eng::Object& bumper = w.create("TrafficBumper", &truck);
  bumper.setTag("collider");
  addBoxCollider(bumper, size + eng::Vec3{0.2f, 0, 0.6f}, center, true);
}

}  // namespace content::gameplay
