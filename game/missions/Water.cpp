/*
 * When this object meets a trigger tagged "water", fails the level at once and removes the object
 * a tenth of a second later.
 */
#include "game/missions/Water.h"

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/physics/physics.h"
#include "game/play/Manager.h"

void Water::reflect(eng::TypeBuilder<Water>& t) { t.field("passengers", &Water::passengers); }

void Water::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("water")) return;
  world().destroy(&object(), 0.1f);
  if (Manager::instance) Manager::instance->failWith(texts::get("failed.truck_in_water"));
}
