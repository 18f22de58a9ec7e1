#include "game/missions/RespawnBus.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

void RespawnBus::reflect(eng::TypeBuilder<RespawnBus>& t) { (void)t; }

void RespawnBus::awake() { world().prefs().setInt(keys::Counter.name, 0); }

void RespawnBus::update() {
  // Every frame: formatted on the stack, so the line costs no allocation.
  char line[48];
  std::snprintf(line, sizeof line, "Counter now  = %d", world().prefs().getInt(keys::Counter.name, keys::Counter.absent));
  world().log().write(line);
}

void RespawnBus::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || !object().compareTag("respawn")) return;
  auto& prefs = world().prefs();
  prefs.setInt(keys::Counter.name, prefs.getInt(keys::Counter.name, keys::Counter.absent) + 1);
  prefs.save();
  world().log().write("Counter Added");
}
