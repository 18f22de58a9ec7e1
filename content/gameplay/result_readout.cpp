/*
 * Records the finished run when the panel is enabled, then fills the stars and the time text from
 * the result that recording returns. Without a LevelTimer in the world, or with an invalid level
 * number, it returns early and the panel keeps what it showed.
 */
#include "content/gameplay/result_readout.h"

#include <string>

#include "engine/core/world.h"
#include "game/menu/SelectLevel.h"
#include "game/play/LevelTimer.h"
#include "game/play/level_rules.h"
#include "game/progress/level_record.h"
#include "game/ui/texts.h"

namespace content {
void CompleteReadout::reflect(eng::TypeBuilder<CompleteReadout>& t) {
  t.field("stars", &CompleteReadout::stars);
  t.field("timeText", &CompleteReadout::timeText);
}

void CompleteReadout::onEnable() {
  auto timers = world().findObjectsOfType<LevelTimer>(true);
  if (timers.empty()) return;
  const LevelTimer& timer = *timers.front();
  const int level = SelectLevel::CurrentLevel;
  if (!level_rules::isValidLevel(level)) return;
  level_record::Result r = level_record::record(world().prefs(), level, timer.remainingtime, timer.gametime);
  // With r.stars at 2, images 0 and 1 turn kWon and image 2 turns kMissed.
  for (size_t i = 0; i < stars.size(); ++i)
    if (auto* img = stars[i].get()) img->color = int(i) < r.stars ? kWon : kMissed;
  if (auto* t = timeText.get())
    t->text = texts::format(r.newBest ? "complete.times_new_best" : "complete.times",
                            {{"time", level_record::clock(r.seconds)}, {"best", level_record::clock(r.bestSeconds)}});
}

}  // namespace content
