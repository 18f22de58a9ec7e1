/*
 * Schedules one empty call five seconds after start, by its registered name.
 */
#include "game/play/LoadLevel.h"

void LoadLevel::reflect(eng::TypeBuilder<LoadLevel>& t) {
  t.method("LoadNextScene", &LoadLevel::LoadNextScene);
  t.field("loadingPanelForSpalash", &LoadLevel::loadingPanelForSpalash);
}
