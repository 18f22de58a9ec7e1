/*
 * Keeps the count in the store instead of in the component, so separate volumes add to one shared
 * total.
 */
#include "game/missions/RespawnBus.h"

#include <cstdio>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

void RespawnBus::reflect(eng::TypeBuilder<RespawnBus>& t) { (void)t; }

// Each volume's awake sets the shared count back to 0, so it covers one scene load.
void RespawnBus::awake() { world().prefs().setInt(keys::Counter.name, 0); }

void RespawnBus::update() {
  const auto& line = line_.get(world().prefs(), [](const eng::PrefStore& prefs) {
    std::array<char, 48> l{};
    // The longest int takes 11 characters, so the line needs at most 27 of the 48 bytes.
    std::snprintf(l.data(), l.size(), "Counter now  = %d", prefs.getInt(keys::Counter.name, keys::Counter.absent));
    return l;
  });
  world().log().write(line.data());
}

void RespawnBus::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player") || !object().compareTag("respawn")) return;
  auto& prefs = world().prefs();
  prefs.setInt(keys::Counter.name, prefs.getInt(keys::Counter.name, keys::Counter.absent) + 1);
  prefs.save();
  world().log().write("Counter Added");
}
