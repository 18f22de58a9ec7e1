/*
 * Prints the level table of a data directory: a coin and truck summary, then a row for each level
 * with its countdown and progress. listLevels takes a read-only copy of the preference store,
 * passes on what the store reports to err, and hands the copy to printLevels. The lock and
 * countdown rules come from level_locks and level_rules; progressOf only turns their answers into
 * words.
 */
#include "app/level_list.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "app/data_dir.h"
#include "content/menu/menu_settings.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/menu/level_locks.h"
#include "game/play/level_rules.h"
#include "game/progress/keys.h"

namespace app {
namespace {

const char* progressOf(const eng::PrefStore& prefs, int level) {
  const int mode = level_locks::modeOf(level);
  // Tested first, so a level that passes both this and the unlocked test reads as completed.
  if (level <= level_locks::lastOpenButton(prefs, mode)) return "completed";
  if (level_locks::levelUnlocked(prefs, level)) return "open";
  if (mode == SelectLevel::kWinterMode && !level_locks::winterModeOpen(prefs)) return "locked (winter mode)";
  return "locked";
}

}  // namespace

void printLevels(const eng::PrefStore& prefs, std::ostream& out) {
  const int truck = prefs.getInt(keys::SelectedPlayer.name, keys::SelectedPlayer.absent);
  out << "coins " << prefs.getInt(keys::TotalCash.name, keys::TotalCash.absent) << ", truck " << truck + 1;
  // The stored index counts from 0, so 0 prints as truck 1. An index outside the store's list
  // prints its number without a name.
  if (truck >= 0 && size_t(truck) < content::kStoreTrucks.size()) out << " (" << content::kStoreTrucks[size_t(truck)].name << ")";
  out << "\nlevel  mode       countdown  progress\n";
  const int next[] = {level_locks::nextLevelOf(prefs, SelectLevel::kSummerMode),
                      level_locks::nextLevelOf(prefs, SelectLevel::kWinterMode)};
  for (int level = 1; level <= level_rules::kLevelCount; ++level) {
    const int mode = level_locks::modeOf(level);
    const int limit = int(level_rules::timeLimit(level));
    char line[96];
    // The countdown loses its fraction of a second above and prints as minutes and seconds: 125
    // gives 2:05. The number after the mode restarts at 1 with each mode's first level.
    std::snprintf(line, sizeof line, "%5d  %-6s %2d    %2d:%02d    %s", level,
                  mode == SelectLevel::kWinterMode ? "winter" : "summer", level - level_locks::firstLevelOf(mode) + 1,
                  limit / 60, limit % 60, progressOf(prefs, level));
    out << line;
    if (level == next[0] || level == next[1]) out << "  <- next";
    out << "\n";
  }
}

int listLevels(const Options& o, std::ostream& out, std::ostream& err) {
  const std::filesystem::path file = prefsFileOf(o);
  std::string note;
  const eng::PrefStore prefs = eng::PrefStore::readOnlyCopy(file, &note);
  if (!note.empty()) err << "haulroad: --list-levels: " << note << "\n";
  std::error_code ec;
  // An existing file counts as progress even when it holds no entries. With the error code, a
  // failed lookup reads as a missing file instead of throwing.
  if (std::filesystem::exists(file, ec) || !prefs.entries().empty())
    out << "Progress in " << file.string() << "\n";
  else
    out << "No progress yet in " << file.string() << " (a first run)\n";
  printLevels(prefs, out);
  return 0;
}

}  // namespace app
