// Watching an attempt from its result panel: "Watch replay" asks, and between two frames
// the loop that steps the world swaps the preference store for a copy in memory and plays
// the attempt just made back in the gameplay scene (the recording writes the controls).
// Speed x1/x2/x4 and a pause; the camera key still switches views, and a free camera
// (app/replay/free_camera.h) circles the truck at the player's bidding. Once it has played,
// or on the back key, the real store comes back untouched and the menu loads: nothing the
// player earned changes, no coin is paid twice, no ad shows.
#pragma once

#include <memory>
#include <optional>

#include "app/replay/free_camera.h"
#include "app/replay/player.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace eng { class Text; }

namespace app::replay {

// The line at the top of the screen while a replay plays.
eng::Text& replayLabel(eng::World& w);
// "REPLAY x2  paused   frame 10 of 300   (1 2 4, P, C, F, Esc)", or the verdict once done.
std::string replayLabelText(const Playback& play, int speed, bool paused);

class Watch : public eng::System {
 public:
  explicit Watch(eng::World& w) : w_(w) {}
  ~Watch() override;
  // One pass of the loop: a plain step of `dt`, or the recorded frames due in `dt`.
  void frame(float dt);
  bool watching() const { return play_ != nullptr; }
  int speed = 1;  // 1, 2 or 4
  bool paused = false;

 private:
  void start();
  void stop();
  eng::World& w_;
  std::unique_ptr<Playback> play_;
  std::unique_ptr<eng::PrefStore> real_;  // the player's store, set aside while watching
  eng::Text* label_ = nullptr;
  FreeCamera camera_;
  double owed_ = 0, shownDone_ = 0;  // recorded frames due; seconds the end has shown
};

// The world's watch, for loops that step a world the player drives.
Watch& watchOf(eng::World& w);

}  // namespace app::replay
