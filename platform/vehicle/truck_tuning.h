// The five trucks' driving values: one row per truck model (the store's truck index).
// Distances in metres, object space of the truck's root (origin on the ground under the
// middle of the truck, nose along +Z).
#pragma once

#include <string>
#include <vector>

namespace platform {

struct TruckTuning {
  std::string name;
  float mass = 8000;             // kg
  float engineForce = 16000;     // N at the driven wheels, at the torque peak
  float torquePeak = 0.35f;      // share of top speed where the engine pulls hardest
  float topSpeedKmh = 90;
  float reverseSpeedKmh = 20;
  float brakeForce = 60000;      // N, all wheels together
  float handbrakeForce = 40000;  // N, rear wheels together
  float rollingResistance = 0.015f;  // share of the weight
  float airDrag = 4.0f;              // N per (m/s)^2
  float maxSteerDeg = 35;        // at standstill
  float steerAtTopDeg = 6.5f;       // the least reach, at speed
  float steerGrip = 0.5f;        // with speed the reach shrinks to turn at this many g
  float steerRateDeg = 90;       // how fast the front wheels turn, per second
  int wheels = 6;                // 4 (two axles) or 6 (three axles, two driven)
  float wheelRadius = 0.55f;
  float wheelBase = 5.0f;        // front axle to the middle of the rear axles
  float track = 2.1f;            // left wheel to right wheel
  float chassisWidth = 2.5f, chassisHeight = 2.4f, chassisLength = 8.0f;
  float chassisClearance = 0.7f;  // bottom of the chassis box above the ground
  float centerOfMassHeight = 1.3f;
  float suspensionRest = 0.35f;
  float suspensionStiffness = 30;  // per unit of mass, as Bullet counts it
  float dampingCompression = 4.0f;
  float dampingRelaxation = 5.0f;
  float frictionSlip = 1.1f;
  float rollInfluence = 0.85f;  // 1 = the full rolling moment of the tyre forces
  float engineStartSeconds = 1.5f;
  float idleRpm = 700, maxRpm = 2400;
};

// The five trucks, by model index.
const std::vector<TruckTuning>& truckTunings();
// Empty when every value is possible; otherwise the name of the first impossible field.
std::string badTuningField(const TruckTuning& t);

}  // namespace platform
