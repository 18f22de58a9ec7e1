/*
 * Publishes itself and looks up the Manager once in awake, leaving GM null when no object carries
 * the tag.
 */
#include "game/play/GameMangerExtra.h"

#include "engine/core/world.h"
#include "game/play/Manager.h"

void GameMangerExtra::reflect(eng::TypeBuilder<GameMangerExtra>& t) { t.field("GM", &GameMangerExtra::GM); }

void GameMangerExtra::awake() {
  instance = this;
  eng::Object* gc = world().findWithTag("GameController");
  GM = gc ? gc->get<Manager>() : nullptr;
}
