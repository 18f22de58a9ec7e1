/*
 * Waits for the level-complete panel and, once per scene load, weighs the recorder's attempt
 * against the file kept for that level. The kept file is read back through readReplay(), so a run
 * holds its place only while it passes those checks. keepBestRuns() may be called again on the
 * same world without doubling the systems.
 */
#include "app/replay/best_runs.h"

#include <cstdio>

#include "app/replay/ghost.h"
#include "app/replay/recorder.h"
#include "game/play/Manager.h"
#include "game/play/playback_mode.h"

namespace app::replay {

std::filesystem::path bestRunFile(const std::filesystem::path& dataDir, int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level_%02d.hrr", level);
  return dataDir / "replays" / name;
}

void keepBestRuns(eng::World& w, const std::filesystem::path& dataDir) {
  if (!w.system<BestRuns>()) w.addSystem(std::make_unique<BestRuns>(recorderOf(w), dataDir));
  if (!w.system<GhostRuns>()) w.addSystem(std::make_unique<GhostRuns>(dataDir));
}

BestRuns::BestRuns(Recorder& recorder, std::filesystem::path dataDir) : recorder_(recorder), dir_(std::move(dataDir)) {}

void BestRuns::afterLateUpdate(eng::World& w) {
  if (saved_ || playback::watching) return;  // a watched run is the one already kept
  Manager* m = Manager::instance.get();
  eng::Object* complete = m ? m->levelCompletePanel.get() : nullptr;
  if (!complete || !complete->activeInHierarchy()) return;
  // Set before the attempt is weighed, so a run that is slower or cannot be written isn't tried
  // again each frame the panel stays up.
  saved_ = true;
  Replay run;
  if (!recorder_.attempt(run)) return;
  std::string file = bestRunFile(dir_, run.level).string(), error;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    // A tie keeps the old file: against 900 frames kept, 900 returns here and 899 goes on to be
    // written.
    if (auto best = readReplay(file, &error); best && best->frames.size() <= run.frames.size()) return;
    if (!error.empty()) w.log().write("best run: replacing " + error);
  }
  if (!writeReplay(file, run, &error)) w.log().write("best run: not kept: " + error);
  else w.log().write("best run of level " + std::to_string(run.level) + ": " + std::to_string(run.frames.size()) + " frames");
}

}  // namespace app::replay
