#include "game/menu/level_locks.h"

#include <algorithm>

#include "game/menu/SelectLevel.h"
#include "game/progress/keys.h"

namespace level_locks {
namespace {

// The summer progress that opens the winter mode: every summer level but the last done.
// Completing level 15 stores 15, which must keep it open too.
constexpr int kSummerDoneForWinter = 14;

}  // namespace

int modeOf(int level) {
  if (level < 1 || level > 2 * SelectLevel::kLevelsPerMode) return 0;
  return level < SelectLevel::kFirstWinterLevel ? SelectLevel::kSummerMode : SelectLevel::kWinterMode;
}

int firstLevelOf(int mode) { return mode == SelectLevel::kWinterMode ? SelectLevel::kFirstWinterLevel : 1; }

int lastOpenButton(const eng::PrefStore& prefs, int mode) {
  return prefs.getInt(mode == SelectLevel::kWinterMode ? keys::Levels2.name : keys::Levels.name);
}

bool winterModeOpen(const eng::PrefStore& prefs) {
  return prefs.getString(keys::LockWinter.name) == keys::kFalsButton ||
         prefs.getInt(keys::Levels.name) >= kSummerDoneForWinter;
}

bool levelUnlocked(const eng::PrefStore& prefs, int level) {
  const int mode = modeOf(level);
  if (mode == 0 || (mode == SelectLevel::kWinterMode && !winterModeOpen(prefs))) return false;
  return level - firstLevelOf(mode) <= lastOpenButton(prefs, mode);
}

int nextLevelOf(const eng::PrefStore& prefs, int mode) {
  const int first = firstLevelOf(mode);
  const int last = first + SelectLevel::kLevelsPerMode - 1;
  if (!levelUnlocked(prefs, first)) return 0;
  // Both progress keys hold the highest completed level number of their mode.
  return std::clamp(lastOpenButton(prefs, mode) + 1, first, last);
}

}  // namespace level_locks
