/*
 * Builds a ground slab, a truck, a trigger gate and three crates, then leaves the physics to run.
 * The gate's logger sits on the same object as its trigger box, so crossing that box writes to the
 * world's log.
 */
#include "content/physics_sandbox.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "platform/vehicle/truck_builder.h"

namespace content {

void TriggerLogger::reflect(eng::TypeBuilder<TriggerLogger>&) {}

void TriggerLogger::onTriggerEnter(eng::Collider& other) {
  world().log().write("trigger enter " + other.object().name());
}
void TriggerLogger::onTriggerExit(eng::Collider& other) {
  world().log().write("trigger leave " + other.object().name());
}

void buildPhysicsSandbox(eng::World& world) {
  eng::Object& ground = world.create("Ground");
  // The slab is 1 m thick and centred at -0.5, which puts its top face at y = 0.
  ground.transform().setPosition({0, -0.5f, 0});
  ground.add<eng::BoxCollider>().size = {400, 1, 400};

  eng::Object& truck = world.create("Truck");
  truck.setTag("Player");
  platform::buildTruckPhysics(world, truck, 1);
  for (int i = 0; i < 6; ++i) world.create("Wheel" + std::to_string(i), &truck);

  // 12 m ahead: six seconds of full throttle take the truck through it.
  eng::Object& gate = world.create("Gate");
  gate.transform().setPosition({0, 2, 12});
  auto& box = gate.add<eng::BoxCollider>();
  box.size = {8, 4, 2};
  box.isTrigger = true;
  gate.add<TriggerLogger>();

  // The crates start at heights 0.5, 1.55 and 2.6 at x = 6, beside the gate, which spans x from -4
  // to 4.
  for (int i = 0; i < 3; ++i) {
    eng::Object& crate = world.create("Crate" + std::to_string(i));
    crate.transform().setPosition({6, 0.5f + float(i) * 1.05f, 10});
    crate.add<eng::RigidBody>().mass = 50;
    crate.add<eng::BoxCollider>();
  }
}

}  // namespace content
