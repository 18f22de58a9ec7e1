// autopilot D [SECONDS]: drives the player's truck along the level's route until it is
// at D (within D's trigger volume, or 5 m of D) while D is active, or fails after
// SECONDS of unscaled time (frames), so a paused game cannot hold it up.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/autopilot.h"
#include "app/scenario/designator.h"
#include "app/scenario/runner.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace scenario {
namespace {

constexpr double kDefaultSeconds = 300;

// How far the truck's centre is from D: from the edge of D's volume, when it has one
// (in D's own axes, ground plane only), else from D's centre.
float gap(eng::Object& target, eng::Vec3 p) {
  auto* box = target.get<eng::BoxCollider>();
  if (!box) return std::hypot(p.x - target.transform().position().x, p.z - target.transform().position().z);
  eng::Vec3 local = target.transform().inverseTransformPoint(p) - box->center;
  float dx = std::max(0.0f, std::fabs(local.x) - box->size.x / 2);
  float dz = std::max(0.0f, std::fabs(local.z) - box->size.z / 2);
  return std::hypot(dx, dz);
}

// The truck is at D once its nose is inside D's volume, or just short of that when D has
// stopped it dead (a finish line, a loading point). Without a volume: within 5 m.
bool arrived(eng::Object& target, eng::Object& truck, bool held) {
  float g = gap(target, truck.transform().position());
  if (!target.get<eng::BoxCollider>()) return g <= 5;
  float half = 4;
  if (auto* body = truck.get<eng::BoxCollider>()) half = body->size.z / 2;
  return g <= half - 0.5f || (held && g <= half + 1);
}

bool held(eng::Object& truck) {
  auto* rb = truck.get<eng::RigidBody>();
  return rb && rb->isKinematic();
}

float flatDistance(eng::Vec3 a, eng::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Outcome drive(Runner& r, const std::string& d, double limit) {
  eng::World& w = r.world();
  std::string err;
  if (!r.object(d, &err)) return Outcome::error(err);
  std::vector<eng::Vec3> route = app::currentRoute(w);
  if (route.size() < 2) return Outcome::error("the level being played has no route");
  app::Autopilot pilot(std::move(route));

  const long limitFrames = std::lround(limit * 60);
  const long noTruckFrames = 5 * 60;
  long frame = 0, noTruckSince = -1;
  float lastDistance = -1;
  bool reached = false;
  std::string failure;
  while (!reached && failure.empty()) {
    if (frame > limitFrames) break;
    eng::Object* target = r.object(d, &err);
    eng::Object* truck = app::playerTruck(w);
    if (!target) { failure = "no object " + d + " (" + err + ")"; break; }
    if (truck) {
      noTruckSince = -1;
      lastDistance = flatDistance(truck->transform().position(), target->transform().position());
      // A target not yet in play (a finish line before delivery) is driven past.
      if (target->activeInHierarchy() && arrived(*target, *truck, held(*truck))) {
        reached = true;
        break;
      }
    } else if (noTruckSince < 0) {
      noTruckSince = frame;
    } else if (frame - noTruckSince > noTruckFrames) {
      failure = "the truck is gone";
      break;
    }
    bool driving = true;
    r.frames(1, [&](long) { driving = app::driveOneFrame(w, pilot) || !truck; });
    ++frame;
    if (!driving) return Outcome::error("the player's truck has no controller to drive");
  }
  app::releaseControls(w);
  if (reached) return Outcome::ok();
  std::ostringstream got;
  if (!failure.empty()) got << failure;
  else got << (lastDistance < 0 ? std::string("no truck") : std::to_string(int(lastDistance)) + " m away") << " after "
           << limit << " s (" << int(pilot.progress()) << " of " << int(pilot.routeLength()) << " m of the route)";
  return Outcome::failed("expected the truck to reach " + d + ", got " + got.str());
}

Checked autopilot(const Args& a) {
  double limit = kDefaultSeconds;
  if (a.size() == 2) {
    auto s = readNumber(a[1]);
    if (!s || *s <= 0) return Checked::bad(quote(a[1].text) + " is not a number of seconds");
    if (*s > double(kMaxFrames) / 60) return Checked::bad("autopilot runs at most " + std::to_string(kMaxFrames / 60) + " seconds");
    limit = *s;
  }
  std::string err;
  if (!designatorWellFormed(a[0].text, &err)) return Checked::bad(err);
  return Checked([d = a[0].text, limit](Runner& r) { return drive(r, d, limit); });
}

}  // namespace

void registerAutopilotCommands() {
  Runner::add({"autopilot", 1, 2, "autopilot D [SECONDS]", false, autopilot});
}

}  // namespace scenario
