// The on-screen driving controls of the three steering modes: pedals with left and right
// buttons; pedals alone under tilt steering (the tilt comes from the device, or on a
// desktop from a gamepad stick or the keys); pedals and a steering wheel that turns
// under the finger. They write the truck's controls like every other driver. The left
// and right buttons steer through a ramp; GAS with the engine off starts the engine.
#pragma once

#include "engine/core/kept_lookup.h"
#include "engine/core/object.h"
#include "engine/prefs/pref_reading.h"
#include "engine/ui/widgets.h"
#include "platform/vehicle/steer_ramp.h"

namespace platform {
class TruckController;
}

class TouchDriveControls : public eng::Component {
  HR_COMPONENT(TouchDriveControls)
 public:
  eng::Ref<eng::Button> gas, brake, left, right;
  eng::ObjectRef steerButtons;  // holds left and right: shown with button steering
  eng::ObjectRef wheel;         // the wheel: shown with wheel steering
  eng::ObjectRef wheelKnob;     // a mark on the wheel's rim that shows its angle
  float wheelAngle = 0;         // degrees, -450 (full left) .. 450 (full right)

  void update() override;

  static constexpr float kWheelLimit = 450;
  static constexpr float kWheelReturn = 540;  // degrees per second back to centre

 private:
  void turnWheel(float dt);
  int wheelFinger_ = -1;
  float fingerAngle_ = 0;
  bool wasDriving_ = false;
  bool wasGas_ = false;
  platform::SteerRamp ramp_;
  eng::PrefReading<float> sensitivity_;  // read every frame a control is shown
  eng::TagWatch player_{"Player"};
  eng::KeptComponent<platform::TruckController> truck_;
};
