// drive THROTTLE STEER SECONDS: holds the player truck's controls while frames run.
// drive-held THROTTLE STEER SECONDS: the same through the ramp of keys and on-screen
// buttons (under the player's stored steering sensitivity), and prints how far the truck
// turned and at what speed.
// place D1 at D2: puts D1 on D2's position and rotation, at rest.
#include <cmath>

#include "app/scenario/designator.h"
#include "app/scenario/runner.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/core/math.h"
#include "game/progress/control_settings.h"
#include "platform/vehicle/steer_ramp.h"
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

float headingDeg(const eng::Object& o) {
  eng::Vec3 f = o.transform().forward();
  return std::atan2(f.x, f.z) * eng::kRadToDeg;
}

struct Held {
  float throttle, steer;
  long frames;
  double seconds;
};

// THROTTLE STEER SECONDS, read and checked before the script runs.
std::optional<Held> readHeld(const Args& a, std::string& err) {
  auto throttle = number(a[0], "THROTTLE", -1, 1, err);
  if (!throttle) return std::nullopt;
  auto steer = number(a[1], "STEER", -1, 1, err);
  if (!steer) return std::nullopt;
  auto seconds = readNumber(a[2]);
  if (!seconds) { err = quote(a[2].text) + " is not a number (SECONDS)"; return std::nullopt; }
  if (*seconds < 0) { err = "SECONDS " + a[2].text + " is outside 0.."; return std::nullopt; }
  auto frames = readSecondsAsFrames(a[2]);
  if (!frames) { err = "drive runs at most " + std::to_string(kMaxFrames / 60) + " seconds"; return std::nullopt; }
  return Held{float(*throttle), float(*steer), *frames, *seconds};
}

// Holds the controls for the frames; `ramped` feeds the steering through the ramp of keys
// and on-screen buttons, `report` prints how far the truck turned.
Outcome holdControls(Runner& r, const Held& h, bool ramped, bool report) {
  eng::Object* truck = r.world().findWithTag("Player");
  if (!truck) return Outcome::error("no active object tagged Player");
  auto* ctl = truck->get<platform::TruckController>();
  if (!ctl) return Outcome::error("no TruckController on " + eng::objectPath(truck));
  eng::Ref<platform::TruckController> held(ctl);
  platform::SteerRamp ramp;
  const float sensitivity = controls::readSteerFactor(r.world().prefs(), &r.world().log());
  const float startKmh = ctl->speedKmh(), startHeading = headingDeg(*truck);
  float turned = 0, last = startHeading;
  r.frames(h.frames, [&](long) {
    auto* c = held.get();
    if (!c) return;
    float s = ramped ? ramp.step(h.steer, c->speedKmh(), kFrameStep, sensitivity) : h.steer;
    apply(*c, h.throttle, s);
    float hd = headingDeg(c->object());
    turned += std::remainder(hd - last, 360.0f);
    last = hd;
  });
  if (auto* c = held.get()) apply(*c, 0, 0);
  if (report)
    r.out() << (ramped ? "drive-held: turned " : "drive-held raw: turned ") << std::lround(std::fabs(turned)) << " degrees in "
            << h.seconds << " s from " << std::lround(startKmh) << " km/h" << (ramped && sensitivity != 1.0f ? " at sensitivity " + std::to_string(std::lround(sensitivity * 100)) + " %" : "") << "\n";
  return Outcome::ok();
}

Checked drive(const Args& a) {
  std::string err;
  auto h = readHeld(a, err);
  if (!h) return Checked::bad(err);
  return Checked([h = *h](Runner& r) { return holdControls(r, h, false, false); });
}

// A fourth word "raw" holds the controls unramped, as `drive` does, for comparison.
Checked driveHeld(const Args& a) {
  if (a.size() == 4 && (a[3].quoted || a[3].text != "raw")) return Checked::bad("usage: drive-held THROTTLE STEER SECONDS [raw]");
  std::string err;
  auto h = readHeld(a, err);
  if (!h) return Checked::bad(err);
  bool ramped = a.size() < 4;
  return Checked([h = *h, ramped](Runner& r) { return holdControls(r, h, ramped, true); });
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
  Runner::add({"drive-held", 3, 4, "drive-held THROTTLE STEER SECONDS [raw]", false, driveHeld});
}

}  // namespace scenario
