/*
 * Settles the level and truck of a start from the command line and refuses what the stored
 * progress does not allow. The shorter chooseDirectStart loads a read-only copy of the store and
 * passes it to the other, which fills in o.level before checking it. prepareDirectStart derives
 * the stored mode from that level, so it belongs after a successful choice.
 */
#include "app/direct_start.h"

#include "app/data_dir.h"
#include "content/menu/menu_settings.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/menu/level_locks.h"
#include "game/progress/keys.h"
#include "game/store/store_keys.h"

namespace app {
namespace {

constexpr int kTrucks = int(content::kStoreTrucks.size());

// Gives the overall number and the one within the mode: level 18 reads "level 18 (winter 3)".
std::string levelName(int level) {
  const int mode = level_locks::modeOf(level);
  return "level " + std::to_string(level) + " (" + (mode == SelectLevel::kWinterMode ? "winter " : "summer ") +
         std::to_string(level - level_locks::firstLevelOf(mode) + 1) + ")";
}

// Expects a level already found locked. The mode is tested first, or the first winter level would
// be explained by the summer level before it.
std::string whyLocked(const eng::PrefStore& prefs, int level) {
  if (level_locks::modeOf(level) == SelectLevel::kWinterMode && !level_locks::winterModeOpen(prefs))
    return "the winter mode is locked: complete summer level 14 or unlock it in the store";
  return levelName(level) + " is locked: complete " + levelName(level - 1) + " first";
}

}  // namespace

bool chooseDirectStart(Options& o, std::string* error) {
  std::string note;
  const eng::PrefStore prefs = eng::PrefStore::readOnlyCopy(prefsFileOf(o), &note);
  return chooseDirectStart(o, prefs, error);
}

bool chooseDirectStart(Options& o, const eng::PrefStore& prefs, std::string* error) {
  if (o.level == 0) {
    int mode = o.mode != 0 ? o.mode : prefs.getInt(keys::Mode.name);
    // Any stored value other than winter, including one never set, falls back to summer.
    if (mode != SelectLevel::kWinterMode) mode = SelectLevel::kSummerMode;
    o.level = level_locks::nextLevelOf(prefs, mode);
    if (o.level == 0) {
      *error = whyLocked(prefs, level_locks::firstLevelOf(mode));
      return false;
    }
  }
  if (!level_locks::levelUnlocked(prefs, o.level)) {
    *error = whyLocked(prefs, o.level);
    return false;
  }
  // A negative index means no truck was asked for, so the stored selection stands unchecked.
  if (o.truck >= 0 && !store_keys::truckOwned(prefs, o.truck)) {
    *error = "truck " + std::to_string(o.truck + 1) + " (" + content::kStoreTrucks[size_t(o.truck)].name +
             ") is not yours yet: buy it in the store first";
    return false;
  }
  return true;
}

void prepareDirectStart(eng::PrefStore& prefs, const Options& o) {
  store_keys::createFirstRunKeys(prefs, kTrucks);
  prefs.setInt(keys::Mode.name, level_locks::modeOf(o.level));
  if (o.truck >= 0) prefs.setInt(keys::SelectedPlayer.name, o.truck);
}

}  // namespace app
