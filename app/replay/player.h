// Plays a replay back: the gameplay scene for the recorded level and truck, each frame's
// presses and operations, then its controls, as a driver would, with fixed 1/60 s frames.
// Every state hash is checked against the recorded one: the verdict is "replay: matched"
// or "replay: diverged at frame N", N the first frame (from 0 at the level's load) whose
// state differs.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/replay/replay_file.h"

namespace eng { class World; }

namespace app::replay {

class Recorder;

class Playback {
 public:
  // Loads the gameplay scene for `r` (on a store the caller gives it: the run earns nothing).
  Playback(eng::World& w, Replay r);
  bool done() const { return next_ >= replay_.frames.size() || diverged_; }
  // Runs the next recorded frame. `beforeStep` (if set) runs after the recorded inputs
  // and before the world's step: the window feeds the camera key there.
  void stepFrame(const std::function<void()>& beforeStep = {});
  // Once done: the verdict line.
  std::string verdict() const;
  bool matched() const { return done() && !diverged_; }
  size_t frame() const { return next_; }
  const Replay& replay() const { return replay_; }

 private:
  eng::World& w_;
  Replay replay_;
  Recorder* hashes_;
  size_t next_ = 0;
  bool diverged_ = false;
  size_t divergedAt_ = 0;
  std::string why_;
};

// Reads and checks a file for playback: nothing, with the reason on `err`, for a file that
// cannot be played; a warning on `err` for one made with another build.
std::optional<Replay> openReplay(const std::string& path, std::ostream& err);

// 0 matched, 1 diverged, 2 a file that cannot be played.
int runHeadlessReplay(eng::World& w, const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace app::replay
