/*
 * Turns a contact with ground tagged "failed" or "water" into a delayed level failure. LoseLoad()
 * keeps the reason, since FailedLevel() runs two seconds later and needs it then; other components
 * can call LoseLoad() with their own text.
 */
#include "game/missions/TruckLoadScript.h"

#include "engine/core/world.h"
#include "game/ui/texts.h"
#include "engine/physics/physics.h"
#include "game/play/Manager.h"

void TruckLoadScript::reflect(eng::TypeBuilder<TruckLoadScript>& t) {
  t.method("FailedLevel", &TruckLoadScript::FailedLevel);
  t.field("Player", &TruckLoadScript::Player);
}

void TruckLoadScript::update() { Player = player_.first(world()); }

void TruckLoadScript::onCollisionEnter(eng::Collision& c) {
  if (!c.other) return;
  const std::string& tag = c.other->tag();
  if (tag != "failed" && tag != "water") return;
  world().log().write("other .Tag ==" + tag);
  LoseLoad(texts::get(tag == "water" ? "failed.load_in_water" : "failed.load_on_rocks"));
}

void TruckLoadScript::LoseLoad(std::string why) {
  lossReason_ = std::move(why);
  invoke("FailedLevel", 2);
  if (!Player) Player = world().findWithTag("Player");  // activated this frame: no update yet
  if (Player) world().destroy(Player, 2);
}

void TruckLoadScript::FailedLevel() {
  // Without a Manager nothing is reported; an empty reason, as from LoseLoad() without an
  // argument, falls back to the rocks text.
  if (Manager::instance)
    Manager::instance->failWith(lossReason_.empty() ? texts::get("failed.load_on_rocks") : lossReason_);
}
