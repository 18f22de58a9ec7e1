/*
 * Fills in the briefing text at start and opens the description panel if the static flag asks for
 * it, either at once or from update after the rate-us prompt closes.
 */
#include "game/play/LevelBriefing.h"

#include "engine/core/world.h"
#include "game/play/Manager.h"

void LevelBriefing::reflect(eng::TypeBuilder<LevelBriefing>& t) { t.field("brief", &LevelBriefing::brief); }

namespace {

bool showing(const eng::ObjectRef& r) {
  eng::Object* o = r.get();
  return o && o->activeInHierarchy();
}

}  // namespace

bool LevelBriefing::opensNextLevel = false;

void LevelBriefing::start() {
  if (text && !brief.empty()) text->text = brief;
  if (!opensNextLevel) return;
  // The flag is static and outlives the scene, so it is cleared before any early return.
  opensNextLevel = false;
  Manager* m = Manager::instance.get();
  if (!m) return;
  if (showing(m->RateUsPannel)) pending_ = true;
  else open();
}

void LevelBriefing::update() {
  Manager* m = Manager::instance.get();
  if (!pending_ || !m || showing(m->RateUsPannel)) return;
  pending_ = false;
  open();
}

void LevelBriefing::open() {
  if (Manager* m = Manager::instance.get()) m->ShowLevelDescription();
}
