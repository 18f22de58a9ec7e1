#include "game/missions/RespawnBus.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

void RespawnBus::reflect(eng::TypeBuilder<RespawnBus>& t) { (void)t; }

void RespawnBus::awake() { world().prefs().setInt(keys::Counter.name, 0); }

void RespawnBus::update() {
  const eng::PrefStore& prefs = world().prefs();
  if (prefs.revision() != lineRevision_) {
    std::snprintf(line_, sizeof line_, "Counter now  = %d", prefs.getInt(keys::Counter.name, keys::Counter.absent));
    lineRevision_ = prefs.revision();
  }
  world().log().write(line_);
}

void RespawnBus::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || !object().compareTag("respawn")) return;
  auto& prefs = world().prefs();
  prefs.setInt(keys::Counter.name, prefs.getInt(keys::Counter.name, keys::Counter.absent) + 1);
  prefs.save();
  world().log().write("Counter Added");
}
