/*
 * Lets callers freeze a truck's body or light up a cargo model without knowing which object in the
 * hierarchy holds them.
 */
#include "game/missions/truck_parts.h"

#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace truck_parts {

void setKinematic(eng::Object* truck, bool kinematic) {
  // The walk stops at the first body found, so bodies further up stay untouched.
  for (eng::Object* o = truck; o; o = o->parent())
    if (auto* rb = o->get<eng::RigidBody>()) {
      rb->setKinematic(kinematic);
      return;
    }
}

void showCargo(eng::Object* truck, int slot) {
  if (!truck || slot < 0) return;
  eng::Object* holder = truck->child(0);
  if (!holder) return;
  if (eng::Object* model = holder->child(size_t(slot))) model->setActive(true);
}

}  // namespace truck_parts
