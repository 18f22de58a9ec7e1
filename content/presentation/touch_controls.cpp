/*
 * Turns held buttons or a dragged wheel into throttle and steering for the truck tagged Player.
 * Each frame update() shows the controls of the current steering mode, lets turnWheel() bring
 * wheelAngle up to date, and only then computes the steering from it. The finger id ties the wheel
 * to one touch, while the flags from the last frame detect a fresh gas press and the release of
 * the controls.
 */
#include "content/presentation/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "game/progress/control_settings.h"
#include "platform/vehicle/truck_controller.h"

void TouchDriveControls::reflect(eng::TypeBuilder<TouchDriveControls>& t) {
  t.field("gas", &TouchDriveControls::gas);
  t.field("brake", &TouchDriveControls::brake);
  t.field("left", &TouchDriveControls::left);
  t.field("right", &TouchDriveControls::right);
  t.field("steerButtons", &TouchDriveControls::steerButtons);
  t.field("wheel", &TouchDriveControls::wheel);
  t.field("wheelKnob", &TouchDriveControls::wheelKnob);
  t.field("wheelAngle", &TouchDriveControls::wheelAngle);
}

namespace {

// Null when the object has no node of its own in this frame; backdrop nodes are passed over.
const eng::UiNode* nodeOf(const eng::UiFrame& f, const eng::Object* o) {
  for (auto& n : f.nodes)
    if (n.object == o && !n.backdrop) return &n;
  return nullptr;
}

float degreesAround(eng::Vec2 center, eng::Vec2 p) {
  // Clockwise from straight up, as a driver turns a wheel.
  return std::atan2(p.x - center.x, p.y - center.y) * eng::kRadToDeg;
}

}  // namespace

void TouchDriveControls::turnWheel(float dt) {
  auto* ui = world().system<eng::UiInputSystem>();
  eng::Object* w = wheel.get();
  // A hidden wheel gets no node, which drops the finger below and lets the angle run back to
  // centre.
  const eng::UiNode* node = ui && w && w->activeInHierarchy() ? nodeOf(ui->frame(), w) : nullptr;
  const auto& touches = world().input().touches();
  if (node && wheelFinger_ < 0) {
    for (auto& t : touches)
      if (t.phase == eng::TouchPhase::Began && node->rect.contains(t.position)) {
        wheelFinger_ = t.id;
        // Starting from the angle where the finger lands keeps the wheel from jumping when
        // grabbed.
        fingerAngle_ = degreesAround(node->rect.center(), t.position);
      }
  }
  const eng::Touch* finger = nullptr;
  for (auto& t : touches)
    if (t.id == wheelFinger_) finger = &t;
  if (node && finger && finger->phase != eng::TouchPhase::Ended && finger->phase != eng::TouchPhase::Canceled) {
    float a = degreesAround(node->rect.center(), finger->position);
    float d = a - fingerAngle_;
    // Crossing the bottom flips the sign: from 170 to -170 the raw difference is -340, corrected
    // to 20.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    fingerAngle_ = a;
    wheelAngle = std::clamp(wheelAngle + d, -kWheelLimit, kWheelLimit);
  } else {
    wheelFinger_ = -1;
    float back = kWheelReturn * dt;
    // Stops exactly at 0 instead of swinging past it: with 0.1 s steps, 100 goes to 46, then 0.
    wheelAngle = std::fabs(wheelAngle) <= back ? 0 : wheelAngle - std::copysign(back, wheelAngle);
  }
  // The knob rides the rim at the wheel's angle.
  if (auto* knob = wheelKnob.get(); knob && w)
    if (auto* rt = knob->get<eng::RectTransform>()) {
      // A wheel 200 wide gives a radius of 76, so at 90 degrees the knob sits at (76, 0).
      float r = 0.38f * (w->get<eng::RectTransform>() ? w->get<eng::RectTransform>()->sizeDelta.x : 200);
      float rad = wheelAngle * eng::kDegToRad;
      rt->anchoredPosition = {std::sin(rad) * r, std::cos(rad) * r};
    }
}

void TouchDriveControls::update() {
  auto* truck = truck_.on(player_.first(world()));
  if (!truck) return;
  platform::SteeringMode mode = truck->steeringMode();
  if (eng::Object* s = steerButtons.get()) s->setActive(mode == platform::SteeringMode::Buttons);
  if (eng::Object* w = wheel.get()) w->setActive(mode == platform::SteeringMode::Wheel);

  auto* ui = world().system<eng::UiInputSystem>();
  if (!ui) return;  // headless: nothing presses these
  auto held = [ui](const eng::Ref<eng::Button>& b) { return b && b->isActiveAndEnabled() && ui->isPressed(b.get()) ? 1.0f : 0.0f; };
  turnWheel(world().time().unscaledDeltaTime);

  platform::VehicleControls c;
  c.throttle = held(gas) - held(brake);
  bool gasDown = held(gas) > 0;
  // Only a fresh press starts the engine; if it stops while GAS is held, the pedal must be
  // released first.
  if (gasDown && !wasGas_ && truck->engineState() == platform::EngineState::Stopped) truck->toggleEngine();
  wasGas_ = gasDown;
  float pressed = held(right) - held(left);
  eng::Log* log = &world().log();
  const float sensitivity = sensitivity_.get(
      world().prefs(), [log](const eng::PrefStore& prefs) { return controls::readSteerFactor(prefs, log); });
  float steer = mode == platform::SteeringMode::Wheel
                    ? platform::SteerRamp::scaled(wheelAngle / kWheelLimit, sensitivity)
                    : ramp_.step(pressed, truck->speedKmh(), world().time().unscaledDeltaTime, sensitivity);
  c.steer = steer;
  // A held finger counts even with the wheel centred, so the wheel keeps control while it is
  // gripped.
  bool driving = c.throttle != 0 || steer != 0 || pressed != 0 || wheelFinger_ >= 0;
  // Only while a control is in use, so the keys and a gamepad still drive.
  if (driving || wasDriving_) {
    truck->setControls(c);
    if (mode == platform::SteeringMode::Wheel) truck->setWheelAngle(steer * kWheelLimit);
  }
  // Remembering this allows one more write after release, which hands the truck zero throttle and
  // steering instead of leaving the last values.
  wasDriving_ = driving;
}
