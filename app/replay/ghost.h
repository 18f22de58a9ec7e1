// Races the best run: with the ghost switched on in settings, each attempt at a level
// gets a ghost truck that follows the poses of the level's best run (replays/level_NN.hrr).
// A file of format 1 keeps no poses: no ghost, and the log says why. Never while a
// replay is watched.
#pragma once

#include <filesystem>

#include "engine/core/world.h"

namespace app::replay {

struct Replay;

// The ghost the run in `best` gives for `level`, added to `w`; false (with a log line
// naming the file) when it has none.
bool addGhost(eng::World& w, const Replay& best, int level, const std::string& file);

class GhostRuns : public eng::System {
 public:
  explicit GhostRuns(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}
  void beforeUpdate(eng::World& w) override;
  void onSceneUnloaded(eng::World&) override { fresh_ = true; }

 private:
  std::filesystem::path dir_;
  bool fresh_ = true;
};

}  // namespace app::replay
