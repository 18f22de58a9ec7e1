/*
 * Finds the wheels by name once in `start`, then each `lateUpdate` turns the object's movement
 * since the last frame into a roll angle and the truck's steering into an eased steer angle.
 */
#include "content/art/truck_wheels.h"

#include <functional>

#include "engine/core/world.h"
#include "platform/vehicle/truck_controller.h"

namespace content::art {

void TruckWheels::reflect(eng::TypeBuilder<TruckWheels>& t) {
  t.field("radius", &TruckWheels::radius);
  t.field("spinDegrees", &TruckWheels::spinDegrees);
}

void TruckWheels::start() {
  wheels_.clear();
  for (int i = 0; i < 6; ++i) {
    std::string name = "Wheel" + std::to_string(i);
    std::function<eng::Object*(eng::Object*)> find = [&](eng::Object* o) -> eng::Object* {
      for (eng::Object* c : o->children()) {
        if (c->name() == name) return c;
        if (eng::Object* f = find(c)) return f;
      }
      return nullptr;
    };
    if (eng::Object* w = find(&object())) wheels_.push_back(w);
  }
}

void TruckWheels::lateUpdate() {
  float dt = world().time().deltaTime;
  eng::Vec3 p = transform().position();
  // The first frame just records a position, so the spawn point isn't taken for distance
  // travelled.
  if (hasLast_ && dt > 0) {
    // Signed, so reversing rolls the wheels back. Moving 0.55 at radius 0.55 adds one radian,
    // about 57.3 degrees.
    float along = dot(p - last_, transform().forward());
    spinDegrees = std::fmod(spinDegrees + along / std::max(radius, 0.05f) * eng::kRadToDeg, 360.0f);
  }
  last_ = p;
  hasLast_ = true;
  float target = 0;
  if (auto* truck = truck_.on(&object())) target = truck->controls().steer * maxSteerDegrees;
  // The cap at 1 stops an overshoot when a frame takes longer than 0.125 s.
  steer_ += (target - steer_) * std::min(1.0f, dt * 8);
  // Every wheel rolls by the same angle and the front two steer alike: two rotations worked
  // out a frame, not one a wheel.
  const eng::Quat steered = eng::Quat::fromEulerDegrees({spinDegrees, steer_, 0});
  const eng::Quat rolling = eng::Quat::fromEulerDegrees({spinDegrees, 0.0f, 0});
  for (size_t i = 0; i < wheels_.size(); ++i)
    if (eng::Object* w = wheels_[i].get()) w->transform().setLocalRotation(i < 2 ? steered : rolling);
}

}  // namespace content::art
