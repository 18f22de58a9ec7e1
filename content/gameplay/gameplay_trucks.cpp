// The five selectable trucks. Layout the missions rely on: the root is tagged "Player"
// and carries the rigid body, the chassis collider and Water; its first child is the
// cargo holder with one cargo model per slot, all hidden until loaded.
#include "content/art/art.h"
#include "content/art/truck_paint.h"
#include "content/gameplay/gameplay_cutscenes.h"
#include "content/gameplay/gameplay_parts.h"
#include "content/gameplay/gameplay_traffic.h"
#include "content/menu/menu_settings.h"
#include "content/presentation/engine_sound.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/missions/CargoWeight.h"
#include "game/missions/LoadShift.h"
#include "game/missions/TruckHazardWatch.h"
#include "game/missions/TruckLoadScript.h"
#include "game/missions/Water.h"
#include "game/menu/SelectLevel.h"
#include "game/missions/cargo_slots.h"
#include "game/play/level_rules.h"
#include "game/presentation/look_adjusters.h"
#include "game/store/StoreManager.h"
#include "platform/vehicle/truck_builder.h"
#include "platform/vehicle/truck_controller.h"
#include "platform/vehicle/truck_tuning.h"

namespace content::gameplay {
namespace {

// The art's load area: the bed floor's height and centre along the truck.
constexpr float kBedFloor = 2.0f;

eng::Object& buildTruck(eng::World& w, int model, eng::Object* parent) {
  const auto& tunings = platform::truckTunings();
  const platform::TruckTuning& t = tunings[size_t(model) % tunings.size()];
  eng::Object& truck = w.create("Truck" + std::to_string(model) + " " + t.name, parent);
  truck.setTag("Player");
  const float length = art::truckLength(model);
  const float bedZ = -length * (model == 4 ? 0.2f : 0.18f), bedLen = length * 0.6f;

  // First child: the cargo holder on the bed, in slot order.
  eng::Object& holder = w.create("CargoHolder", &truck);
  holder.transform().setLocalPosition({0, kBedFloor, bedZ});
  const eng::Vec3 loadSize{2.2f, 1.4f, std::min(5.0f, bedLen - 0.2f)};
  for (int slot = 0; slot < cargo::kSlotCount; ++slot) {
    eng::Object& load = w.create(std::string("Cargo ") + cargo::tagForSlot(slot), &holder);
    art::buildCargoVisual(w, load, slot);
    auto& c = load.add<eng::BoxCollider>();
    c.size = loadSize;
    c.center = {0, loadSize.y / 2, 0};
    load.add<TruckLoadScript>();
    load.setActive(false);
  }

  eng::Object& passengers = w.create("Passengers", &truck);
  passengers.setActive(false);
  buildPassengers(w, passengers, length);

  // Truck 0 wears the paint bought in the store: its body material takes the chosen
  // paint's texture when the level starts.
  eng::Object& visual = art::buildTruckVisual(w, truck, model);
  if (model == 0) {
    auto body = std::make_shared<eng::Material>();
    body->name = "truck0_body";
    art::wearBodyMaterial(visual, body);
    auto& paint = truck.add<SetMaterial>();
    paint.bodymaterial = body;
    for (size_t i = 0; i < kTruckPaints.size(); ++i)
      paint.bodytextures.push_back(art::solidTexture("truck0_paint" + std::to_string(i), kTruckPaints[i]));
  }

  truck.add<Water>().passengers = &passengers;
  truck.add<TruckHazardWatch>();
  platform::buildTruckPhysics(w, truck, model);
  if (auto* body = truck.get<eng::BoxCollider>()) addTrafficBumper(w, truck, body->size, body->center);
  truck.add<CargoWeight>();
  truck.add<LoadShift>();
  truck.add<EngineSound>();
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
