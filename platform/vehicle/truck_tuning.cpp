/*
 * Holds the tuning rows of the truck models and the check a tuning must pass before a truck drives
 * with it. Each row starts as a default TruckTuning and overwrites some fields, so changing a
 * default in the struct also changes the rows that don't set that field. TruckController and
 * buildTruckPhysics pick a row by model number, and TruckController::start() runs the check on the
 * row or on a custom tuning.
 */
#include "platform/vehicle/truck_tuning.h"

#include <cmath>

namespace platform {

namespace {

std::vector<TruckTuning> makeTable() {
  // Sized up front because the references below point into the vector; growing it later could
  // leave them dangling. The index is the model number, so reordering rows would change existing
  // trucks.
  std::vector<TruckTuning> v(5);
  // 0: the light four-wheeler: quick, high top speed, steers sharply.
  TruckTuning& a = v[0];
  a.name = "Courier";
  a.mass = 6500;
  a.engineForce = 12500;
  a.topSpeedKmh = 100;
  a.brakeForce = 48000;
  a.handbrakeForce = 30000;
  a.maxSteerDeg = 38;
  a.wheels = 4;
  a.wheelRadius = 0.5f;
  a.wheelBase = 4.2f;
  a.track = 2.0f;
  // buildTruckPhysics puts the box on top of the clearance: its middle is at 0.6 + 2.2 / 2 = 1.7
  // m, above the centre of mass at 1.2 m.
  a.chassisWidth = 2.3f, a.chassisHeight = 2.2f, a.chassisLength = 6.5f;
  a.chassisClearance = 0.6f;
  a.centerOfMassHeight = 1.2f;
  a.suspensionStiffness = 28;
  a.airDrag = 3.2f;
  // 1: the all-rounder.
  TruckTuning& b = v[1];
  b.name = "Hauler";
  b.mass = 8000;
  b.engineForce = 13500;
  b.topSpeedKmh = 92;
  b.brakeForce = 58000;
  b.airDrag = 3.8f;
  b.centerOfMassHeight = 1.4f;
  // 2: the tipper: heavier, softer, slower.
  TruckTuning& c = v[2];
  c.name = "Tipper";
  c.mass = 9500;
  c.engineForce = 15500;
  c.topSpeedKmh = 85;
  c.brakeForce = 66000;
  c.suspensionStiffness = 26;
  c.steerRateDeg = 80;
  c.centerOfMassHeight = 1.45f;
  c.airDrag = 4.2f;
  // 3: the tanker: a high load that leans and tips sooner.
  TruckTuning& d = v[3];
  d.name = "Tanker";
  d.mass = 11000;
  d.engineForce = 17500;
  d.topSpeedKmh = 82;
  d.brakeForce = 72000;
  d.centerOfMassHeight = 1.45f;
  d.chassisHeight = 2.8f;
  // The check accepts 0 to 1, so this is near the upper end.
  d.rollInfluence = 0.9f;
  d.airDrag = 4.6f;
  // 4: the heavy rig: the most mass, a long wheelbase, slow to turn.
  TruckTuning& e = v[4];
  e.name = "Titan";
  e.mass = 12000;
  e.engineForce = 17500;
  e.topSpeedKmh = 76;
  e.brakeForce = 80000;
  e.handbrakeForce = 50000;
  // Must not go below steerAtTopDeg, or the check rejects the truck.
  e.maxSteerDeg = 30;
  e.steerRateDeg = 70;
  e.wheelRadius = 0.6f;
  e.wheelBase = 5.8f;
  e.track = 2.2f;
  e.chassisLength = 9.5f;
  e.chassisWidth = 2.6f;
  e.suspensionStiffness = 32;
  e.airDrag = 5.0f;
  return v;
}

}  // namespace

const std::vector<TruckTuning>& truckTunings() {
  // Built once, on the first call; the reference stays valid until the program shuts down.
  static const std::vector<TruckTuning> table = makeTable();
  return table;
}

std::string badTuningField(const TruckTuning& t) {
  // The finite test is there for infinity, which would pass the comparison; NaN fails both.
  auto positive = [](float f) { return std::isfinite(f) && f > 0; };
  auto nonNegative = [](float f) { return std::isfinite(f) && f >= 0; };
  struct Check { const char* name; bool ok; };
  // The limits protect the sums in physicsStep(), which divides by topSpeedKmh, reverseSpeedKmh
  // and 1 - torquePeak. The order decides which name is reported: a NaN idleRpm also fails the
  // maxRpm check, but idleRpm comes first.
  const Check checks[] = {
      {"mass", positive(t.mass)},
      {"engineForce", positive(t.engineForce)},
      {"torquePeak", std::isfinite(t.torquePeak) && t.torquePeak >= 0 && t.torquePeak < 1},
      {"topSpeedKmh", positive(t.topSpeedKmh)},
      {"reverseSpeedKmh", positive(t.reverseSpeedKmh)},
      {"brakeForce", positive(t.brakeForce)},
      {"handbrakeForce", nonNegative(t.handbrakeForce)},
      {"rollingResistance", nonNegative(t.rollingResistance)},
      {"airDrag", nonNegative(t.airDrag)},
      {"maxSteerDeg", positive(t.maxSteerDeg) && t.maxSteerDeg < 80},
      {"steerAtTopDeg", positive(t.steerAtTopDeg) && t.steerAtTopDeg <= t.maxSteerDeg},
      {"steerRateDeg", positive(t.steerRateDeg)},
      {"steerGrip", positive(t.steerGrip)},
      {"wheels", t.wheels == 4 || t.wheels == 6},
      {"wheelRadius", positive(t.wheelRadius)},
      {"wheelBase", positive(t.wheelBase)},
      {"track", positive(t.track)},
      {"chassisWidth", positive(t.chassisWidth)},
      {"chassisHeight", positive(t.chassisHeight)},
      {"chassisLength", positive(t.chassisLength)},
      {"chassisClearance", nonNegative(t.chassisClearance)},
      {"centerOfMassHeight", std::isfinite(t.centerOfMassHeight)},
      {"suspensionRest", positive(t.suspensionRest)},
      {"suspensionStiffness", positive(t.suspensionStiffness)},
      {"dampingCompression", nonNegative(t.dampingCompression)},
      {"dampingRelaxation", nonNegative(t.dampingRelaxation)},
      {"frictionSlip", positive(t.frictionSlip)},
      {"rollInfluence", std::isfinite(t.rollInfluence) && t.rollInfluence >= 0 && t.rollInfluence <= 1},
      {"engineStartSeconds", nonNegative(t.engineStartSeconds)},
      {"idleRpm", positive(t.idleRpm)},
      {"maxRpm", std::isfinite(t.maxRpm) && t.maxRpm > t.idleRpm},
  };
  // Stops at the first failure, so a tuning with two bad fields shows the second only once the
  // first is put right.
  for (const Check& c : checks)
    if (!c.ok) return c.name;
  // An empty name means that every check passed; start() tests for exactly that.
  return {};
}

}  // namespace platform
