/*
 * Each late update reads the best star count from the preferences, shows the row only if that
 * count is positive and the sibling button is interactable, and tints stars below the count as
 * won, the rest as missed.
 */
#include "content/menu/level_stars.h"

#include "content/gameplay/result_readout.h"
#include "engine/core/world.h"
#include "game/progress/level_record.h"

namespace content {

void LevelStars::reflect(eng::TypeBuilder<LevelStars>& t) {
  t.field("level", &LevelStars::level);
  t.field("row", &LevelStars::row);
  t.field("stars", &LevelStars::stars);
}

void LevelStars::lateUpdate() {
  const int won = level_record::bestStars(world().prefs(), level);
  auto* b = object().get<eng::Button>();
  if (eng::Object* r = row.get()) r->setActive(won > 0 && b && b->interactable);
  for (size_t i = 0; i < stars.size(); ++i)
    if (auto* img = stars[i].get()) img->color = int(i) < won ? CompleteReadout::kWon : CompleteReadout::kMissed;
}

}  // namespace content
