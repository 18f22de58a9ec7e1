// Keeps the best run of each level: when the level-complete panel shows, the attempt
// just recorded replaces the level's file in the data directory if it took fewer frames
// (replays/level_NN.hrr). A damaged file there is replaced, with a log line.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/world.h"

namespace app::replay {

class Recorder;

// The file of a level's best run under a data directory.
std::filesystem::path bestRunFile(const std::filesystem::path& dataDir, int level);

// Records every attempt in `w` and keeps the best runs under `dataDir`; races them as
// ghosts when the ghost is switched on.
void keepBestRuns(eng::World& w, const std::filesystem::path& dataDir);

class BestRuns : public eng::System {
 public:
  BestRuns(Recorder& recorder, std::filesystem::path dataDir);
  void afterLateUpdate(eng::World& w) override;
  void onSceneUnloaded(eng::World&) override { saved_ = false; }

 private:
  Recorder& recorder_;
  std::filesystem::path dir_;
  bool saved_ = false;  // this attempt has been looked at
};

}  // namespace app::replay
