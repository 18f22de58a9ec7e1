#include "platform/vehicle/truck_builder.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "platform/vehicle/truck_controller.h"

namespace platform {

TruckController& buildTruckPhysics(eng::World& world, eng::Object& root, int model) {
  (void)world;
  const auto& table = truckTunings();
  // A model outside the table still gets a truck; its controller refuses to drive and
  // says why when it starts.
  const TruckTuning& t = model >= 0 && size_t(model) < table.size() ? table[size_t(model)] : table[0];
  auto& rb = root.add<eng::RigidBody>();
  rb.mass = t.mass;
  rb.angularDrag = 0.1f;
  rb.centerOfMass = {0, t.centerOfMassHeight, 0};
  auto& chassis = root.add<eng::BoxCollider>();
  chassis.size = {t.chassisWidth, t.chassisHeight, t.chassisLength};
  chassis.center = {0, t.chassisClearance + t.chassisHeight * 0.5f, 0};
  auto& c = root.add<TruckController>();
  c.model = model;
  return c;
}

}  // namespace platform
