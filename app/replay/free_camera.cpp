/*
 * Keeps a view as yaw, pitch, distance and a pan from the truck, and turns it into a camera
 * position. steer() only changes those numbers from the input; place() applies them after the
 * world's step, when the truck has its new position. switchOn() links the two: it makes the next
 * place() read angles and distance from the camera as it stands.
 */
#include "app/replay/free_camera.h"

#include <algorithm>
#include <cmath>

#include "content/presentation/truck_camera.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_list.h"

namespace app::replay {
namespace {

constexpr float kTurnPerPixel = 0.3f;     // degrees
constexpr float kKeyTurnPerSecond = 90;   // degrees
constexpr float kZoomPerNotch = 1.8f;     // the wheel's axis moves 0.1 a notch
constexpr float kKeyZoomPerSecond = 1.5f;
constexpr float kLookHeight = 2;          // above the truck's origin

// Yaw 0 lies along +z and 90 along +x: yaw 0, pitch 30 and distance 20 give (0, 10, 17.3).
eng::Vec3 offsetOf(float yawDeg, float pitchDeg, float distance) {
  const float y = yawDeg * eng::kPi / 180, p = pitchDeg * eng::kPi / 180;
  return {std::sin(y) * std::cos(p) * distance, std::sin(p) * distance, std::cos(y) * std::cos(p) * distance};
}

}  // namespace

void FreeCamera::switchOn() {
  // Drags call this every frame; without the return each call would drop the pan and start over
  // from the camera.
  if (on_) return;
  on_ = true;
  fromChase_ = true;
  pan_ = {};
}

// Screen pixels to metres over the ground, more the further the camera is.
void FreeCamera::slide(eng::Vec2 pixels) {
  // At 22 m a pixel is 0.088 m, so 100 pixels slide the view 8.8 m. The yaw turns the shift to
  // suit the side the camera is on.
  const float k = distance_ * 0.004f, y = yaw_ * eng::kPi / 180;
  const float dx = pixels.x * k, dz = pixels.y * k;
  pan_ = pan_ + eng::Vec3{-std::cos(y) * dx + std::sin(y) * dz, 0, std::sin(y) * dx + std::cos(y) * dz};
}

void FreeCamera::steer(const eng::Input& in, float dt) {
  if (in.keyDown("f")) {
    if (on_) on_ = false;
    else switchOn();
  }
  if (in.keyDown("c")) on_ = false;

  // Fingers (the mouse is finger 0): one turns, two pinch and slide.
  const auto& touches = in.touches();
  if (touches.size() == 1 && (touches[0].deltaPosition.x != 0 || touches[0].deltaPosition.y != 0)) {
    switchOn();
    yaw_ -= touches[0].deltaPosition.x * kTurnPerPixel;
    pitch_ -= touches[0].deltaPosition.y * kTurnPerPixel;
  }
  if (touches.size() >= 2) {
    const eng::Vec2 a = touches[0].position, b = touches[1].position;
    const eng::Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float spread = std::hypot(a.x - b.x, a.y - b.y);
    const bool fresh = touches[0].phase == eng::TouchPhase::Began || touches[1].phase == eng::TouchPhase::Began;
    // A finger that just landed has no earlier spread to compare with, so that frame only stores
    // one. Fingers going from 200 to 400 pixels apart halve the distance.
    if (!fresh && lastSpread_ > 0 && spread > 0) {
      switchOn();
      distance_ *= lastSpread_ / spread;
      slide({mid.x - lastPinch_.x, mid.y - lastPinch_.y});
    }
    lastSpread_ = spread;
    lastPinch_ = mid;
  } else {
    lastSpread_ = 0;
  }

  // The right mouse button slides the view over the ground.
  const eng::Vec2 m = in.mousePosition();
  if (in.mouseButton(1)) {
    if (rightHeld_) {
      switchOn();
      slide({m.x - lastMouse_.x, m.y - lastMouse_.y});
    }
    rightHeld_ = true;
  } else {
    rightHeld_ = false;
  }
  lastMouse_ = m;

  const float wheel = in.axis("Mouse ScrollWheel");
  if (wheel != 0) {
    switchOn();
    // Exponential, so a notch in and a notch out cancel: one notch of 0.1 takes 22 m to about 18.4
    // m.
    distance_ *= std::exp(-wheel * kZoomPerNotch);
  }
  if (on_) {
    const float turn = kKeyTurnPerSecond * dt;
    if (in.keyHeld("left")) yaw_ += turn;
    if (in.keyHeld("right")) yaw_ -= turn;
    if (in.keyHeld("up")) pitch_ += turn;
    if (in.keyHeld("down")) pitch_ -= turn;
    if (in.keyHeld("-")) distance_ *= std::exp(kKeyZoomPerSecond * dt);
    if (in.keyHeld("=")) distance_ *= std::exp(-kKeyZoomPerSecond * dt);
  }
  yaw_ = std::remainder(yaw_, 360.0f);
  pitch_ = std::clamp(pitch_, kMinPitch, kMaxPitch);
  distance_ = std::clamp(distance_, kMinDistance, kMaxDistance);
  pan_ = {std::clamp(pan_.x, -kMaxDistance, kMaxDistance), 0, std::clamp(pan_.z, -kMaxDistance, kMaxDistance)};
}

void FreeCamera::place(eng::World& w) {
  if (!on_) return;
  eng::Object* truck = w.findWithTag("Player");
  auto cams = w.findObjectsOfType<content::TruckCamera>();
  // Leaves fromChase_ set, so the start view is still taken once a truck and a camera exist.
  if (!truck || cams.empty()) return;
  eng::Transform& t = cams.front()->object().transform();
  const eng::Vec3 focus = truck->transform().position() + pan_ + eng::Vec3{0, kLookHeight, 0};
  if (fromChase_) {
    fromChase_ = false;
    const eng::Vec3 d = t.position() - focus;
    const float flat = std::hypot(d.x, d.z);
    // The inverse of offsetOf(). Straight above the truck there is no direction to read, so yaw_
    // stays.
    if (flat > 1e-3f) yaw_ = std::atan2(d.x, d.z) * 180 / eng::kPi;
    pitch_ = std::clamp(std::atan2(d.y, flat) * 180 / eng::kPi, kMinPitch, kMaxPitch);
    distance_ = std::clamp(d.length(), kMinDistance, kMaxDistance);
  }
  eng::Vec3 eye = focus + offsetOf(yaw_, pitch_, distance_);
  // Only the eye is lifted, not pitch_ or distance_, so the view drops back once the ground falls
  // away. The rotation comes after, from the lifted eye.
  eye.y = std::max(eye.y, content::TruckCamera::groundHeight(w, eye) + 1.0f);
  t.setPosition(eye);
  t.setRotation(eng::cameraLookRotation(focus - eye));
}

}  // namespace app::replay
