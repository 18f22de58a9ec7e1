/*
 * Keeps a yaw, a pitch and a distance, and places the camera from them around the target each
 * frame. start() runs settle(), which reads the starting angles and a moment later sets the yaw to
 * newXValue. update() then applies wheel, drag and pinch input to the three values, limits the
 * pitch, and derives position and rotation from the result. Without a target, a camera on the
 * object or canDrag, the frame is skipped whole, so the view stays put.
 */
#include "game/presentation/CamMovement.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"

void CamMovement::reflect(eng::TypeBuilder<CamMovement>& t) {
  t.field("target", &CamMovement::target);
  t.field("distance", &CamMovement::distance);
  t.field("cameraSpeed", &CamMovement::cameraSpeed);
  t.field("xSpeed", &CamMovement::xSpeed);
  t.field("ySpeed", &CamMovement::ySpeed);
  t.field("pinchSpeed", &CamMovement::pinchSpeed);
  t.field("yMinLimit", &CamMovement::yMinLimit);
  t.field("yMaxLimit", &CamMovement::yMaxLimit);
  t.field("minDistance", &CamMovement::minDistance);
  t.field("maxDistance", &CamMovement::maxDistance);
  t.field("canDrag", &CamMovement::canDrag);
  t.field("newXValue", &CamMovement::newXValue);
  t.field("yOffset", &CamMovement::yOffset);
  t.property("x", [](const CamMovement& c) { return eng::Value(c.x); });
  t.property("y", [](const CamMovement& c) { return eng::Value(c.y); });
}

// Takes off at most one full turn before limiting: with limits 10 and 80, 400 becomes 40, while 90
// becomes 80.
float CamMovement::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  // Written out rather than std::clamp: a scene may give min above max.
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

// The orbit looks along its +Z; an engine camera looks along its local -Z, so the camera
// is turned half round about its up axis.
static const eng::Quat kViewFlip = eng::Quat::axisAngle({0, 1, 0}, 180);

void CamMovement::start() { startRoutine(settle()); }

eng::Routine CamMovement::settle() {
  // The yaw and pitch the camera looks with now.
  eng::Vec3 e = transform().eulerAngles();
  // The camera's rotation includes the half turn of kViewFlip, so its yaw is 180 off the orbit's
  // and its pitch has the opposite sign.
  x = e.y - 180;
  y = -e.x;
  if (auto* body = object().get<eng::RigidBody>()) body->freezeRotation = true;
  co_await eng::WaitSeconds{0.3f};
  // Replaces the yaw outright, dropping any drag made during the wait; the pitch is kept.
  x = newXValue;
}

void CamMovement::update() {
  eng::Object* t = target.get();
  if (!canDrag || !t || !object().get<eng::Camera>()) return;
  const eng::Input& in = world().input();

  // The step scales with the distance, so zooming slows down close to the target.
  distance += in.axis("Mouse ScrollWheel") * distance;
  // std::clamp needs a lower bound no greater than the upper one, which the inner min ensures.
  distance = std::clamp(distance, std::min(minDistance, maxDistance), maxDistance);

  const auto& touches = in.touches();
  if (touches.size() == 1 && touches[0].phase == eng::TouchPhase::Moved) {
    // At the default xSpeed of 175, a movement of 10 turns the yaw by 10 * 175 * 0.02 = 35
    // degrees.
    x += touches[0].deltaPosition.x * xSpeed * 0.02f;
    y -= touches[0].deltaPosition.y * ySpeed * 0.02f;
  }
  if (touches.size() >= 2 &&
      (touches[0].phase == eng::TouchPhase::Moved || touches[1].phase == eng::TouchPhase::Moved)) {
    curDist = (touches[0].position - touches[1].position).length();
    float moved = (touches[0].deltaPosition - touches[1].deltaPosition).length();
    // Spreading the fingers moves the camera away; the next wheel step clamps it.
    distance += moved * pinchSpeed / (curDist > lastDist ? 10.0f : -10.0f);
    lastDist = curDist;
  }
  if (touches.size() == 2) {
    x += in.axis("Mouse X") * xSpeed * 0.02f;
    y -= in.axis("Mouse Y") * ySpeed * 0.02f;
  }

  y = ClampAngle(y, float(yMinLimit), float(yMaxLimit));
  eng::Quat orientation = eng::Quat::fromEulerDegrees({y, x, 0});
  eng::Vec3 centre = t->transform().position() + eng::Vec3{0, yOffset, 0};
  eng::Vec3 wanted = orientation.rotate({0, 0, -distance}) + centre;
  eng::Transform& me = transform();
  // cameraSpeed is a whole number and the share is limited to 0..1, so 1 or more reaches the
  // wanted position at once.
  me.setPosition(eng::lerp(me.position(), wanted, eng::clamp01(float(cameraSpeed))));
  me.setRotation(orientation * kViewFlip);
}
