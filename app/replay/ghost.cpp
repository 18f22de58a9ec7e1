/*
 * Turns a kept run into a ghost truck at the start of an attempt. After each scene load GhostRuns
 * makes one check, in the first beforeUpdate(), and hands a readable file to addGhost(), which
 * copies its poses for the ghost. A missing file passes silently, while an unreadable or
 * unsuitable one is logged.
 */
#include "app/replay/ghost.h"

#include "app/replay/best_runs.h"
#include "app/replay/replay_file.h"
#include "content/gameplay/ghost_truck.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/SelectLevel.h"
#include "game/play/playback_mode.h"
#include "game/progress/keys.h"

namespace app::replay {
namespace {

constexpr int kGameplayScene = 2;

}  // namespace

bool addGhost(eng::World& w, const Replay& best, int level, const std::string& file) {
  // The file's name gives a level but its content may differ, so the run's own level decides.
  if (best.level != level) {
    w.log().write("ghost: " + file + " is a run of level " + std::to_string(best.level) + ", not " + std::to_string(level));
    return false;
  }
  if (best.poses.empty()) {
    w.log().write("ghost: " + file + " is a replay of format " + std::to_string(best.version) +
                  ", which keeps no poses: no ghost until a faster run replaces it");
    return false;
  }
  std::vector<content::gameplay::GhostPose> poses;
  poses.reserve(best.poses.size());
  for (const Pose& p : best.poses) poses.push_back({p.t, p.position, p.rotation});
  content::gameplay::spawnGhostTruck(w, best.truck, std::move(poses));
  w.log().write("ghost: the best run of level " + std::to_string(level) + " (" + std::to_string(best.frames.size()) + " frames)");
  return true;
}

void GhostRuns::beforeUpdate(eng::World& w) {
  if (!fresh_) return;
  // Cleared before the checks, so switching the ghost on in mid-attempt takes effect from the next
  // load.
  fresh_ = false;
  if (w.sceneIndex() != kGameplayScene || playback::watching) return;
  if (w.prefs().getInt(keys::GhostTruck.name, keys::GhostTruck.absent) != 1) return;
  const int level = SelectLevel::CurrentLevel;
  std::string file = bestRunFile(dir_, level).string(), error;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;  // no run of this level kept yet
  if (auto best = readReplay(file, &error)) addGhost(w, *best, level, file);
  else w.log().write("ghost: none, " + error);
}

}  // namespace app::replay
