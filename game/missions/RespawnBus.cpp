#include "game/missions/RespawnBus.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

void RespawnBus::reflect(eng::TypeBuilder<RespawnBus>& t) { (void)t; }

void RespawnBus::awake() { world().prefs().setInt(keys::Counter.name, 0); }

void RespawnBus::update() {
  world().log().write("Counter now  = " + std::to_string(world().prefs().getInt(keys::Counter.name, keys::Counter.absent)));
}

void RespawnBus::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || !object().compareTag("respawn")) return;
  auto& prefs = world().prefs();
  prefs.setInt(keys::Counter.name, prefs.getInt(keys::Counter.name, keys::Counter.absent) + 1);
  prefs.save();
  world().log().write("Counter Added");
}
