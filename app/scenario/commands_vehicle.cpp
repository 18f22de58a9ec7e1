// drive THROTTLE STEER SECONDS: holds the player truck's controls while frames run.
// place D1 at D2: puts D1 on D2's position and rotation, at rest.
#include <cmath>

#include "app/scenario/runner.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "platform/vehicle/truck_controller.h"

namespace scenario {
namespace {

Outcome number(const Token& t, const char* what, double lo, double hi, double& out) {
  if (!Runner::parseNumber(t, out)) return Outcome::error("\"" + t.text + "\" is not a number (" + what + ")");
  if (out < lo || out > hi)
    return Outcome::error(std::string(what) + " " + t.text + " is outside " + std::to_string(int(lo)) + ".." +
                          (std::isinf(hi) ? std::string("") : std::to_string(int(hi))));
  return Outcome::ok();
}

// Feeds every steering mode, so a script steers whichever one the player chose.
void apply(platform::TruckController& c, float throttle, float steer) {
  platform::VehicleControls v;
  v.throttle = throttle;
  v.steer = steer;
  c.setControls(v);
  c.setTiltInput(steer);
  c.setWheelAngle(steer * 450.0f);
}

Outcome drive(Runner& r, const Args& a) {
  double throttle, steer, seconds;
  Outcome o = number(a[0], "THROTTLE", -1, 1, throttle);
  if (o.kind == Outcome::Ok) o = number(a[1], "STEER", -1, 1, steer);
  if (o.kind == Outcome::Ok) o = number(a[2], "SECONDS", 0, INFINITY, seconds);
  if (o.kind != Outcome::Ok) return o;
  eng::Object* truck = r.world().findWithTag("Player");
  if (!truck) return Outcome::error("no active object tagged Player");
  auto* ctl = truck->get<platform::TruckController>();
  if (!ctl) return Outcome::error("no TruckController on " + eng::objectPath(truck));
  eng::Ref<platform::TruckController> held(ctl);
  r.frames(std::lround(seconds * 60.0), [&](long) {
    if (auto* c = held.get()) apply(*c, float(throttle), float(steer));
  });
  if (auto* c = held.get()) apply(*c, 0, 0);
  return Outcome::ok();
}

Outcome place(Runner& r, const Args& a) {
  if (a[1].quoted || a[1].text != "at") return Outcome::error("usage: place D1 at D2");
  std::string err;
  eng::Object* what = r.object(a[0].text, &err);
  if (!what) return Outcome::error(err);
  eng::Object* where = r.object(a[2].text, &err);
  if (!where) return Outcome::error(err);
  what->transform().setPositionAndRotation(where->transform().position(), where->transform().rotation());
  if (auto* rb = what->get<eng::RigidBody>()) {
    rb->setVelocity({});
    rb->setAngularVelocity({});
  }
  return Outcome::ok();
}

}  // namespace

void registerVehicleCommands() {
  Runner::addCommand("drive", 3, 3, "drive THROTTLE STEER SECONDS", false, drive);
  Runner::addCommand("place", 3, 3, "place D1 at D2", false, place);
}

}  // namespace scenario
