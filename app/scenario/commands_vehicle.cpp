// drive THROTTLE STEER SECONDS: holds the player truck's controls while frames run.
// place D1 at D2: puts D1 on D2's position and rotation, at rest.
#include <cmath>

#include "app/scenario/designator.h"
#include "app/scenario/runner.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "platform/vehicle/truck_controller.h"

namespace scenario {
namespace {

std::optional<double> number(const Token& t, const char* what, double lo, double hi, std::string& err) {
  auto v = readNumber(t);
  if (!v) err = quote(t.text) + " is not a number (" + what + ")";
  else if (*v < lo || *v > hi) err = std::string(what) + " " + t.text + " is outside " + std::to_string(int(lo)) + ".." + std::to_string(int(hi));
  else return v;
  return std::nullopt;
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

Checked drive(const Args& a) {
  std::string err;
  auto throttle = number(a[0], "THROTTLE", -1, 1, err);
  if (!throttle) return Checked::bad(err);
  auto steer = number(a[1], "STEER", -1, 1, err);
  if (!steer) return Checked::bad(err);
  auto seconds = readNumber(a[2]);
  if (!seconds) return Checked::bad(quote(a[2].text) + " is not a number (SECONDS)");
  if (*seconds < 0) return Checked::bad("SECONDS " + a[2].text + " is outside 0..");
  auto frames = readSecondsAsFrames(a[2]);
  if (!frames) return Checked::bad("drive runs at most " + std::to_string(kMaxFrames / 60) + " seconds");
  return Checked([throttle = float(*throttle), steer = float(*steer), frames = *frames](Runner& r) {
    eng::Object* truck = r.world().findWithTag("Player");
    if (!truck) return Outcome::error("no active object tagged Player");
    auto* ctl = truck->get<platform::TruckController>();
    if (!ctl) return Outcome::error("no TruckController on " + eng::objectPath(truck));
    eng::Ref<platform::TruckController> held(ctl);
    r.frames(frames, [&](long) {
      if (auto* c = held.get()) apply(*c, throttle, steer);
    });
    if (auto* c = held.get()) apply(*c, 0, 0);
    return Outcome::ok();
  });
}

Checked place(const Args& a) {
  if (a[1].quoted || a[1].text != "at") return Checked::bad("usage: place D1 at D2");
  std::string err;
  if (!designatorWellFormed(a[0].text, &err) || !designatorWellFormed(a[2].text, &err)) return Checked::bad(err);
  return Checked([d1 = a[0].text, d2 = a[2].text](Runner& r) {
    std::string err;
    eng::Object* what = r.object(d1, &err);
    if (!what) return Outcome::error(err);
    eng::Object* where = r.object(d2, &err);
    if (!where) return Outcome::error(err);
    what->transform().setPositionAndRotation(where->transform().position(), where->transform().rotation());
    if (auto* rb = what->get<eng::RigidBody>()) {
      rb->setVelocity({});
      rb->setAngularVelocity({});
    }
    return Outcome::ok();
  });
}

}  // namespace

void registerVehicleCommands() {
  Runner::add({"drive", 3, 3, "drive THROTTLE STEER SECONDS", false, drive});
  Runner::add({"place", 3, 3, "place D1 at D2", false, place});
}

}  // namespace scenario
