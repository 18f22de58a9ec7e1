/*
 * Flips the stored ghost choice on a press and rewrites the label from the store each frame, so no
 * copy of the choice is kept here.
 */
#include "content/menu/ghost_switch.h"

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"
#include "game/ui/texts.h"

namespace content {
namespace {

// Only a stored 1 counts as on; an unset key reads as its absent value.
bool ghostOn(eng::World& w) { return w.prefs().getInt(keys::GhostTruck.name, keys::GhostTruck.absent) == 1; }

}  // namespace

void GhostSwitch::reflect(eng::TypeBuilder<GhostSwitch>& t) {
  t.field("label", &GhostSwitch::label);
  t.method("Toggle", &GhostSwitch::Toggle);
}

void GhostSwitch::Toggle() { world().prefs().setInt(keys::GhostTruck.name, ghostOn(world()) ? 0 : 1); }

void GhostSwitch::lateUpdate() {
  if (auto* t = label.get()) t->text = texts::get(ghostOn(world()) ? "settings.ghost_on" : "settings.ghost_off");
}

}  // namespace content
