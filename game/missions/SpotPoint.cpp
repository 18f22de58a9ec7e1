/*
 * Keeps the respawn state in statics, so the checkpoints share one last point, one truck template
 * and one level number. Each start fills in the template and level, each trigger entry moves the
 * last point, and Reset combines them into a new truck. Reset therefore needs a start and a passed
 * checkpoint before it can build anything.
 */
#include "game/missions/SpotPoint.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/missions/cargo_slots.h"
#include "game/missions/truck_parts.h"
#include "game/progress/keys.h"

void SpotPoint::reflect(eng::TypeBuilder<SpotPoint>& t) {
  t.method("Reset", &SpotPoint::Reset);
  t.field("playerPrefabs", &SpotPoint::playerPrefabs);
  t.field("tagToCheck", &SpotPoint::tagToCheck);
  t.staticField("levelNo", &SpotPoint::levelNo);
  t.property("lastPoint", [](const SpotPoint&) { return eng::Value(eng::objectPath(lastPoint.get())); });
}

void SpotPoint::start() {
  levelNo = SelectLevel::CurrentLevel;
  int n = world().prefs().getInt(keys::SelectedPlayer.name, keys::SelectedPlayer.absent);
  if (n < 0 || size_t(n) >= playerPrefabs.size()) {
    // A stored truck the scene does not have: the first model rather than no respawn.
    world().log().write("SpotPoint: no truck template " + std::to_string(n) + ", using 0");
    // With three templates, a stored 3 or -1 ends up here and becomes 0.
    n = 0;
  }
  moto = playerPrefabs.empty() ? eng::ObjectRef() : playerPrefabs[size_t(n)];
}

void SpotPoint::onTriggerEnter(eng::Collider& other) {
  // Touching the same checkpoint again changes nothing, but going back from a later one makes the
  // earlier one last again.
  if (lastPoint == eng::ObjectRef(&object())) return;
  if (!other.object().compareTag(tagToCheck)) return;
  lastPoint = &object();
  world().log().write(object().name());
}

void SpotPoint::Reset() {
  eng::World& w = eng::World::current();
  w.log().write("Enter in reset");
  eng::Object* at = lastPoint.get();
  eng::Object* tmpl = moto.get();
  if (!at || !tmpl) {
    w.log().write("Reset: no checkpoint passed in this level");
    return;
  }
  eng::Object& copy = w.instantiate(*tmpl, at->transform().position(), at->transform().rotation());
  copy.setActive(true);
  w.log().write("Level No = " + std::to_string(levelNo));
  w.log().write("enter in respwn");
  eng::Object* truck = w.findWithTag("Player");
  w.log().write("Player Name  = " + (truck ? truck->name() : std::string("none")));
  // Level 1 is fixed to slot 0; other levels ask cargo::respawnSlot.
  int slot = levelNo == 1 ? 0 : cargo::respawnSlot(SelectLevel::CurrentLevel);
  // The copy gets the cargo even when an old truck is still standing somewhere.
  truck_parts::showCargo(&copy, slot);
}
