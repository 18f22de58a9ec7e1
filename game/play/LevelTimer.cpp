/*
 * Measures the level's countdown against a start stamp and reports running out to Manager. The
 * start stamp and limit are set in start, and update derives the rest from them each frame.
 */
#include "game/play/LevelTimer.h"

#include "engine/core/world.h"
#include "game/menu/SelectLevel.h"
#include "game/play/Manager.h"
#include "game/play/level_rules.h"

void LevelTimer::reflect(eng::TypeBuilder<LevelTimer>& t) {
  t.field("TimeText", &LevelTimer::TimeText);
  t.field("t", &LevelTimer::t);
  t.field("coverdTime", &LevelTimer::coverdTime);
  t.field("remainingtime", &LevelTimer::remainingtime);
  t.field("gametime", &LevelTimer::gametime);
}

void LevelTimer::start() {
  gametime = level_rules::timeLimit(SelectLevel::CurrentLevel);
  remainingtime = gametime;
  t = float(world().time().time);
}

void LevelTimer::update() {
  // A finished level keeps the time it was finished in: the clock must not fail it later.
  if (Manager::instance && Manager::instance->levelCompleted()) return;
  // Elapsed time is a difference, not a running sum: started at 5 with a limit of 120, time 65
  // gives 60 covered and 60 left.
  coverdTime = float(world().time().time) - t;
  remainingtime = gametime - coverdTime;
  if (remainingtime < 0) {
    remainingtime = 0;
    if (Manager::instance) Manager::instance->LevelFailedOnTimeEnd();
    // Disabling stops later updates, but this one still goes on to write the zero.
    setEnabled(false);
  }
  if (eng::Text* text = TimeText.get()) {
    const level_rules::Countdown now = level_rules::countdown(remainingtime);
    if (!(now == shown_) || text->text != written_ || written_.empty()) {
      text->text = level_rules::countdownText(now);
      shown_ = now;
      written_ = text->text;
    }
  }
}
