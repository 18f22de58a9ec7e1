/*
 * Spins the object by speed while there are no touches, and otherwise lets the first touch set its
 * yaw while it moves. A resting finger therefore holds the object still.
 */
#include "game/presentation/RotateObject.h"

#include <algorithm>

#include "engine/core/world.h"

void RotateObject::reflect(eng::TypeBuilder<RotateObject>& t) {
  t.field("speed", &RotateObject::speed);
  t.field("xMinLimit", &RotateObject::xMinLimit);
  t.field("xMaxLimit", &RotateObject::xMaxLimit);
  t.property("x", [](const RotateObject& r) { return eng::Value(r.dragAngle()); });
  t.method("rotateRight", &RotateObject::rotateRight);
  t.method("rotateLeft", &RotateObject::rotateLeft);
}

float RotateObject::ClampXAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  // The limits must be in order, as std::clamp requires.
  return std::clamp(angle, min, max);
}

void RotateObject::update() {
  const eng::Input& in = world().input();
  if (in.touchCount() == 0) {
    transform().rotate({0, speed * world().time().deltaTime, 0});
    return;
  }
  if (in.touches()[0].phase != eng::TouchPhase::Moved) return;
  // The factors make -1.75 degrees per axis unit, so an axis value of 2 takes 3.5 off the angle.
  x += in.axis("Mouse X") * -250.0f * 0.007f;
  x = ClampXAngle(x, xMinLimit, xMaxLimit);
  transform().setRotation(eng::Quat::fromEulerDegrees({0, x, 0}));
}
