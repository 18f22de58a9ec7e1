/*
 * Ignores colliders not tagged Player; otherwise it schedules its own object for destruction three
 * seconds after the touch.
 */
#include "game/missions/ObjectDestroyer.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"

void ObjectDestroyer::reflect(eng::TypeBuilder<ObjectDestroyer>& t) { (void)t; }

void ObjectDestroyer::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  world().log().write("Yes Tag is Mapppppp");
  world().destroy(&object(), 3.0f);
}
