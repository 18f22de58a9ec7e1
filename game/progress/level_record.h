// Stars and best times: a completed level earns 1 to 3 stars by the share of its countdown
// left, and the best stars and time of each level are kept (keys::BestStars, BestTime).
#pragma once

#include <string>

namespace eng { class PrefStore; }

namespace level_record {

// 3 stars with at least half of the time left, 2 with at least a quarter, else 1.
int starsFor(float remaining, float limit);

struct Result {
  int stars = 0;
  int seconds = 0;       // this run's time, whole seconds rounded up
  int bestStars = 0;     // after this run
  int bestSeconds = 0;
  bool newBest = false;  // a faster time than any before (or the first)
};

// Records one completion of `level` and returns it with the level's bests.
Result record(eng::PrefStore& prefs, int level, float remaining, float limit);

// The stored best stars of a level (0 = never completed).
int bestStars(const eng::PrefStore& prefs, int level);
// The stored best time of a level in whole seconds; -1 when none (or a damaged one).
int bestSeconds(const eng::PrefStore& prefs, int level);

// "m:ss": 191 -> "3:11", 65 -> "1:05".
std::string clock(int seconds);

}  // namespace level_record
