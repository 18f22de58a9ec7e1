/*
 * Adds the physics system, names the truck, path and trigger-logging components, and registers the
 * physics sandbox scene.
 */
#include "content/areas.h"
#include "content/game_setup.h"
#include "content/physics_sandbox.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "platform/vehicle/truck_controller.h"
#include "platform/waypoints/path_follower.h"

namespace content {

void installPhysics(eng::World& world, const Settings& settings) {
  (void)settings;
  // Added without checking for an existing one, so this function is meant to run once per world.
  world.addSystem(std::make_unique<eng::PhysicsWorld>());
  (void)eng::typeOf<platform::TruckController>();
  (void)eng::typeOf<platform::PathFollower>();
  (void)eng::typeOf<TriggerLogger>();
  world.scenes().add(kPhysicsSandboxScene, "PhysicsSandbox", buildPhysicsSandbox);
}

}  // namespace content
