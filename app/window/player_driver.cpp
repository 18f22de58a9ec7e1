/*
 * Merges keyboard and pad into one set of truck controls per frame, and opens the pause menu when
 * asked after a loss of focus. PlayerDriver remembers between calls whether it was driving,
 * whether gas was on and how far the key ramp has got, so one instance has to serve consecutive
 * frames. pauseOnFocusLoss keeps no state: it finds the Manager component by reflected names and
 * does nothing if the type or method is not registered.
 */
#include "app/window/player_driver.h"

#include "engine/core/world.h"
#include "game/progress/control_settings.h"
#include "platform/vehicle/truck_controller.h"

namespace app {

void PlayerDriver::apply(eng::World& w, const GamepadState& pad) {
  const eng::Input& in = w.input();
  eng::Object* player = w.findWithTag("Player");
  platform::TruckController* truck = player ? player->get<platform::TruckController>() : nullptr;
  if (!truck) return;
  if (in.keyDown("e")) truck->toggleEngine();
  float up = (in.keyHeld("up") || in.keyHeld("w")) ? 1.0f : 0.0f;
  float down = (in.keyHeld("down") || in.keyHeld("s")) ? 1.0f : 0.0f;
  float left = (in.keyHeld("left") || in.keyHeld("a")) ? 1.0f : 0.0f;
  float right = (in.keyHeld("right") || in.keyHeld("d")) ? 1.0f : 0.0f;
  bool hand = in.keyHeld("space") || pad.handbrake;
  platform::VehicleControls c;
  // W with the brake trigger at 0.4 gives 1 - 0.4 = 0.6; the clamp keeps W plus a pulled gas
  // trigger at 1.
  c.throttle = std::clamp(up - down + pad.throttle - pad.brake, -1.0f, 1.0f);
  bool gas = c.throttle > 0;
  // Acts on the frame gas comes on, so switching off with E while gas is held does not restart the
  // engine on the next frame.
  if (gas && !wasGas_ && truck->engineState() == platform::EngineState::Stopped) truck->toggleEngine();
  wasGas_ = gas;
  const float sensitivity = controls::readSteerFactor(w.prefs(), &w.log());
  float keys = ramp_.step(right - left, truck->speedKmh(), w.time().unscaledDeltaTime, sensitivity);
  c.steer = std::clamp(keys + platform::SteerRamp::scaled(pad.steer, sensitivity), -1.0f, 1.0f);
  c.handbrake = hand;
  // A held key counts as driving even while the ramped steer is still 0.
  bool driving = c.throttle != 0 || c.steer != 0 || hand || right - left != 0;
  if (driving || wasDriving_) {
    truck->setControls(c);
    // Keys and the stick steer in every mode: they stand in for the device tilt and
    // turn the wheel as well.
    truck->setTiltInput(c.steer);
    truck->setWheelAngle(c.steer * 450);
  }
  wasDriving_ = driving;
}

void pauseOnFocusLoss(eng::World& w) {
  const eng::TypeInfo* t = eng::TypeRegistry::instance().find("Manager");
  if (!t) return;
  const eng::MethodInfo* pause = t->method("showPause");
  if (!pause) return;
  for (eng::Component* c : w.componentsOfType(*t)) {
    if (!c->isActiveAndEnabled()) continue;
    // Only while driving: a menu that is already up stays as it is.
    if (const eng::FieldInfo* f = t->field("isGamePlay")) {
      eng::Value v = f->get(*c);
      // Out of play this leaves the whole function, not just this component.
      if (auto* b = std::get_if<bool>(&v); b && !*b) return;
    }
    pause->call(*c, {});
    return;
  }
}

}  // namespace app
