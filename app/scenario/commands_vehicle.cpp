// drive THROTTLE STEER SECONDS: holds the player truck's controls while frames run.
// drive-held THROTTLE STEER SECONDS: the same through the ramp of keys and on-screen
// buttons, and prints how far the truck turned and at what speed.
// place D1 at D2: puts D1 on D2's position and rotation, at rest.
#include <cmath>

#include "app/scenario/runner.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "platform/vehicle/steer_ramp.h"
#include "platform/vehicle/truck_controller.h"
#include "engine/core/math.h"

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

float headingDeg(const eng::Object& o) {
  eng::Vec3 f = o.transform().forward();
  return std::atan2(f.x, f.z) * eng::kRadToDeg;
}

Outcome holdControls(Runner& r, const Args& a, bool ramped, bool report) {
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
  platform::SteerRamp ramp;
  const float startKmh = ctl->speedKmh(), startHeading = headingDeg(*truck);
  float turned = 0, last = startHeading;
  r.frames(std::lround(seconds * 60.0), [&](long) {
    auto* c = held.get();
    if (!c) return;
    float s = ramped ? ramp.step(float(steer), c->speedKmh(), kFrameStep) : float(steer);
    apply(*c, float(throttle), s);
    float h = headingDeg(c->object());
    turned += std::remainder(h - last, 360.0f);
    last = h;
  });
  if (auto* c = held.get()) apply(*c, 0, 0);
  if (report)
    r.out() << (ramped ? "drive-held: turned " : "drive-held raw: turned ") << std::lround(std::fabs(turned)) << " degrees in " << seconds << " s from "
            << std::lround(startKmh) << " km/h\n";
  return Outcome::ok();
}

Outcome drive(Runner& r, const Args& a) { return holdControls(r, a, false, false); }
// A fourth word "raw" holds the controls unramped, as `drive` does, for comparison.
Outcome driveHeld(Runner& r, const Args& a) {
  if (a.size() == 4 && (a[3].quoted || a[3].text != "raw"))
    return Outcome::error("usage: drive-held THROTTLE STEER SECONDS [raw]");
  return holdControls(r, a, a.size() < 4, true);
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
  Runner::addCommand("drive-held", 3, 4, "drive-held THROTTLE STEER SECONDS [raw]", false, driveHeld);
  Runner::addCommand("place", 3, 3, "place D1 at D2", false, place);
}

}  // namespace scenario
