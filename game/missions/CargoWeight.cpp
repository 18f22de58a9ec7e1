#include "game/missions/CargoWeight.h"

#include <array>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/cargo_slots.h"

void CargoWeight::reflect(eng::TypeBuilder<CargoWeight>& t) {
  t.field("emptyMass", &CargoWeight::emptyMass);
  t.property("mass", [](const CargoWeight& c) { return eng::Value(c.currentMass()); });
}

float CargoWeight::cargoKilograms(int slot) {
  // wood, crate, cement, drum, wheel, block, barrel
  static constexpr std::array<float, cargo::kSlotCount> kKg = {4000, 2500, 5000, 3000, 1500, 6000, 2000};
  return slot >= 0 && slot < cargo::kSlotCount ? kKg[size_t(slot)] : 0;
}

float CargoWeight::currentMass() const {
  float m = emptyMass;
  if (eng::Object* holder = object().child(0))
    for (size_t i = 0; i < holder->childCount(); ++i)
      if (holder->child(i)->activeSelf()) m += cargoKilograms(int(i));
  return m;
}

void CargoWeight::start() {
  if (emptyMass <= 0)
    if (auto* rb = object().get<eng::RigidBody>()) emptyMass = rb->mass;
}

// The physics takes a body's mass when it is released, so the new mass is set while held.
void CargoWeight::update() {
  auto* rb = object().get<eng::RigidBody>();
  if (rb && rb->isKinematic()) rb->mass = currentMass();
}
