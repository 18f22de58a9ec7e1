/*
 * Rates a completed run and merges it into the level's stored bests. Stars and time are compared
 * separately, so the two bests can come from different runs. Both readers turn damaged values into
 * "none", and record uses them, so the next completion replaces such a value.
 */
#include "game/progress/level_record.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"

namespace level_record {

int starsFor(float remaining, float limit) {
  // Written as negated comparisons so that NaN also ends here with 1 star, and a zero limit never
  // reaches the division.
  if (!(limit > 0) || !(remaining >= 0)) return 1;
  float share = remaining / limit;
  return share >= 0.5f ? 3 : share >= 0.25f ? 2 : 1;
}

Result record(eng::PrefStore& prefs, int level, float remaining, float limit) {
  Result r;
  r.stars = starsFor(remaining, limit);
  float taken = std::clamp(limit - remaining, 0.0f, std::max(limit, 0.0f));
  // The small subtraction keeps float noise from costing a second: 60.0005 counts as 60, while
  // 60.2 becomes 61.
  r.seconds = int(std::ceil(taken - 1e-3f));
  const std::string starsKey = keys::BestStars(level), timeKey = keys::BestTime(level);
  // A damaged or hand-edited record outside its range counts as none.
  const int oldStars = bestStars(prefs, level), oldTime = bestSeconds(prefs, level);
  const bool hadTime = oldTime >= 0;
  r.bestStars = std::max(oldStars, r.stars);
  // An equal time is not a new best.
  r.newBest = !hadTime || r.seconds < oldTime;
  r.bestSeconds = r.newBest ? r.seconds : oldTime;
  prefs.setInt(starsKey, r.bestStars);
  prefs.setInt(timeKey, r.bestSeconds);
  return r;
}

int bestStars(const eng::PrefStore& prefs, int level) {
  int s = prefs.getInt(keys::BestStars(level), 0);
  return s >= 1 && s <= 3 ? s : 0;
}

int bestSeconds(const eng::PrefStore& prefs, int level) {
  const std::string key = keys::BestTime(level);
  const int t = prefs.getInt(key, -1);
  return prefs.hasKey(key) && t >= 0 ? t : -1;
}

std::string clock(int seconds) {
  seconds = std::max(seconds, 0);
  std::string s = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (s.size() < 2 ? "0" + s : s);
}

}  // namespace level_record
