// Records the attempt being played: from each load of the gameplay scene, the truck's
// control struct as its driver left it when the frame starts, the UI buttons pressed
// between frames, and the truck's state hash every few frames. Works with any driver
// (the autopilot, a script, the player), since it only watches.
#pragma once

#include <cstdint>

#include "app/replay/replay_file.h"
#include "engine/core/world.h"

namespace app::replay {

// A hash of what a replay must reproduce: the player truck's position, rotation and
// velocity, and the game time since `since`. 0 without a truck.
uint64_t stateHash(eng::World& w, double since);

// An operation called by name outside the UI (a script's call, the demo's first OK)
// goes into the recording, when one is running.
void noteCall(eng::World& w, const std::string& typeDotMethod);

class Recorder;
// The world's recorder, added on first use (one per world: it watches every button).
Recorder& recorderOf(eng::World& w);

// Writes the world's last attempt to `file` and says so; `rc` is the run's exit code,
// returned as it is unless nothing could be written (then 1).
int saveAttempt(eng::World& w, const std::string& file, int rc);

class Recorder : public eng::System {
 public:
  Recorder();
  ~Recorder() override;
  void beforeUpdate(eng::World& w) override;
  void afterLateUpdate(eng::World& w) override;
  void onSceneUnloaded(eng::World& w) override;

  void noteCall(const std::string& typeDotMethod);
  // The last attempt; false when no level was played.
  bool attempt(Replay& out) const;
  // The latest hash of the attempt (after its frame `frames() - 1`).
  uint64_t lastHash() const { return lastHash_; }
  long frames() const { return long(current_.frames.size()); }

 private:
  Replay current_;
  std::vector<std::string> pendingEvents_;
  bool recording_ = false, fresh_ = true;
  uint64_t lastHash_ = 0;
  double startTime_ = 0;  // game time when the attempt began
};

}  // namespace app::replay
