// The player's truck: a raycast vehicle driven by a plain control struct that every
// driver (keyboard, gamepad, on-screen controls, autopilot, scenario script) writes, so
// the truck cannot tell them apart.
//
// Game code and the app use this header; platform/vehicle implements it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"
#include "platform/vehicle/truck_tuning.h"

namespace eng {
class RigidBody;
}

namespace platform {

class TruckVehicle;

struct VehicleControls {
  float throttle = 0;  // -1..1; negative = reverse (automatic gearbox)
  float brake = 0;     // 0..1
  float steer = 0;     // -1 (left) .. 1 (right)
  bool handbrake = false;
};

enum class SteeringMode { Buttons = 0, Tilt = 1, Wheel = 2 };
enum class EngineState { Stopped, Starting, Running };

class TruckController : public eng::Component {
  HR_COMPONENT(TruckController)
 public:
  int model = 0;  // row of the truck-tuning table

  // Clamped to their ranges; a NaN value is ignored (the old value stays).
  void setControls(const VehicleControls& c);
  const VehicleControls& controls() const { return controls_; }

  SteeringMode steeringMode() const { return mode_; }
  void setSteeringMode(SteeringMode m) { mode_ = m; }
  // Steering inputs of the three modes; whichever mode is on feeds `steer`.
  void setTiltInput(float tilt);        // -1..1 (a gamepad stick or keys on a desktop)
  void setWheelAngle(float degrees);    // the on-screen wheel, -450..450

  EngineState engineState() const { return engine_; }
  // The engine button: stops a running engine, starts a stopped one; does nothing
  // while the start sequence runs.
  void toggleEngine();
  // Called when the engine state changes (the HUD's engine button image follows it).
  std::function<void(EngineState)> onEngineState;

  float speedKmh() const;
  float engineRpm() const;

  // The steering the truck follows (-1..1), from the input of the current mode.
  float steerInput() const;
  // Front-wheel angle now, degrees (positive turns towards +X).
  float steerAngleDeg() const { return steerDeg_; }
  // Replaces the table row of `model` (tools and tests); checked when the truck starts.
  void setTuning(const TruckTuning& t);
  const TruckTuning& tuning() const { return tuning_; }
  // An impossible tuning leaves the truck without engine, brakes or steering.
  bool tuningRejected() const { return rejected_; }

  TruckController() = default;
  TruckController(const TruckController& o);
  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;
  // Once per physics step, from inside the vehicle's update.
  void physicsStep(TruckVehicle& v, float dt);

 protected:
  VehicleControls controls_;
  SteeringMode mode_ = SteeringMode::Buttons;
  EngineState engine_ = EngineState::Running;

 private:
  void setEngine(EngineState s);
  TruckVehicle* vehicle();
  TruckTuning tuning_;
  bool customTuning_ = false;
  bool begun_ = false;
  bool rejected_ = false;
  float tilt_ = 0, wheelDeg_ = 0;
  float steerDeg_ = 0;
  float startLeft_ = 0;
  float rpm_ = 0;
  TruckVehicle* vehicle_ = nullptr;  // owned by the physics world, with the chassis body
  std::vector<eng::ObjectRef> wheelObjects_;
  mutable eng::KeptComponent<eng::RigidBody> body_;  // the speed is read several times a frame
};

}  // namespace platform
