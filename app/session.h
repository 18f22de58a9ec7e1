// One run of the game: the world with its preference store, settings and scenes.
// Shared by the window loop, the scenario runner and the headless demo.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/cli.h"
#include "engine/core/world.h"
#include "engine/prefs/data_dir_lock.h"

namespace app {

class Session {
 public:
  // Opens the preference store in the data directory (or the user's default); with
  // `keepProgress` false the run plays on a store in memory and never reads or writes it.
  // A data directory another running game holds also gives a store in memory: the run
  // says so on stderr and in the log, and leaves that game's progress alone.
  explicit Session(const Options& options, bool keepProgress = true);
  // Commits what was written after the last frame (a script's last lines, a direct
  // start that never ran a frame) while the data directory is still held.
  ~Session();
  eng::World& world() { return *world_; }
  const std::filesystem::path& prefsFile() const { return prefsFile_; }
  bool savesProgress() const { return lock_ != nullptr; }
  // The scene a window run loads first: the start scene, or the gameplay scene of a
  // level started from the command line.
  int firstScene() const { return firstScene_; }

 private:
  void say(const std::string& line);
  std::unique_ptr<eng::DataDirLock> lock_;  // outlives the world
  std::unique_ptr<eng::World> world_;
  std::filesystem::path prefsFile_;
  int firstScene_ = 0;
  static constexpr int kGameplayScene = 2;
};

}  // namespace app
