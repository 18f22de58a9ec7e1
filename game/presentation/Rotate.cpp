/*
 * Looks up the object tagged Player in start() and takes the starting yaw and pitch from its own
 * rotation. Each lateUpdate() then advances the yaw and derives the position from it.
 */
#include "game/presentation/Rotate.h"

#include "engine/core/world.h"

void Rotate::reflect(eng::TypeBuilder<Rotate>& t) {
  t.field("target", &Rotate::target);
  t.field("distance", &Rotate::distance);
  t.field("x", &Rotate::x);
  t.field("y", &Rotate::y);
}

void Rotate::start() {
  target = world().findWithTag("Player");
  eng::Vec3 e = transform().eulerAngles();
  x = e.y;
  y = e.x;
}

void Rotate::lateUpdate() {
  eng::Object* t = target.get();
  if (!t) return;
  x += 0.2f;  // a fixed step per frame: the circling follows the frame rate
  eng::Quat orientation = eng::Quat::fromEulerDegrees({y, x, 0});
  transform().setRotation(orientation);
  // The offset turns with the view, so the lift of 1 tilts with the pitch.
  transform().setPosition(t->transform().position() + orientation.rotate({0, 1, -distance}));
}
