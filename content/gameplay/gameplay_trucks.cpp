// The five selectable trucks. Layout the missions rely on: the root is tagged "Player"
// and carries the rigid body, the chassis collider and Water; its first child is the
// cargo holder with one cargo model per slot, all hidden until loaded.
#include <array>

#include "content/gameplay/gameplay_parts.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/TruckLoadScript.h"
#include "game/missions/Water.h"
#include "game/missions/cargo_slots.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_controller.h"
#include "platform/vehicle/truck_tuning.h"

namespace content::gameplay {
namespace {

constexpr std::array<uint32_t, kTruckCount> kPaints = {0xc8402aff, 0x2a6fc8ff, 0xe0b020ff, 0x3a8a48ff, 0x505860ff};
constexpr std::array<uint32_t, cargo::kSlotCount> kCargoColours = {0x8a5a30ff, 0xb08850ff, 0x9a9a9aff, 0x2f5fa0ff,
                                                                   0x202020ff, 0xc0b8a8ff, 0xa03a2aff};

eng::Object& buildTruck(eng::World& w, int model, eng::Object* parent) {
  const auto& tunings = platform::truckTunings();
  const platform::TruckTuning& t = tunings[size_t(model) % tunings.size()];
  eng::Object& truck = w.create("Truck" + std::to_string(model) + " " + t.name, parent);
  truck.setTag("Player");
  const float top = t.chassisClearance + t.chassisHeight;
  const float cab = 2.2f, bed = t.chassisLength - cab - 0.3f;

  // First child: the cargo holder on top of the bed, in slot order.
  eng::Object& holder = w.create("CargoHolder", &truck);
  holder.transform().setLocalPosition({0, top, -t.chassisLength / 2 + bed / 2});
  for (int slot = 0; slot < cargo::kSlotCount; ++slot) {
    eng::Vec3 size{t.chassisWidth - 0.3f, 1.2f, bed - 0.4f};
    auto mat = colourMaterial(std::string("cargo ") + cargo::tagForSlot(slot), kCargoColours[size_t(slot)]);
    eng::Object& load = boxObject(w, std::string("Cargo ") + cargo::tagForSlot(slot), &holder, size, mat);
    load.transform().setLocalPosition({0, size.y / 2, 0});
    load.add<eng::BoxCollider>().size = size;
    load.add<TruckLoadScript>();
    load.setActive(false);
  }

  eng::Object& passengers = w.create("Passengers", &truck);
  passengers.setActive(false);
  auto skin = colourMaterial("passenger", 0xd8a070ff);
  for (float x : {-0.5f, 0.5f})
    boxObject(w, "Passenger", &passengers, {0.4f, 0.8f, 0.4f}, skin)
        .transform().setLocalPosition({x, top + 0.4f, t.chassisLength / 2 - cab / 2});

  auto paint = colourMaterial("paint " + t.name, kPaints[size_t(model) % kPaints.size()]);
  auto dark = colourMaterial("chassis", 0x26282aff);
  eng::Object& body = w.create("Body", &truck);
  const float mid = t.chassisClearance + t.chassisHeight / 2;
  boxObject(w, "Cab", &body, {t.chassisWidth, t.chassisHeight, cab}, paint)
      .transform().setLocalPosition({0, mid, t.chassisLength / 2 - cab / 2});
  boxObject(w, "Bed", &body, {t.chassisWidth, t.chassisHeight * 0.6f, bed}, dark)
      .transform().setLocalPosition({0, t.chassisClearance + t.chassisHeight * 0.3f, -t.chassisLength / 2 + bed / 2});

  truck.add<Water>().passengers = &passengers;
  auto tyre = colourMaterial("tyre", 0x151515ff);
  platform::TruckController& controller = platform::buildTruckPhysics(w, truck, model);
  (void)controller;
  for (int i = 0; i < t.wheels; ++i) {
    float d = t.wheelRadius * 2;
    eng::Object& wheel = boxObject(w, "Wheel" + std::to_string(i), &truck, {0.5f, d, d}, tyre);
    // Front axle, then the rear axle(s); the vehicle moves them from here on.
    int axle = i / 2, rearAxles = t.wheels / 2 - 1;
    float z = axle == 0 ? t.wheelBase / 2 : -t.wheelBase / 2 + (rearAxles > 1 ? (axle == 1 ? 0.7f : -0.7f) : 0);
    wheel.transform().setLocalPosition({(i % 2 ? 1 : -1) * t.track / 2, t.wheelRadius, z});
  }
  return truck;
}

}  // namespace

Trucks buildTrucks(eng::World& w) {
  Trucks t;
  eng::Object& cars = w.create("PlayerCars");
  for (int k = 0; k < kTruckCount; ++k) buildTruck(w, k, &cars).setActive(false);
  t.playerCars = &cars;
  // Respawn templates: a hidden root keeps them out of the world; copies are roots.
  eng::Object& templates = w.create("TruckTemplates");
  templates.setActive(false);
  for (int k = 0; k < kTruckCount; ++k) t.templates.push_back(&buildTruck(w, k, &templates));
  return t;
}

}  // namespace content::gameplay
