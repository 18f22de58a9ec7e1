// Keyboard and gamepad into the player's truck: arrows or WASD drive, space is the
// handbrake, E starts or stops the engine (the letters as the player bound them, see
// SdlInput); steering follows the stored sensitivity. Writes the controls only while a key or the
// pad is in use (and once more when they are let go), so on-screen pedals keep working.
// The keys steer through a ramp (a stick is analog and steers as it is held); gas with
// the engine off starts the engine.
#pragma once

#include "app/window/sdl_input.h"
#include "platform/vehicle/steer_ramp.h"

namespace eng { class World; }

namespace app {

class PlayerDriver {
 public:
  void apply(eng::World& w, const GamepadState& pad);

 private:
  bool wasDriving_ = false;
  bool wasGas_ = false;
  platform::SteerRamp ramp_;
};

// Losing the window focus opens the pause menu during play.
void pauseOnFocusLoss(eng::World& w);

}  // namespace app
