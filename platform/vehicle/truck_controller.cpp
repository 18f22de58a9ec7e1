/*
 * Turns the stored driver controls into engine force, brake impulses and wheel angles on a Bullet
 * raycast vehicle, and poses the wheel objects from the result. start() picks and checks the
 * tuning, update() counts down the engine start and keeps a vehicle on the current chassis body,
 * physicsStep() applies the controls, and lateUpdate() copies the wheel poses out. A tuning that
 * fails its check sets rejected_, and update() then builds no vehicle. The physics world owns the
 * vehicle; vehicle_ only borrows it.
 */
#include "platform/vehicle/truck_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "platform/vehicle/truck_vehicle.h"

namespace platform {

namespace {

constexpr float kG = 9.81f;
constexpr float kWheelRange = 450.0f;  // the on-screen wheel turns this far each way
constexpr float kStandstillKmh = 2.0f;  // below this a negative throttle reverses

float clampTo(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Pull of the engine over the speed range: strong from the start, peaking low, nothing
// left at top speed.
float torqueShare(float speedShare, float peak) {
  if (speedShare >= 1) return 0;
  // With a peak of 0.4 the share climbs from 0.8 to 1 at 0.4, then falls to 1 - 0.5 * 0.5 = 0.75
  // at 0.7. A peak of 0 skips this division, and the tuning check keeps the peak below 1 for the
  // next one.
  if (speedShare < peak) return 0.8f + 0.2f * speedShare / peak;
  float x = (speedShare - peak) / (1 - peak);
  return 1 - x * x;
}

}  // namespace

void TruckController::reflect(eng::TypeBuilder<TruckController>& t) {
  t.method("toggleEngine", &TruckController::toggleEngine);
  t.field("model", &TruckController::model);
  t.property("speedKmh", [](const TruckController& c) { return eng::Value(c.speedKmh()); });
  t.property("engineRpm", [](const TruckController& c) { return eng::Value(c.engineRpm()); });
  t.property("engineState", [](const TruckController& c) { return eng::Value(int(c.engineState())); });
  t.property("steeringMode", [](const TruckController& c) { return eng::Value(int(c.steeringMode())); });
  t.property("throttle", [](const TruckController& c) { return eng::Value(c.controls().throttle); });
  t.property("steer", [](const TruckController& c) { return eng::Value(c.steerInput()); });
}

// The copy gets no vehicle, wheel objects or begun_ flag, so it goes through start() and builds
// its own. The start countdown isn't copied either, so an engine caught in mid-start is stopped in
// the copy.
TruckController::TruckController(const TruckController& o)
    : eng::Component(o),
      model(o.model),
      controls_(o.controls_),
      mode_(o.mode_),
      engine_(o.engine_ == EngineState::Starting ? EngineState::Stopped : o.engine_),
      tuning_(o.tuning_),
      customTuning_(o.customTuning_) {}

void TruckController::setControls(const VehicleControls& c) {
  // The NaN test has to come before the clamp: comparisons with NaN are false, so clampTo would
  // hand it straight through.
  auto take = [](float& field, float v, float lo, float hi) {
    if (!std::isnan(v)) field = clampTo(v, lo, hi);
  };
  take(controls_.throttle, c.throttle, -1, 1);
  take(controls_.brake, c.brake, 0, 1);
  take(controls_.steer, c.steer, -1, 1);
  controls_.handbrake = c.handbrake;
}

void TruckController::setTiltInput(float tilt) {
  if (!std::isnan(tilt)) tilt_ = clampTo(tilt, -1, 1);
}

void TruckController::setWheelAngle(float degrees) {
  if (!std::isnan(degrees)) wheelDeg_ = clampTo(degrees, -kWheelRange, kWheelRange);
}

float TruckController::steerInput() const {
  switch (mode_) {
    case SteeringMode::Tilt: return tilt_;
    // A wheel turned 225 degrees steers 225 / 450 = 0.5. In this mode and in Tilt, the steer
    // stored by setControls is not read.
    case SteeringMode::Wheel: return wheelDeg_ / kWheelRange;
    case SteeringMode::Buttons: break;
  }
  return controls_.steer;
}

void TruckController::setTuning(const TruckTuning& t) {
  tuning_ = t;
  // Makes start() keep this tuning and skip the table, so even a model number outside the table is
  // accepted.
  customTuning_ = true;
}

void TruckController::setEngine(EngineState s) {
  if (s == engine_) return;
  // The state is stored before the callback, so a listener that asks for engineState() sees the
  // new one.
  engine_ = s;
  if (onEngineState) onEngineState(s);
}

void TruckController::toggleEngine() {
  switch (engine_) {
    case EngineState::Starting: return;  // the start sequence runs to its end
    case EngineState::Running: setEngine(EngineState::Stopped); return;
    case EngineState::Stopped:
      // A start time of 0 still passes through Starting; the next update() then switches to
      // Running.
      startLeft_ = rejected_ ? 0 : tuning_.engineStartSeconds;
      setEngine(EngineState::Starting);
      return;
  }
}

float TruckController::speedKmh() const {
  auto* rb = body_.on(&object());
  if (!rb) return 0;
  // Only motion along the nose counts: 10 m/s forwards reads 36, the same backwards reads -36, and
  // a pure sideways slide reads 0.
  return eng::dot(rb->velocity(), transform().forward()) * 3.6f;
}

float TruckController::engineRpm() const { return engine_ == EngineState::Stopped ? 0 : rpm_; }

void TruckController::start() {
  // update() does nothing before this is set, so no vehicle is built from a tuning that hasn't
  // been checked.
  begun_ = true;
  const auto& table = truckTunings();
  if (!customTuning_) {
    if (model < 0 || size_t(model) >= table.size()) {
      rejected_ = true;
      world().log().write("truck tuning rejected: no truck model " + std::to_string(model) + " on " +
                          eng::objectPath(&object()));
      return;
    }
    tuning_ = table[size_t(model)];
  }
  std::string bad = badTuningField(tuning_);
  if (!bad.empty()) {
    rejected_ = true;
    world().log().write("truck tuning rejected: " + (tuning_.name.empty() ? std::string("(unnamed)") : tuning_.name) +
                        ": impossible " + bad);
    return;
  }
  wheelObjects_.assign(size_t(tuning_.wheels), eng::ObjectRef());
  for (int i = 0; i < tuning_.wheels; ++i) wheelObjects_[size_t(i)] = object().findChild("Wheel" + std::to_string(i));
}

TruckVehicle* TruckController::vehicle() {
  auto* physics = world().system<eng::PhysicsWorld>();
  auto* rb = object().get<eng::RigidBody>();
  if (!physics || !rb || !rb->isActiveAndEnabled()) return vehicle_ = nullptr;
  btRigidBody* chassis = physics->bulletBody(*rb);
  if (!chassis) return vehicle_ = nullptr;
  // The kept pointer is compared with the body's current action before it is followed, because the
  // physics world owns the vehicle and may have dropped it. A changed chassis body also leads to a
  // new vehicle.
  if (vehicle_ && physics->bodyAction(*rb) == vehicle_ && vehicle_->chassis() == chassis) return vehicle_;
  auto v = std::make_unique<TruckVehicle>(tuning_, chassis, physics, rb, rb->centerOfMass, this);
  // Taken before the move below, which leaves v empty.
  vehicle_ = v.get();
  physics->setBodyAction(*rb, std::move(v));
  return vehicle_;
}

void TruckController::update() {
  if (rejected_ || !begun_) return;
  if (engine_ == EngineState::Starting) {
    startLeft_ -= world().time().deltaTime;
    if (startLeft_ <= 0) setEngine(EngineState::Running);
  }
  vehicle();
}

void TruckController::lateUpdate() {
  if (!vehicle_ || wheelObjects_.empty()) return;
  for (int i = 0; i < tuning_.wheels && i < vehicle_->getNumWheels(); ++i) {
    eng::Object* w = wheelObjects_[size_t(i)].get();
    if (!w) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    w->transform().setLocalPosition(vehicle_->wheelCenterLocal(i));
    float steer = float(info.m_steering) * eng::kRadToDeg;
    float spin = float(info.m_rotation) * eng::kRadToDeg;
    // Spin about the axle applies first, then the steering turn about the vertical, so the axle
    // follows the steered wheel. Swapped, a steered wheel would wobble as it rolls.
    w->transform().setLocalRotation(eng::Quat::axisAngle({0, 1, 0}, steer) * eng::Quat::axisAngle({1, 0, 0}, spin));
  }
}

void TruckController::onDisable() {
  auto* physics = world().system<eng::PhysicsWorld>();
  auto* rb = object().get<eng::RigidBody>();
  // Removes the action only if it is still this controller's. After enabling again, update()
  // builds a new vehicle.
  if (physics && rb && vehicle_ && physics->bodyAction(*rb) == vehicle_) physics->setBodyAction(*rb, nullptr);
  vehicle_ = nullptr;
}

void TruckController::physicsStep(TruckVehicle& v, float dt) {
  const TruckTuning& t = tuning_;
  int n = v.getNumWheels();
  auto* rb = object().get<eng::RigidBody>();
  // A held truck ignores pedals and handbrake and keeps its wheel angle; rolling resistance still
  // applies.
  bool held = rejected_ || !rb || rb->isKinematic();
  btRigidBody* body = v.chassis();
  btVector3 vel = body->getLinearVelocity();
  btVector3 fwd = body->getWorldTransform().getBasis().getColumn(2);
  float speed = float(vel.dot(fwd));  // m/s, signed along the nose
  float kmh = speed * 3.6f;
  float speedShare = std::fabs(kmh) / t.topSpeedKmh;

  // Pedals: the automatic box turns a negative throttle into braking while rolling
  // forward and into reverse drive at a standstill (and the other way round).
  float throttle = held ? 0 : controls_.throttle;
  float brake = held ? 0 : controls_.brake;
  float drive = 0;
  bool running = engine_ == EngineState::Running;
  if (throttle > 0) {
    // The stronger brake wins rather than the sum: throttle 0.4 against a backwards roll with the
    // pedal at 0.7 brakes at 0.7.
    if (kmh < -kStandstillKmh) brake = std::max(brake, throttle);
    else if (running) drive = throttle * t.engineForce * torqueShare(speedShare, t.torquePeak);
  } else if (throttle < 0) {
    // Reverse pull starts at 70% of the engine force and fades to nothing at reverseSpeedKmh. Half
    // way there, full throttle gives 0.7 * 0.5 = 0.35 of it.
    if (kmh > kStandstillKmh) brake = std::max(brake, -throttle);
    else if (running) drive = throttle * t.engineForce * 0.7f * std::max(0.0f, 1 + kmh / t.reverseSpeedKmh);
  }
  int driven = n - v.drivenFrom();
  // A light brake on every wheel even with no pedal pressed, so a coasting truck slows down.
  float rolling = t.rollingResistance * t.mass * kG / float(n);
  for (int i = 0; i < n; ++i) {
    bool rear = i >= v.drivenFrom();
    v.applyEngineForce(rear ? drive / float(driven) : 0, i);
    float b = brake * t.brakeForce / float(n) + rolling;
    if (!held && controls_.handbrake && rear) b += t.handbrakeForce / float(driven);
    v.setBrake(b * dt, i);  // Bullet takes the brake as an impulse per step
  }
  // Drag grows with the square of speed: at 20 m/s an airDrag of 4 pushes back with 1600 N. Below
  // 0.1 m/s it is left out.
  if (!held && t.airDrag > 0 && vel.length2() > 0.01f)
    body->applyCentralImpulse(-vel * (vel.length() * t.airDrag * dt));

  // Steering: the reach of the wheels shrinks with speed; they turn at a limited rate.
  float v2 = std::max(speed * speed, 1.0f);
  // The wheel angle whose curve needs about steerGrip * g of sideways acceleration. With a grip of
  // 0.5 and a 4.2 m wheelbase, 10 m/s gives atan(0.206), about 11.6 degrees. The floor of 1 on v2
  // avoids dividing by zero at standstill.
  float reach = clampTo(std::atan(t.steerGrip * kG * t.wheelBase / v2) * eng::kRadToDeg, t.steerAtTopDeg, t.maxSteerDeg);
  float target = held ? steerDeg_ : steerInput() * reach;
  float stepDeg = t.steerRateDeg * dt;
  // At 80 degrees per second, a 0.01 s step turns the wheels by at most 0.8 degrees.
  steerDeg_ += clampTo(target - steerDeg_, -stepDeg, stepDeg);
  for (int i = 0; i < std::min(n, 2); ++i) v.setSteeringValue(steerDeg_ * eng::kDegToRad, i);

  // Engine speed through a five-gear box, for the gauge and the sound.
  if (running || engine_ == EngineState::Starting) {
    float gears = 5;
    // Half of top speed gives 2.5: third gear, half way up. Without the cap, top speed would give
    // exactly 5, whose fraction is 0, and the revs would drop.
    float g = std::min(speedShare, 0.999f) * gears;
    float inGear = g - std::floor(g);
    float load = std::fabs(throttle);
    // The 0.35 floor keeps the revs of a rolling truck from falling to idle at each gear change.
    float target = t.idleRpm + (t.maxRpm - t.idleRpm) * std::max(inGear * 0.8f + 0.2f * load, speedShare > 0.01f ? 0.35f : 0.0f);
    // The cap at 1 stops a step longer than 0.125 s from overshooting the target.
    rpm_ += (target - rpm_) * std::min(1.0f, dt * 8);
  } else {
    rpm_ = 0;
  }
}

}  // namespace platform
