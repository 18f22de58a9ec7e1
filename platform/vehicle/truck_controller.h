// The player's truck: a raycast vehicle driven by a plain control struct that every
// driver (keyboard, gamepad, on-screen controls, autopilot, scenario script) writes, so
// the truck cannot tell them apart.
//
// API CONTRACT (game code and the app use this; platform/vehicle implements it):
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"

namespace platform {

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

 protected:
  VehicleControls controls_;
  SteeringMode mode_ = SteeringMode::Buttons;
  EngineState engine_ = EngineState::Running;
};

}  // namespace platform
